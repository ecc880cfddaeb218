// What a finger does to a scroll container: which touch it follows, when an axis starts to
// drag, how the content follows with elastic edges, and what the release does.
#include "UI/widgets/S_UIScrollContainer.h"

#include "Scenes/ScreenContext.h"
#include "UI/widgets/Rounding.h"
#include "UI/widgets/ScrollGlide.h"

#include "platform/display/Event.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

void S_UIScrollContainer::onAddedToStage()
{
    if (mTouchListener == 0)
        mTouchListener = addEventListener(display::TouchEvent::TOUCH, [this](display::Event& event) {
            onTouch(static_cast<display::TouchEvent&>(event));
        });
}

/* Leaving the stage ends any touch and glide and puts the content where the clamped positions
 * say. The dragging flags keep their values: an owner that reads `isDragging` afterwards still
 * sees what the last touch did. */
void S_UIScrollContainer::onRemovedFromStage()
{
    stopTracking();
    mVelocity.clear();
    stopListening();
    stopHorizontalGlide();
    stopVerticalGlide();
    setHorizontalScrollPosition(
        std::clamp(mHorizontalScrollPosition, mMinHorizontalScrollPosition, mMaxHorizontalScrollPosition));
    setVerticalScrollPosition(
        std::clamp(mVerticalScrollPosition, mMinVerticalScrollPosition, mMaxVerticalScrollPosition));
}

void S_UIScrollContainer::stopListening()
{
    if (mTouchListener != 0) {
        removeEventListener(mTouchListener);
        mTouchListener = 0;
    }
}

void S_UIScrollContainer::stopTracking()
{
    mTouchPointID = -1;
    if (mFrameListener != 0) {
        removeEventListener(mFrameListener);
        mFrameListener = 0;
    }
    if (mStageTouchListener != 0) {
        if (const std::shared_ptr<display::DisplayObject> listening = mListeningStage.lock())
            listening->removeEventListener(mStageTouchListener);
        mStageTouchListener = 0;
        mListeningStage.reset();
    }
}

/* A finger that lands on a gliding axis catches it: the glide stops where it is and the axis
 * keeps counting as dragging, so the content follows this finger from the first frame, without
 * the threshold and without a drag-start callback, and the owners' tap handlers ignore the
 * touch. A finger that lands on a still list clears the flag. */
void S_UIScrollContainer::onTouch(const display::TouchEvent& event)
{
    if (mTouchPointID != -1)
        return;
    const display::Touch* touch = event.getTouch(this, display::TouchPhase::Began);
    if (!touch)
        return;
    display::Stage* onStage = stage();
    if (!onStage)
        return;

    const display::Point location = touch->getLocation(this);
    if (mHorizontalGlide)
        stopHorizontalGlide();
    else
        mIsDraggingHorizontally = false;
    if (mVerticalGlide)
        stopVerticalGlide();
    else
        mIsDraggingVertically = false;

    mTouchPointID = static_cast<int>(touch->id());
    mVelocity.reset(ScreenContext::millis(), location.x, location.y);
    mStartTouchX = mCurrentTouchX = location.x;
    mStartTouchY = mCurrentTouchY = location.y;
    mStartHorizontalScrollPosition = mHorizontalScrollPosition;
    mStartVerticalScrollPosition = mVerticalScrollPosition;

    mFrameListener = addEventListener(display::Event::ENTER_FRAME, [this](display::Event&) { onFrame(); });
    mListeningStage = onStage->weak_from_this();
    mStageTouchListener = onStage->addEventListener(display::TouchEvent::TOUCH, [this](display::Event& stageEvent) {
        onStageTouch(static_cast<display::TouchEvent&>(stageEvent));
    });
}

