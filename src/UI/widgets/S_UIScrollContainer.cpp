/*
 * Builds the layers of a scrolled container, computes how far its content may travel and moves it
 * by shifting one wrapper sprite. Glides and page jumps both end in the two position setters,
 * which round the value and place the wrapper, so the stored position and the display change
 * together. The limits are a snapshot taken by updateLimits from the content size, policies,
 * margins and page sizes; the snap back and the page clamping read that snapshot. Each axis runs
 * at most one glide through the shared juggler, and its end leads into the finish method of that
 * axis, which either snaps back into the limits or reports completion. The two axes mirror each
 * other and meet only where completion is reported.
 */
#include "UI/widgets/S_UIScrollContainer.h"

#include "UI/widgets/Rounding.h"

#include "platform/display/DisplayHost.h"
#include "platform/display/Event.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

// The layers go in through insertChild because the public child operations are overridden here to
// throw. Both scroll policies are still "off" at this point, so the limits computed at the end are
// all 0.
S_UIScrollContainer::S_UIScrollContainer(display::TexturePtr backgroundTexture, float width, float height,
                                         Margins margins)
    : mMargins(margins)
{
    mClipLayer = std::make_shared<display::Sprite>();
    if (backgroundTexture) {
        mBackground = std::make_shared<display::Image>(std::move(backgroundTexture));
        insertChild(mBackground, 0);
        insertChild(mClipLayer, 1);
        mActualWidth = mBackground->width();
        mActualHeight = mBackground->height();
    } else {
        insertChild(mClipLayer, 0);
        mActualWidth = width;
        mActualHeight = height;
    }

    mViewPortWrapper = std::make_shared<display::Sprite>();
    mClipLayer->addChild(mViewPortWrapper);
    mViewPort = std::make_shared<display::Sprite>();
    mViewPortWrapper->addChild(mViewPort);

    // The clipping rectangle sits on the layer above the wrapper, so it stays still while the
    // content moves. A width of 300 with margins of 10 left and 20 right gives a window from x 10,
    // 270 wide.
    mClipLayer->setClipRect(display::Rectangle{mMargins.left, mMargins.top,
                                               mActualWidth - mMargins.left - mMargins.right,
                                               mActualHeight - mMargins.top - mMargins.bottom});
    // The margin offset is on the viewPort and the scroll offset on the wrapper, so position 0
    // puts the content's corner exactly in the window's corner.
    mViewPort->setPosition(mMargins.left, mMargins.top);

    updateLimits();
    addEventListener(display::Event::ADDED_TO_STAGE, [this](display::Event&) { onAddedToStage(); });
    addEventListener(display::Event::REMOVED_FROM_STAGE, [this](display::Event&) { onRemovedFromStage(); });
}

// The glide callbacks hold a plain this pointer, so the tweens must leave the juggler before the
// container is gone.
S_UIScrollContainer::~S_UIScrollContainer()
{
    stopListening();
    stopHorizontalGlide();
    stopVerticalGlide();
}

// Null is accepted and leaves the container without content; updateLimits then counts a content
// length of 0. Setting the same object again changes nothing and does not recompute the limits.
void S_UIScrollContainer::setViewPort(display::SpritePtr viewPort)
{
    if (viewPort == mViewPort)
        return;
    if (mViewPort)
        mViewPort->removeFromParent();
    mViewPort = std::move(viewPort);
    if (mViewPort) {
        mViewPortWrapper->addChild(mViewPort);
        mViewPort->setPosition(mMargins.left, mMargins.top);
    }
    updateLimits();
}

// The extra length moves the upper limit only. Unpaged content 600 wide without margins in a
// container of 300 scrolls to 300, and with an offset of 50 to 350.
void S_UIScrollContainer::setViewPortOffsetX(double value)
{
    mViewPortOffsetX = value;
    updateLimits();
}

void S_UIScrollContainer::setViewPortOffsetY(double value)
{
    mViewPortOffsetY = value;
    updateLimits();
}

