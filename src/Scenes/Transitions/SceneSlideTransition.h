#pragma once

#include "Scenes/Transitions/SceneTransition.h"

#include "platform/animation/Tween.h"

#include <memory>
#include <string>

/// Slides the new scene in from one stage away on one axis, optionally pushing the old scene
/// out by the opposite edge as one strip. The old scene stays still during the delay while the
/// new one waits off-stage. Serves one switch; every switch makes a new one.
class SceneSlideTransition : public SceneTransition {
public:
    /// A slide on `axis` ("x", or anything else for y) lasting `duration` seconds after `delay`
    /// seconds, with the named easing. `fromNegative`: the new scene enters from the left (x)
    /// or the top (y). `pushOld`: the old scene moves along.
    SceneSlideTransition(std::string axis, double duration, bool fromNegative = false, double delay = 0.2,
                         std::string ease = "easeOut", bool pushOld = true);

    /// Puts the new scene one stage away and starts the slide on the shared animation clock.
    void startTransition(const std::shared_ptr<Scene>& prevScene, const std::shared_ptr<Scene>& newScene,
                         bool destroyPrev, Completion onCompleted) override;

protected:
    /// Keeps the old scene one stage behind the new one.
    void transitionOnUpdate() override;
    /// Hands the switch back to the manager.
    void transitionOnCompleted() override;

private:
    std::string mAxis;
    double mDuration;
    bool mFromNegative;
    double mDelay;
    std::string mEase;
    bool mPushOld;
    bool mDestroyPrev = false;
    Completion mOnCompleted;
    std::shared_ptr<Scene> mNewScene;
    std::shared_ptr<Scene> mOldScene;
    animation::TweenPtr mTween;
};