// Only the frame handler moves the content; the stage listener just follows the finger.
void S_UIScrollContainer::onStageTouch(const display::TouchEvent& event)
{
    if (mTouchPointID == -1)
        return;
    const display::Touch* touch = event.getTouch(nullptr, std::nullopt, mTouchPointID);
    if (!touch)
        return;
    if (touch->phase() == display::TouchPhase::Moved) {
        const display::Point location = touch->getLocation(this);
        mCurrentTouchX = location.x;
        mCurrentTouchY = location.y;
    } else if (touch->phase() == display::TouchPhase::Ended) {
        release();
    }
}

/* Distances are measured in inches: container units ÷ (dots per inch ÷ screen pixels per unit).
 * A device that reports no density (0 or less) is taken to have the runtime's default density,
 * so the threshold stays a finite distance. */
double S_UIScrollContainer::unitsPerInch() const
{
    const double dpi = ScreenContext::dpi();
    const float scale = ScreenContext::contentScaleFactor();
    return dpi / (scale > 0 ? scale : 1.0);
}

void S_UIScrollContainer::onFrame()
{
    if (mTouchPointID == -1)
        return;
    mVelocity.sample(ScreenContext::millis(), mCurrentTouchX, mCurrentTouchY);

    const double perInch = unitsPerInch();
    const double distanceX = std::abs(mCurrentTouchX - mStartTouchX) / perInch;
    const double distanceY = std::abs(mCurrentTouchY - mStartTouchY) / perInch;

    // Restarting from the current point makes the content follow from where the threshold was
    // crossed, without a jump.
    if (canScrollHorizontally() && !mIsDraggingHorizontally && distanceX >= MINIMUM_DRAG_DISTANCE) {
        mStartTouchX = mCurrentTouchX;
        mStartHorizontalScrollPosition = mHorizontalScrollPosition;
        mIsDraggingHorizontally = true;
        if (mHorizontalScrollStartFunc)
            mHorizontalScrollStartFunc();
    }
    if (canScrollVertically() && !mIsDraggingVertically && distanceY >= MINIMUM_DRAG_DISTANCE) {
        mStartTouchY = mCurrentTouchY;
        mStartVerticalScrollPosition = mVerticalScrollPosition;
        mIsDraggingVertically = true;
        if (mVericalScrollStartFunc)
            mVericalScrollStartFunc();
    }

    if (mIsDraggingHorizontally && !mHorizontalGlide)
        updateHorizontalScrollFromTouchPosition();
    if (mIsDraggingVertically && !mVerticalGlide)
        updateVerticalScrollFromTouchPosition();
}

void S_UIScrollContainer::updateHorizontalScrollFromTouchPosition()
{
    double position = mStartHorizontalScrollPosition + (mStartTouchX - mCurrentTouchX);
    if (position < mMinHorizontalScrollPosition) {
        position = mHasElasticEdges
                       ? mMinHorizontalScrollPosition - (mMinHorizontalScrollPosition - position) * mElasticity
                       : mMinHorizontalScrollPosition;
    } else if (position > mMaxHorizontalScrollPosition) {
        position = mHasElasticEdges
                       ? mMaxHorizontalScrollPosition + (position - mMaxHorizontalScrollPosition) * mElasticity
                       : mMaxHorizontalScrollPosition;
    }
    setHorizontalScrollPosition(position);
}

void S_UIScrollContainer::updateVerticalScrollFromTouchPosition()
{
    double position = mStartVerticalScrollPosition + (mStartTouchY - mCurrentTouchY);
    if (position < mMinVerticalScrollPosition) {
        position = mHasElasticEdges ? mMinVerticalScrollPosition - (mMinVerticalScrollPosition - position) * mElasticity
                                    : mMinVerticalScrollPosition;
    } else if (position > mMaxVerticalScrollPosition) {
        position = mHasElasticEdges ? mMaxVerticalScrollPosition + (position - mMaxVerticalScrollPosition) * mElasticity
                                    : mMaxVerticalScrollPosition;
    }
    setVerticalScrollPosition(position);
}

