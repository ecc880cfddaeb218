/*
 * Adds up frame time while registered with the clock and dispatches an event once the count
 * exceeds the delay.
 */
#include "Utils/FrameTimer.h"

#include "Utils/Time.h"

#include <algorithm>

FrameTimer::FrameTimer(unsigned numLoops, double delay) : mDelay(delay), mNumLoops(numLoops) {}

FrameTimer::~FrameTimer()
{
    *mAlive = false;
    // Every registration, in case `start` was called more than once.
    while (Time::removeTimer(this)) {
    }
}

void FrameTimer::start()
{
    mPaused = false;
    Time::addTimer(this);
    mRunning = true;
    mStartedAt = Time::isRunning() ? Time::milliseconds() : -1;
}

void FrameTimer::stop()
{
    Time::removeTimer(this);
    mRunning = false;
    mCurrentCount = 0;
    mCurrentLoopCount = 0;
}

void FrameTimer::pause()
{
    Time::removeTimer(this);
    mRunning = false;
    mPaused = true;
}

void FrameTimer::advance(double seconds)
{
    if (mStartedAt >= 0) {
        // With 5 ms since the start and a 0.016 s frame, 0.005 s is counted.
        seconds = std::min(std::max(0.0, (Time::milliseconds() - mStartedAt) / 1000), seconds);
        mStartedAt = -1;
    }
    mCurrentCount += seconds;
    if (mCurrentCount <= mDelay)
        return;
    mCurrentCount = 0;
    ++mCurrentLoopCount;
    // This copy keeps the flag readable after a listener has destroyed the timer.
    const std::shared_ptr<bool> alive = mAlive;
    dispatchEventWith(TIMER);
    if (!*alive)
        return;
    if (mNumLoops != 0 && mCurrentLoopCount >= mNumLoops) {
        // Pausing comes before the event, so a listener that calls start again is not undone here.
        pause();
        dispatchEventWith(TIMER_COMPLETE);
    }
}
