#include "Scenes/Transitions/SceneSlideTransition.h"

#include "Scenes/Scene.h"
#include "Scenes/ScreenContext.h"

#include "platform/display/DisplayHost.h"

SceneSlideTransition::SceneSlideTransition(std::string axis, double duration, bool fromNegative, double delay,
                                           std::string ease, bool pushOld)
    : mAxis(std::move(axis)), mDuration(duration), mFromNegative(fromNegative), mDelay(delay), mEase(std::move(ease)),
      mPushOld(pushOld)
{
}

void SceneSlideTransition::startTransition(const std::shared_ptr<Scene>& prevScene,
                                           const std::shared_ptr<Scene>& newScene, bool destroyPrev,
                                           Completion onCompleted)
{
    mDestroyPrev = destroyPrev;
    mOnCompleted = std::move(onCompleted);
    mNewScene = newScene;

    const bool horizontal = mAxis == "x";
    const float distance = static_cast<float>(horizontal ? ScreenContext::stageWidth() : ScreenContext::stageHeight());
    const float start = mFromNegative ? -distance : distance;
    Scene* scene = newScene.get();
    if (horizontal)
        scene->setX(start);
    else
        scene->setY(start);

    // The tween's target is the new scene: the tween only runs while the scene exists. Its
    // callbacks reach the transition through a weak handle, so a transition that its manager
    // dropped never calls back.
    mTween = std::make_shared<animation::Tween>(newScene, mDuration, mEase);
    if (horizontal)
        mTween->animate([scene] { return scene->x(); }, [scene](double v) { scene->setX(static_cast<float>(v)); }, 0);
    else
        mTween->animate([scene] { return scene->y(); }, [scene](double v) { scene->setY(static_cast<float>(v)); }, 0);
    mTween->setDelay(mDelay);

    const std::weak_ptr<SceneTransition> weak = weak_from_this();
    mTween->onComplete([weak] {
        if (const std::shared_ptr<SceneTransition> self = weak.lock())
            static_cast<SceneSlideTransition*>(self.get())->transitionOnCompleted();
    });
    if (mPushOld) {
        mOldScene = prevScene;
        mTween->onUpdate([weak] {
            if (const std::shared_ptr<SceneTransition> self = weak.lock())
                static_cast<SceneSlideTransition*>(self.get())->transitionOnUpdate();
        });
    }
    display::DisplayHost::sharedJuggler().add(mTween);
}

void SceneSlideTransition::transitionOnUpdate()
{
    if (!mNewScene || !mOldScene)
        return;
    const float sign = mFromNegative ? 1.0f : -1.0f;
    if (mAxis == "x")
        mOldScene->setX(mNewScene->x() + sign * static_cast<float>(ScreenContext::stageWidth()));
    else if (mAxis == "y")
        mOldScene->setY(mNewScene->y() + sign * static_cast<float>(ScreenContext::stageHeight()));
}

void SceneSlideTransition::transitionOnCompleted()
{
    // The manager may drop this transition while the completion runs; keep it alive until the
    // call has returned, and let go of both scenes afterwards.
    const std::shared_ptr<SceneTransition> keepAlive = weak_from_this().lock();
    const Completion completion = mOnCompleted;
    const std::shared_ptr<Scene> newScene = mNewScene;
    mOldScene.reset();
    mNewScene.reset();
    mTween.reset();
    if (completion)
        completion(newScene, mDestroyPrev);
}
