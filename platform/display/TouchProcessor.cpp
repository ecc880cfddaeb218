#include "platform/display/TouchProcessor.h"

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

#include <algorithm>
#include <cmath>

namespace display {
namespace {

std::shared_ptr<DisplayObject> hitAt(Stage& stage, Point position)
{
    DisplayObject* hit = stage.hitTest(position);
    if (!hit)
        return nullptr;
    // The stage itself may live outside a shared_ptr; a plain pointer would then be kept.
    return hit->weak_from_this().lock();
}

} // namespace

Touch* TouchProcessor::find(std::int64_t id)
{
    for (Touch& touch : mTouches)
        if (touch.id() == id)
            return &touch;
    return nullptr;
}

std::size_t TouchProcessor::activeTouches() const
{
    return static_cast<std::size_t>(
        std::count_if(mTouches.begin(), mTouches.end(), [](const Touch& t) { return t.phase() != TouchPhase::Hover; }));
}

void TouchProcessor::began(std::int64_t id, Point position)
{
    Touch* touch = find(id);
    if (touch && touch->phase() != TouchPhase::Hover)
        return; // already down
    std::shared_ptr<DisplayObject> previousHover;
    if (!touch) {
        mTouches.emplace_back(id);
        touch = &mTouches.back();
        touch->setPosition(position);
    } else {
        previousHover = touch->targetPtr();
    }
    touch->setPosition(position);
    touch->setPhase(TouchPhase::Began);
    touch->setTimestamp(mTime);
    const float dx = position.x - mLastTapPosition.x;
    const float dy = position.y - mLastTapPosition.y;
    const bool again = mLastTapTime >= 0 && mTime - mLastTapTime <= MULTI_TAP_TIME &&
                       std::sqrt(dx * dx + dy * dy) <= MULTI_TAP_DISTANCE;
    touch->setTapCount(again ? mLastTapCount + 1 : 1);
    touch->setTarget(hitAt(mStage, position));
    dispatch(id, previousHover && previousHover != touch->targetPtr() ? previousHover : nullptr);
}

void TouchProcessor::moved(std::int64_t id, Point position)
{
    Touch* touch = find(id);
    if (!touch || touch->phase() == TouchPhase::Hover)
        return;
    touch->setPosition(position);
    touch->setPhase(TouchPhase::Moved);
    touch->setTimestamp(mTime);
    dispatch(id, nullptr);
}

void TouchProcessor::ended(std::int64_t id, Point position)
{
    Touch* touch = find(id);
    if (!touch || touch->phase() == TouchPhase::Hover)
        return;
    touch->setPosition(position);
    touch->setPhase(TouchPhase::Ended);
    touch->setTimestamp(mTime);
    mLastTapPosition = position;
    mLastTapTime = mTime;
    mLastTapCount = touch->tapCount();
    dispatch(id, nullptr);
    // A pointer that hovers (a mouse) goes on hovering where it was let go, still belonging to
    // what it pressed: its next move then tells that object that the pointer has left it, as
    // for any hover. A finger is gone once it is lifted.
    if (std::find(mHoveringIds.begin(), mHoveringIds.end(), id) != mHoveringIds.end()) {
        if (Touch* released = find(id))
            released->setPhase(TouchPhase::Hover);
        return;
    }
    std::erase_if(mTouches, [id](const Touch& t) { return t.id() == id; });
}

void TouchProcessor::hover(std::int64_t id, Point position)
{
    Touch* touch = find(id);
    if (touch && touch->phase() != TouchPhase::Hover)
        return; // a pressed pointer moves, it does not hover
    if (!touch) {
        mTouches.emplace_back(id);
        touch = &mTouches.back();
        touch->setPosition(position);
    }
    if (std::find(mHoveringIds.begin(), mHoveringIds.end(), id) == mHoveringIds.end())
        mHoveringIds.push_back(id);
    const std::shared_ptr<DisplayObject> previous = touch->targetPtr();
    touch->setPosition(position);
    touch->setPhase(TouchPhase::Hover);
    touch->setTimestamp(mTime);
    touch->setTarget(hitAt(mStage, position));
    dispatch(id, previous != touch->targetPtr() ? previous : nullptr);
}

void TouchProcessor::cancel(std::int64_t id)
{
    if (Touch* touch = find(id); touch && touch->phase() != TouchPhase::Hover)
        ended(id, {touch->globalX(), touch->globalY()});
}

void TouchProcessor::cancelAll()
{
    std::vector<std::int64_t> down;
    for (const Touch& touch : mTouches)
        if (touch.phase() != TouchPhase::Hover)
            down.push_back(touch.id());
    for (std::int64_t id : down)
        cancel(id);
    // Hovering pointers, the mouse that was just let go among them, leave whatever they were over.
    std::vector<std::shared_ptr<DisplayObject>> hovered;
    for (const Touch& touch : mTouches)
        if (touch.phase() == TouchPhase::Hover)
            hovered.push_back(touch.targetPtr());
    std::erase_if(mTouches, [](const Touch& t) { return t.phase() == TouchPhase::Hover; });
    for (const auto& target : hovered) {
        if (!target)
            continue;
        TouchEvent event({});
        std::vector<std::shared_ptr<const void>> holds;
        for (EventDispatcher* node = target.get(); node; node = node->bubbleParent()) {
            holds.push_back(node->keepAlive());
            EventDispatcher::setTarget(event, target.get());
            if (!node->invokeListeners(event) || event.stopsPropagation())
                break;
        }
    }
}

/*
 * One touch changed. The event carries the changed touch and every other touch that is down
 * (as stationary). It travels from each touch's target up to the stage, and from the object a
 * hovering pointer just left; an object on several of these paths receives it once. Every
 * object on the paths is held until the event has passed, so listeners may remove or dispose
 * anything.
 */
void TouchProcessor::dispatch(std::int64_t changedId, const std::shared_ptr<DisplayObject>& previousHoverTarget)
{
    std::vector<Touch> touches;
    for (Touch& touch : mTouches) {
        if (touch.id() == changedId) {
            touches.push_back(touch);
        } else if (touch.phase() != TouchPhase::Hover) {
            touch.setPhase(TouchPhase::Stationary);
            touches.push_back(touch);
        }
    }
    TouchEvent event(std::move(touches));

    std::vector<std::shared_ptr<DisplayObject>> targets;
    for (const Touch& touch : event.touches())
        if (touch.targetPtr() && std::find(targets.begin(), targets.end(), touch.targetPtr()) == targets.end())
            targets.push_back(touch.targetPtr());
    if (previousHoverTarget && std::find(targets.begin(), targets.end(), previousHoverTarget) == targets.end())
        targets.push_back(previousHoverTarget);

    std::vector<EventDispatcher*> visited;
    std::vector<std::shared_ptr<const void>> holds;
    for (const auto& target : targets) {
        std::vector<EventDispatcher*> chain;
        for (EventDispatcher* node = target.get(); node; node = node->bubbleParent()) {
            chain.push_back(node);
            holds.push_back(node->keepAlive());
        }
        for (EventDispatcher* node : chain) {
            if (std::find(visited.begin(), visited.end(), node) != visited.end())
                continue;
            visited.push_back(node);
            EventDispatcher::setTarget(event, target.get());
            if (!node->invokeListeners(event) || event.stopsPropagation())
                break;
        }
        event.mStopsPropagation = false;
        event.mStopsImmediatePropagation = false;
    }
}

} // namespace display
