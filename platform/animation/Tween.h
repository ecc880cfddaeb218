#pragma once

#include "platform/animation/Animatable.h"
#include "platform/animation/Easing.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace animation {

/// Moves numbers from where they stand to end values over a duration, through getters and
/// setters (x, y, alpha, a scale, a colour progress, a scroll position...). A start value is
/// read when the tween starts moving, after its delay. With a target, the tween stops silently
/// (no further callbacks) once the target has been destroyed.
///
/// Order of callbacks in one advance: onStart (first advance that moves), the setters, onUpdate
/// (only after the delay), then onRepeat or, once the last run ends with every value exactly on
/// its end value, onComplete.
class Tween : public Animatable {
public:
    /// A tween of `target` (may be null) lasting `duration` seconds with a named easing. Throws
    /// std::invalid_argument (Easing::UNKNOWN_EASING + name) for an unknown easing.
    Tween(std::shared_ptr<const void> target, double duration, const std::string& easing = Easing::LINEAR);

    /// Animates one number from its value at the start to `endValue`.
    Tween& animate(std::function<double()> getter, std::function<void(double)> setter, double endValue);
    /// Seconds to wait before moving.
    Tween& setDelay(double seconds);
    /// Runs in all (1 by default; 0: for ever).
    Tween& setRepeatCount(int count);
    /// Seconds between runs.
    Tween& setRepeatDelay(double seconds);
    /// Whether every second run goes backwards.
    Tween& setReverse(bool reverse);
    /// Changes the easing. Throws std::invalid_argument for an unknown name.
    Tween& setEasing(const std::string& easing);
    /// Called when it starts moving.
    Tween& onStart(std::function<void()> callback);
    /// Called after the values were set, at every advance after the delay.
    Tween& onUpdate(std::function<void()> callback);
    /// Called when a run ends and another follows.
    Tween& onRepeat(std::function<void()> callback);
    /// Called once the last run has ended.
    Tween& onComplete(std::function<void()> callback);

    /// The target given at construction (null when none or destroyed).
    std::shared_ptr<const void> target() const { return mTarget.lock(); }
    /// Whether this tween's target is `object` (by ownership, whatever the pointer's type).
    bool hasTarget(const std::shared_ptr<const void>& object) const;
    /// Seconds of one run.
    double totalTime() const { return mTotalTime; }
    /// Seconds into the current run (negative while the delay runs).
    double currentTime() const { return mCurrentTime; }
    /// Eased progress of the current run, 0..1.
    double progress() const { return mProgress; }
    /// Whether the last run has ended.
    bool isComplete() const { return mComplete; }
    /// The easing's name.
    const std::string& easing() const { return mEasingName; }

    void advanceTime(double seconds) override;
    bool isFinished() const override;

private:
    struct Property {
        std::function<double()> getter;
        std::function<void(double)> setter;
        double start = 0;
        double end = 0;
    };

    std::weak_ptr<const void> mTarget;
    bool mHasTarget = false;
    double mTotalTime;
    double mCurrentTime = 0;
    double mProgress = 0;
    double mDelay = 0;
    double mRepeatDelay = 0;
    int mRepeatCount = 1;
    bool mReverse = false;
    bool mReversedRun = false;
    bool mStarted = false;
    bool mComplete = false;
    std::string mEasingName;
    EasingFunction mEasing;
    std::vector<Property> mProperties;
    std::function<void()> mOnStart;
    std::function<void()> mOnUpdate;
    std::function<void()> mOnRepeat;
    std::function<void()> mOnComplete;
};

/// Shared handle of a tween.
using TweenPtr = std::shared_ptr<Tween>;

} // namespace animation
