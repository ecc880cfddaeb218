#include "platform/display/TouchEvent.h"

namespace display {

TouchEvent::TouchEvent(std::vector<Touch> touches) : Event(TOUCH, true), mTouches(std::move(touches)) {}

void TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase,
                            std::vector<const Touch*>& out) const
{
    for (const Touch& touch : mTouches)
        if ((!target || touch.isTouching(target)) && (!phase || touch.phase() == *phase))
            out.push_back(&touch);
}

std::vector<const Touch*> TouchEvent::getTouches(const DisplayObject* target, std::optional<TouchPhase> phase) const
{
    std::vector<const Touch*> result;
    getTouches(target, phase, result);
    return result;
}

const Touch* TouchEvent::getTouch(const DisplayObject* target, std::optional<TouchPhase> phase,
                                  std::optional<std::int64_t> id) const
{
    for (const Touch& touch : mTouches)
        if ((!target || touch.isTouching(target)) && (!phase || touch.phase() == *phase) && (!id || touch.id() == *id))
            return &touch;
    return nullptr;
}

bool TouchEvent::interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

} // namespace display