void S_UIScrollContainer::setHorizontalScrollPosition(double value)
{
    if (mSnapScrollPositionsToPixels)
        value = Rounding::toWhole(value);
    // The comparison follows the rounding, so with pixel snapping a step from 12 to 12.3 leaves
    // the display untouched. NaN equals nothing, itself included, so it gets past this return to
    // the throw below.
    if (value == mHorizontalScrollPosition)
        return;
    if (std::isnan(value))
        throw std::invalid_argument(HORIZONTAL_NAN_ERROR);
    mHorizontalScrollPosition = value;
    // The wrapper moves against the scroll direction: position 50 puts it at x -50.
    mViewPortWrapper->setX(static_cast<float>(-value));
}

void S_UIScrollContainer::setVerticalScrollPosition(double value)
{
    if (mSnapScrollPositionsToPixels)
        value = Rounding::toWhole(value);
    if (value == mVerticalScrollPosition)
        return;
    if (std::isnan(value))
        throw std::invalid_argument(VERTICAL_NAN_ERROR);
    mVerticalScrollPosition = value;
    mViewPortWrapper->setY(static_cast<float>(-value));
}

/* Limits of an axis whose policy is "on": from minus the page offset (0 without pages) to the
 * content's length plus the extra offset and both margins, less the container's length, plus the
 * page offset. The page offset centres a page in the container: page i then stands at
 * position page size × i − page offset, and page 0 at the lower limit. An axis with any other
 * policy has both limits at 0. */
void S_UIScrollContainer::updateLimits()
{
    const bool horizontalOn = mHorizontalScrollPolicy == SCROLL_POLICY_ON;
    const bool verticalOn = mVerticalScrollPolicy == SCROLL_POLICY_ON;
    // With a container of 300 and pages of 200 the offset is 50, so page 0 stands at -50 and page
    // 1 at 150. Content of three pages without margins gets an upper limit of 600 - 300 + 50 =
    // 350, which is where page 2 stands.
    if (mSnapToPages) {
        mPageOffsetX = horizontalOn ? (mActualWidth - mPageWidth) / 2 : 0;
        mPageOffsetY = verticalOn ? (mActualHeight - mPageHeight) / 2 : 0;
    }

    const double contentWidth = mViewPort ? mViewPort->width() : 0;
    const double contentHeight = mViewPort ? mViewPort->height() : 0;
    mMaxHorizontalScrollPosition =
        horizontalOn ? contentWidth + mViewPortOffsetX + mMargins.left + mMargins.right - mActualWidth + mPageOffsetX
                     : 0;
    mMaxVerticalScrollPosition =
        verticalOn ? contentHeight + mViewPortOffsetY + mMargins.top + mMargins.bottom - mActualHeight + mPageOffsetY
                   : 0;
    mMinHorizontalScrollPosition = horizontalOn ? -mPageOffsetX : 0;
    mMinVerticalScrollPosition = verticalOn ? -mPageOffsetY : 0;
    // Content shorter than the container would give an upper limit below the lower one: 100 in 300
    // gives -200, raised here to 0. std::clamp in throwToPage relies on this order of the limits.
    mMaxHorizontalScrollPosition = std::max(mMaxHorizontalScrollPosition, mMinHorizontalScrollPosition);
    mMaxVerticalScrollPosition = std::max(mMaxVerticalScrollPosition, mMinVerticalScrollPosition);

    // Limits must be rounded like positions. With an upper limit left at 100.6, a snap back to it
    // would end at 101, still count as beyond the limit and start the next snap, without end.
    if (mSnapScrollPositionsToPixels) {
        mMinHorizontalScrollPosition = Rounding::toWhole(mMinHorizontalScrollPosition);
        mMaxHorizontalScrollPosition = Rounding::toWhole(mMaxHorizontalScrollPosition);
        mMinVerticalScrollPosition = Rounding::toWhole(mMinVerticalScrollPosition);
        mMaxVerticalScrollPosition = Rounding::toWhole(mMaxVerticalScrollPosition);
    }

    // Pages stand at multiples of the page size less the offset, so the offset is added before
    // rounding and taken off afterwards. With pages of 200 and an offset of 50, position 120
    // becomes 170, rounds to 200 and ends at 150.
    if (mSnapToPages) {
        if (horizontalOn)
            setHorizontalScrollPosition(Rounding::toNearest(mHorizontalScrollPosition + mPageOffsetX, mPageWidth) -
                                        mPageOffsetX);
        if (verticalOn)
            setVerticalScrollPosition(Rounding::toNearest(mVerticalScrollPosition + mPageOffsetY, mPageHeight) -
                                      mPageOffsetY);
    }
}

