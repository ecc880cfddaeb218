#pragma once

#include "Dialogs/Transitions/DialogTransition.h"

#include "platform/animation/Tween.h"

#include <memory>
#include <string>

/// Slides a dialog in from one stage away on one axis to 0 (the level summary rises from one
/// stage height below).
class DialogSlideTransition : public DialogTransition {
public:
    /// A slide on `axis` ("x", or anything else for y) lasting `duration` seconds after `delay`
    /// seconds with the named easing; `fromNegative`: from the left (x) or the top (y).
    DialogSlideTransition(std::string axis, double duration, bool fromNegative = false, double delay = 0.2,
                          std::string ease = "easeIn");

    /// Puts the dialog one stage away and starts the slide on the shared animation clock.
    void startTransition(const std::shared_ptr<Dialog>& dialog, Completion onCompleted) override;
    /// Calls the dialog's `dialogTransitionEnding`, takes the slide off the clock and puts the
    /// dialog at 0 on the axis. The completion is not called.
    void killTransition() override;

private:
    std::string mAxis;
    double mDuration;
    bool mFromNegative;
    double mDelay;
    std::string mEase;
    animation::TweenPtr mTween;
};
