#pragma once

#include "Utils/Time.h"
#include "platform/display/EventDispatcher.h"

#include <memory>
#include <string>

/// Counts a delay in seconds on the frame clock (`Time`) and announces each expiry as an event:
/// `TIMER` at every expiry, then `TIMER_COMPLETE` after the last one, when the timer pauses. At
/// most one expiry a frame; the time beyond the delay is dropped.
class FrameTimer : public display::EventDispatcher, public Time::Timer {
public:
    /// One expiry.
    static inline const std::string TIMER = "frame_timer";
    /// The last expiry.
    static inline const std::string TIMER_COMPLETE = "frame_timer_complete";

    /// A timer of `numLoops` expiries (0: for ever), `delay` seconds apart. Idle until started.
    FrameTimer(unsigned numLoops, double delay);
    /// Leaves the frame clock.
    ~FrameTimer() override;

    /// Runs the timer (again after `pause`, with the time and expiries counted so far). Its
    /// first frame counts from this call.
    void start();
    /// Stops the timer and sets the time and the expiries counted back to 0.
    void stop();
    /// Holds the timer; the time and the expiries counted stay.
    void pause();

    /// Whether it runs.
    bool running() const { return mRunning; }
    /// Whether it was paused (by `pause` or its last expiry).
    bool paused() const { return mPaused; }
    /// Expiries before completion; 0: for ever.
    unsigned numLoops() const { return mNumLoops; }
    /// Seconds counted since the last expiry.
    double currentCount() const { return mCurrentCount; }
    /// Sets the seconds counted.
    void setCurrentCount(double seconds) { mCurrentCount = seconds; }
    /// Expiries so far.
    unsigned currentLoopCount() const { return mCurrentLoopCount; }
    /// Sets the expiries counted.
    void setCurrentLoopCount(unsigned count) { mCurrentLoopCount = count; }
    /// Seconds between expiries.
    double delay() const { return mDelay; }
    /// Sets the seconds between expiries.
    void setDelay(double seconds) { mDelay = seconds; }

    /// Moves the timer on by a frame of `seconds` (the frame clock calls it). The first frame
    /// after `start` counts only the time since `start` when that is shorter.
    void advance(double seconds) override;
    /// Started and not paused.
    bool counting() const override { return mRunning && !mPaused; }

private:
    bool mRunning = false;
    bool mPaused = false;
    double mDelay;
    double mCurrentCount = 0;
    unsigned mNumLoops;
    unsigned mCurrentLoopCount = 0;
    /// Clock time of `start` until the first frame after it; negative afterwards and when the
    /// frame clock does not run.
    double mStartedAt = -1;
    /// Lets `advance` notice that a listener destroyed the timer.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