bool S_UIScrollContainer::canScrollHorizontally() const
{
    // "on" is enough even when the content fits and both limits coincide.
    return mHorizontalScrollPolicy == SCROLL_POLICY_ON ||
           (mHorizontalScrollPolicy == SCROLL_POLICY_AUTO && mMaxHorizontalScrollPosition > 0);
}

bool S_UIScrollContainer::canScrollVertically() const
{
    return mVerticalScrollPolicy == SCROLL_POLICY_ON ||
           (mVerticalScrollPolicy == SCROLL_POLICY_AUTO && mMaxVerticalScrollPosition > 0);
}

void S_UIScrollContainer::setHorizontalAutoScrollTweenStartFunc(std::function<void()> f)
{
    mHorizontalAutoScrollTweenStartFunc = std::move(f);
}

void S_UIScrollContainer::setVericalAutoScrollTweenStartFunc(std::function<void()> f)
{
    mVericalAutoScrollTweenStartFunc = std::move(f);
}

void S_UIScrollContainer::setHorizontalAutoScrollTweenCompleteFunc(std::function<void()> f)
{
    mHorizontalAutoScrollTweenCompleteFunc = std::move(f);
}

void S_UIScrollContainer::setVericalAutoScrollTweenCompleteFunc(std::function<void()> f)
{
    mVericalAutoScrollTweenCompleteFunc = std::move(f);
}

// Leaves the content where the glide had brought it. The pointer is cleared because a set pointer
// marks the axis as gliding, which finishScrollingVertically checks before it reports completion.
void S_UIScrollContainer::stopHorizontalGlide()
{
    if (!mHorizontalGlide)
        return;
    mHorizontalGlide->cancel();
    display::DisplayHost::sharedJuggler().remove(mHorizontalGlide.get());
    mHorizontalGlide.reset();
}

void S_UIScrollContainer::stopVerticalGlide()
{
    if (!mVerticalGlide)
        return;
    mVerticalGlide->cancel();
    display::DisplayHost::sharedJuggler().remove(mVerticalGlide.get());
    mVerticalGlide.reset();
}

/* A glide is a tween of the position property, so each step is rounded like any other write and
 * moves the content. Its target is the container: a glide never outlives it. When it completes,
 * the glide is dropped before the axis finishes, so the finish sees the axis idle. */
animation::TweenPtr S_UIScrollContainer::startGlide(double target, double duration, bool horizontal)
{
    // An empty pointer results when no shared_ptr owns the container, where shared_from_this would
    // throw.
    auto tween = std::make_shared<animation::Tween>(weak_from_this().lock(), duration, mThrowEase);
    if (horizontal) {
        tween->animate([this] { return mHorizontalScrollPosition; },
                       [this](double value) { setHorizontalScrollPosition(value); }, target);
        tween->onComplete([this] {
            mHorizontalGlide.reset();
            finishScrollingHorizontally();
        });
    } else {
        tween->animate([this] { return mVerticalScrollPosition; },
                       [this](double value) { setVerticalScrollPosition(value); }, target);
        tween->onComplete([this] {
            mVerticalGlide.reset();
            finishScrollingVertically();
        });
    }
    display::DisplayHost::sharedJuggler().add(tween);
    return tween;
}

