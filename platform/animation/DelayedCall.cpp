#include "platform/animation/DelayedCall.h"

namespace animation {

DelayedCall::DelayedCall(std::function<void()> function, double delay)
    : mFunction(std::move(function)), mTotalTime(delay > 0 ? delay : 0)
{
}

void DelayedCall::reset(std::function<void()> function, double delay)
{
    mFunction = std::move(function);
    mTotalTime = delay > 0 ? delay : 0;
    mCurrentTime = 0;
    mDone = false;
}

void DelayedCall::advanceTime(double seconds)
{
    if (mDone || isCancelled())
        return;
    mCurrentTime += seconds;
    // One call per advance at most, like a timer between frames: a long frame does not fire a
    // repeating call several times.
    if (mCurrentTime < mTotalTime)
        return;
    if (mRepeatCount == 1) {
        mDone = true;
    } else {
        if (mRepeatCount > 1)
            --mRepeatCount;
        mCurrentTime -= mTotalTime;
        if (mCurrentTime > mTotalTime)
            mCurrentTime = 0;
    }
    // Copied: the function may reset or drop this call while it runs.
    const std::function<void()> function = mFunction;
    if (function)
        function();
}

bool DelayedCall::isFinished() const { return mDone || isCancelled(); }

} // namespace animation