/* The release: an axis beyond a limit snaps back; when both are beyond, nothing is thrown. On a
 * paged axis the snap back ends on the first or the last page, so the page index becomes that
 * page's before the snap starts: the owners redraw their page dots from it when the snap has
 * settled, and they show the page that stands in the window. An axis inside its limits that was
 * dragging is thrown with its fling speed; one that was not dragging gets nothing, so a plain tap
 * releases without any callback. */
void S_UIScrollContainer::release()
{
    stopTracking();

    const bool horizontalOutside = mHorizontalScrollPosition < mMinHorizontalScrollPosition ||
                                   mHorizontalScrollPosition > mMaxHorizontalScrollPosition;
    const bool verticalOutside =
        mVerticalScrollPosition < mMinVerticalScrollPosition || mVerticalScrollPosition > mMaxVerticalScrollPosition;
    if (horizontalOutside) {
        if (mSnapToPages && mPageWidth > 0) {
            const double limit = mHorizontalScrollPosition < mMinHorizontalScrollPosition
                                     ? mMinHorizontalScrollPosition
                                     : mMaxHorizontalScrollPosition;
            mHorizontalPageIndex = static_cast<int>((limit + mPageOffsetX) / mPageWidth);
        }
        finishScrollingHorizontally();
    }
    if (verticalOutside) {
        if (mSnapToPages && mPageHeight > 0) {
            const double limit = mVerticalScrollPosition < mMinVerticalScrollPosition ? mMinVerticalScrollPosition
                                                                                      : mMaxVerticalScrollPosition;
            mVerticalPageIndex = static_cast<int>((limit + mPageOffsetY) / mPageHeight);
        }
        finishScrollingVertically();
    }
    if (horizontalOutside && verticalOutside)
        return;

    if (!horizontalOutside && mIsDraggingHorizontally)
        throwHorizontally(mVelocity.flingSpeedX());
    if (!verticalOutside && mIsDraggingVertically)
        throwVertically(mVelocity.flingSpeedY());
}

/* A paged axis always settles on the page nearest to where the content stands, however fast the
 * finger moved, and never skips a page. When the clamp into the limits moves the content off a
 * page position, the page index gets the fraction's integer part. */
void S_UIScrollContainer::throwHorizontally(double velocity)
{
    if (mSnapToPages) {
        const double nearest = Rounding::toNearest(mHorizontalScrollPosition + mPageOffsetX, mPageWidth);
        const double target =
            std::clamp(nearest - mPageOffsetX, mMinHorizontalScrollPosition, mMaxHorizontalScrollPosition);
        throwToPage((target + mPageOffsetX) / mPageWidth, -1, PAGE_THROW_DURATION);
        return;
    }
    const auto glide = ScrollGlide::forThrow(mHorizontalScrollPosition, velocity, mMinHorizontalScrollPosition,
                                             mMaxHorizontalScrollPosition, mHasElasticEdges);
    if (!glide) {
        finishScrollingHorizontally();
        return;
    }
    throwTo(glide->target, std::nullopt, glide->duration);
}

void S_UIScrollContainer::throwVertically(double velocity)
{
    if (mSnapToPages) {
        const double nearest = Rounding::toNearest(mVerticalScrollPosition + mPageOffsetY, mPageHeight);
        const double target =
            std::clamp(nearest - mPageOffsetY, mMinVerticalScrollPosition, mMaxVerticalScrollPosition);
        throwToPage(-1, (target + mPageOffsetY) / mPageHeight, PAGE_THROW_DURATION);
        return;
    }
    const auto glide = ScrollGlide::forThrow(mVerticalScrollPosition, velocity, mMinVerticalScrollPosition,
                                             mMaxVerticalScrollPosition, mHasElasticEdges);
    if (!glide) {
        finishScrollingVertically();
        return;
    }
    throwTo(std::nullopt, glide->target, glide->duration);
}