// The running glide is stopped first, so two tweens never write the same position. The start
// callback also runs for a snap back: a throw that ends beyond a limit calls it twice, once for
// the throw and once for the return.
void S_UIScrollContainer::glideHorizontally(double target, double duration)
{
    stopHorizontalGlide();
    if (mHorizontalAutoScrollTweenStartFunc)
        mHorizontalAutoScrollTweenStartFunc();
    // With nothing to travel the axis finishes at once, inside this call, so a throw to the
    // current position still gets its limit check and completion report.
    if (mHorizontalScrollPosition != target)
        mHorizontalGlide = startGlide(target, duration, true);
    else
        finishScrollingHorizontally();
}

void S_UIScrollContainer::glideVertically(double target, double duration)
{
    stopVerticalGlide();
    if (mVericalAutoScrollTweenStartFunc)
        mVericalAutoScrollTweenStartFunc();
    if (mVerticalScrollPosition != target)
        mVerticalGlide = startGlide(target, duration, false);
    else
        finishScrollingVertically();
}

void S_UIScrollContainer::throwTo(std::optional<double> targetHorizontalScrollPosition,
                                  std::optional<double> targetVerticalScrollPosition, double duration)
{
    if (targetHorizontalScrollPosition)
        glideHorizontally(*targetHorizontalScrollPosition, duration);
    if (targetVerticalScrollPosition)
        glideVertically(*targetVerticalScrollPosition, duration);
}

// With limits 0 to 400 and position 430, this starts a glide to 400; when that completes the
// method runs again, finds the position inside and can report completion.
void S_UIScrollContainer::finishScrollingHorizontally()
{
    std::optional<double> target;
    if (mHorizontalScrollPosition < mMinHorizontalScrollPosition)
        target = mMinHorizontalScrollPosition;
    else if (mHorizontalScrollPosition > mMaxHorizontalScrollPosition)
        target = mMaxHorizontalScrollPosition;

    // Cleared before the callback below, so isDragging is already false when an owner asks from
    // inside it.
    mIsDraggingHorizontally = false;
    if (!target) {
        if (!mIsDraggingVertically && !mVerticalGlide && mHorizontalAutoScrollTweenCompleteFunc)
            mHorizontalAutoScrollTweenCompleteFunc();
        return;
    }
    throwTo(target, std::nullopt, mElasticSnapDuration);
}

// When both axes glide, the first to end finds the other's glide still set and stays silent; the
// last one reports, through its own callback.
void S_UIScrollContainer::finishScrollingVertically()
{
    std::optional<double> target;
    if (mVerticalScrollPosition < mMinVerticalScrollPosition)
        target = mMinVerticalScrollPosition;
    else if (mVerticalScrollPosition > mMaxVerticalScrollPosition)
        target = mMaxVerticalScrollPosition;

    mIsDraggingVertically = false;
    if (!target) {
        if (!mIsDraggingHorizontally && !mHorizontalGlide && mVericalAutoScrollTweenCompleteFunc)
            mVericalAutoScrollTweenCompleteFunc();
        return;
    }
    throwTo(std::nullopt, target, mElasticSnapDuration);
}

void S_UIScrollContainer::throwToPage(double targetHorizontalPageIndex, double targetVerticalPageIndex, double duration)
{
    std::optional<double> horizontalTarget;
    std::optional<double> verticalTarget;
    // Only -1 leaves the axis alone. Another negative index, such as -2, aims at the current
    // position, which merely pulls it back inside the limits and keeps the stored page index.
    if (targetHorizontalPageIndex != -1) {
        // With pages of 200 and an offset of 50, index 2 gives 400 - 50 = 350. A fractional index
        // of 1.5 gives 250, between two pages, and is stored as 1.
        const double target = targetHorizontalPageIndex >= 0 ? mPageWidth * targetHorizontalPageIndex - mPageOffsetX
                                                             : mHorizontalScrollPosition;
        horizontalTarget = std::clamp(target, mMinHorizontalScrollPosition, mMaxHorizontalScrollPosition);
        if (targetHorizontalPageIndex >= 0)
            mHorizontalPageIndex = static_cast<int>(targetHorizontalPageIndex);
    }
    if (targetVerticalPageIndex != -1) {
        const double target = targetVerticalPageIndex >= 0 ? mPageHeight * targetVerticalPageIndex - mPageOffsetY
                                                           : mVerticalScrollPosition;
        verticalTarget = std::clamp(target, mMinVerticalScrollPosition, mMaxVerticalScrollPosition);
        if (targetVerticalPageIndex >= 0)
            mVerticalPageIndex = static_cast<int>(targetVerticalPageIndex);
    }

    if (duration > 0) {
        throwTo(horizontalTarget, verticalTarget, duration);
        return;
    }
    if (horizontalTarget)
        setHorizontalScrollPosition(*horizontalTarget);
    if (verticalTarget)
        setVerticalScrollPosition(*verticalTarget);
}

