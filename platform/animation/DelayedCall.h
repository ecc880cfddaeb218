#pragma once

#include "platform/animation/Animatable.h"

#include <functional>
#include <memory>

namespace animation {

/// Calls a function once a delay has passed, `repeatCount` times (0: for ever) with the delay
/// between calls.
class DelayedCall : public Animatable {
public:
    /// A call of `function` after `delay` seconds.
    DelayedCall(std::function<void()> function, double delay);

    /// How many times it runs (1 by default; 0: until cancelled).
    int repeatCount() const { return mRepeatCount; }
    /// Sets how many times it runs.
    DelayedCall& setRepeatCount(int count)
    {
        mRepeatCount = count;
        return *this;
    }
    /// Starts it again with a new function and delay.
    void reset(std::function<void()> function, double delay);
    /// Seconds since it started (or since its last call).
    double currentTime() const { return mCurrentTime; }
    /// The delay.
    double totalTime() const { return mTotalTime; }

    void advanceTime(double seconds) override;
    bool isFinished() const override;

private:
    std::function<void()> mFunction;
    double mTotalTime;
    double mCurrentTime = 0;
    int mRepeatCount = 1;
    bool mDone = false;
};

/// Shared handle of a delayed call.
using DelayedCallPtr = std::shared_ptr<DelayedCall>;

} // namespace animation
