#include "platform/animation/Tween.h"

namespace animation {

Tween::Tween(std::shared_ptr<const void> target, double duration, const std::string& easing)
    : mTarget(target), mHasTarget(target != nullptr), mTotalTime(duration > 0 ? duration : 0)
{
    setEasing(easing);
}

Tween& Tween::animate(std::function<double()> getter, std::function<void(double)> setter, double endValue)
{
    mProperties.push_back({std::move(getter), std::move(setter), 0, endValue});
    return *this;
}

Tween& Tween::setDelay(double seconds)
{
    // The delay is the stretch of negative time before the first run.
    mCurrentTime = mCurrentTime + mDelay - seconds;
    mDelay = seconds;
    return *this;
}

Tween& Tween::setRepeatCount(int count)
{
    mRepeatCount = count < 0 ? 0 : count;
    return *this;
}

Tween& Tween::setRepeatDelay(double seconds)
{
    mRepeatDelay = seconds;
    return *this;
}

Tween& Tween::setReverse(bool reverse)
{
    mReverse = reverse;
    return *this;
}

Tween& Tween::setEasing(const std::string& easing)
{
    mEasing = Easing::get(easing);
    mEasingName = easing;
    return *this;
}

Tween& Tween::onStart(std::function<void()> callback)
{
    mOnStart = std::move(callback);
    return *this;
}

Tween& Tween::onUpdate(std::function<void()> callback)
{
    mOnUpdate = std::move(callback);
    return *this;
}

Tween& Tween::onRepeat(std::function<void()> callback)
{
    mOnRepeat = std::move(callback);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> callback)
{
    mOnComplete = std::move(callback);
    return *this;
}

bool Tween::hasTarget(const std::shared_ptr<const void>& object) const
{
    if (!mHasTarget || !object)
        return false;
    // Same owner, whatever type each pointer was taken as.
    return !mTarget.owner_before(object) && !object.owner_before(mTarget);
}

bool Tween::isFinished() const { return mComplete || isCancelled() || (mHasTarget && mTarget.expired()); }

/*
 * One advance. Time runs from -delay; values move while it is within 0..totalTime. A run that
 * reaches its end either starts the next run (after the repeat delay, as negative time again)
 * or completes the tween. Time left over past a run's end carries into the next run, so a long
 * frame does not lose time. Every callback can cancel the tween or destroy its target; both
 * are checked after each one.
 */
void Tween::advanceTime(double seconds)
{
    if (seconds <= 0 || isFinished())
        return;
    // Keeps the target alive through this advance, and stops when it is gone.
    std::shared_ptr<const void> target = mTarget.lock();
    if (mHasTarget && !target)
        return;

    const double previousTime = mCurrentTime;
    const double restTime = mTotalTime - mCurrentTime;
    const double carryOver = seconds > restTime ? seconds - restTime : 0;
    mCurrentTime += seconds;
    if (mCurrentTime < 0 || (mCurrentTime == 0 && mTotalTime > 0))
        return; // still waiting
    if (mCurrentTime > mTotalTime)
        mCurrentTime = mTotalTime;

    if (!mStarted) {
        mStarted = true;
        for (Property& property : mProperties)
            property.start = property.getter ? property.getter() : 0;
        if (mOnStart) {
            const auto callback = mOnStart;
            callback();
            if (isFinished())
                return;
        }
    }

    const double ratio = mTotalTime > 0 ? mCurrentTime / mTotalTime : 1.0;
    const double eased = mReversedRun ? mEasing(1.0 - ratio) : mEasing(ratio);
    for (const Property& property : mProperties) {
        double value = property.start + (property.end - property.start) * eased;
        // A run's last step lands exactly on its end (the easing or the arithmetic may miss it
        // by a rounding error).
        if (ratio >= 1.0)
            value = mReversedRun ? property.start : property.end;
        if (property.setter)
            property.setter(value);
    }
    mProgress = ratio >= 1.0 ? (mReversedRun ? 0.0 : 1.0) : eased;
    if (mOnUpdate) {
        const auto callback = mOnUpdate;
        callback();
        if (isFinished())
            return;
    }

    // A run of no length ends at the advance that starts it.
    const bool runEnds = mCurrentTime >= mTotalTime && (previousTime < mTotalTime || mTotalTime == 0);
    if (runEnds) {
        if (mRepeatCount == 0 || mRepeatCount > 1) {
            if (mRepeatCount > 1)
                --mRepeatCount;
            mCurrentTime = -mRepeatDelay;
            if (mReverse)
                mReversedRun = !mReversedRun;
            if (mOnRepeat) {
                const auto callback = mOnRepeat;
                callback();
                if (isFinished())
                    return;
            }
        } else {
            mComplete = true;
            if (mOnComplete) {
                const auto callback = mOnComplete;
                callback();
            }
            return;
        }
    }
    if (carryOver > 0 && mTotalTime > 0)
        advanceTime(carryOver);
}

} // namespace animation