// Only hides, never shows again, so after scrolling on, items that have come into the window stay
// hidden until displayOffscreenContent is called.
void S_UIScrollContainer::hideOffscreenContent()
{
    if (!mViewPort)
        return;
    const bool horizontalOn = mHorizontalScrollPolicy == SCROLL_POLICY_ON;
    const bool verticalOn = mVerticalScrollPolicy == SCROLL_POLICY_ON;
    // Item coordinates compare directly with the scroll position, because the viewPort starts at
    // the window's corner when the position is 0. At position 100 with a window of 270, an item
    // from 100 to 370 stays, and one from 90 to 140 is hidden.
    for (const display::DisplayObjectPtr& item : mViewPort->children()) {
        if (horizontalOn) {
            const double left = item->x();
            const double right = left + item->width();
            if (!(mHorizontalScrollPosition <= left && right <= mHorizontalScrollPosition + windowWidth()))
                item->setVisible(false);
        } else if (verticalOn) {
            const double top = item->y();
            const double bottom = top + item->height();
            if (!(mVerticalScrollPosition <= top && bottom <= mVerticalScrollPosition + windowHeight()))
                item->setVisible(false);
        }
    }
}

// Items the owner had hidden for its own reasons become visible too.
void S_UIScrollContainer::displayOffscreenContent()
{
    if (!mViewPort)
        return;
    for (const display::DisplayObjectPtr& item : mViewPort->children())
        item->setVisible(true);
}

// An unpaged axis keeps its scroll position, so an owner that refills the container and wants to
// start from the beginning must set the position itself.
void S_UIScrollContainer::clearViewportChildren()
{
    if (mViewPort)
        mViewPort->removeChildren(0, -1, true);
    updateLimits();
}

// The order matters: a glide step writes to the wrapper, and so can clearing the content, as
// updateLimits moves a paged axis to its nearest page. Both therefore come before the wrapper is
// disposed, and the layers then go from the innermost outwards.
void S_UIScrollContainer::dispose()
{
    removeEventListeners();
    stopListening();
    stopTracking();
    stopHorizontalGlide();
    stopVerticalGlide();
    clearViewportChildren();
    if (mViewPort)
        mViewPort->removeFromParent(true);
    mViewPortWrapper->removeFromParent(true);
    mClipLayer->removeFromParent(true);
    if (mBackground)
        mBackground->removeFromParent(true);
    Sprite::dispose();
}

// This and the three overrides below throw before changing anything, also when called through a
// base class pointer, which keeps foreign objects out of the background and clip layer order.
void S_UIScrollContainer::addChild(const display::DisplayObjectPtr&) { throw std::logic_error(ADD_CHILD_FORBIDDEN); }

void S_UIScrollContainer::addChildAt(const display::DisplayObjectPtr&, int)
{
    throw std::logic_error(ADD_CHILD_AT_FORBIDDEN);
}

void S_UIScrollContainer::removeChild(const display::DisplayObjectPtr&, bool)
{
    throw std::logic_error(REMOVE_CHILD_FORBIDDEN);
}

display::DisplayObjectPtr S_UIScrollContainer::removeChildAt(int, bool)
{
    throw std::logic_error(REMOVE_CHILD_AT_FORBIDDEN);
}
