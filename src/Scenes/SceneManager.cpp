/*
 * Keeps scenes on a stack whose back is the current one, and replaces that scene either at once or
 * through a transition. Both paths put the new scene on the display, let the old one prepare to
 * leave, load the new one, then unload and remove the old one. With a transition, the second half
 * waits for the completion callback, and the stored active transition marks the switch as
 * unfinished.
 */
#include "Scenes/SceneManager.h"

#include "Dialogs/DialogManager.h"

#include <stdexcept>

SceneManager::~SceneManager() = default;

void SceneManager::loadNewScene(const ScenePtr& scene, bool destroyPrev)
{
    addChild(scene);
    if (mSceneStack.empty()) {
        scene->internalLoad(this, mDialogManager.lock().get(), nullptr, false);
    } else {
        // Held here so that the old scene outlives its own destroy.
        const ScenePtr oldScene = mSceneStack.back();
        oldScene->internalPreUnload(scene);
        scene->internalLoad(this, mDialogManager.lock().get(), oldScene, false);
        oldScene->internalUnload(scene);
        removeChild(oldScene);
        // From a stack of [A], switching to B leaves [B] when destroyPrev is true and [A, B]
        // otherwise; in the latter case A is off the display but keeps its managers.
        if (destroyPrev) {
            mSceneStack.pop_back();
            oldScene->destroy();
        }
    }
    mSceneStack.push_back(scene);
}

void SceneManager::transitionToScene(const ScenePtr& scene, bool destroyPrev, const SceneTransitionPtr& sceneTransition)
{
    if (mActiveTransition)
        throw std::logic_error(TRANSITION_RUNNING_ERROR);
    // With an empty stack there is no outgoing scene to animate, so the first scene loads directly
    // even if a transition was given.
    if (!sceneTransition || mSceneStack.empty()) {
        loadNewScene(scene, destroyPrev);
        return;
    }

    const ScenePtr oldScene = mSceneStack.back();
    addChild(scene);
    oldScene->internalPreUnload(scene);
    scene->internalLoad(this, mDialogManager.lock().get(), oldScene, true);
    // Stored before the transition starts, because the callback accepts only the stored one; a
    // completion arriving during startTransition therefore still matches.
    mActiveTransition = sceneTransition;
    oldScene->sceneTransitionStarting(false);
    scene->sceneTransitionStarting(true);

    // The completion reaches the manager through a weak handle and only for the transition
    // that is still stored: a transition that `destroy` dropped never touches the stack.
    const std::weak_ptr<DisplayObject> weakSelf = weak_from_this();
    const std::weak_ptr<SceneTransition> weakTransition = sceneTransition;
    sceneTransition->startTransition(oldScene, scene, destroyPrev,
                                     [weakSelf, weakTransition](const ScenePtr& newScene, bool destroy) {
                                         const auto self = std::static_pointer_cast<SceneManager>(weakSelf.lock());
                                         const SceneTransitionPtr transition = weakTransition.lock();
                                         if (self && transition && self->mActiveTransition == transition)
                                             self->sceneTransitionCompleted(newScene, destroy);
                                     });
}

void SceneManager::sceneTransitionCompleted(const ScenePtr& newScene, bool destroyPrev)
{
    // Both scenes and the transition stay alive until the last hook has returned, even when
    // the old scene leaves the stack here.
    const ScenePtr oldScene = mSceneStack.back();
    const ScenePtr incoming = newScene;
    const SceneTransitionPtr transition = mActiveTransition;

    oldScene->internalUnload(incoming);
    removeChild(oldScene);
    if (destroyPrev) {
        mSceneStack.pop_back();
        oldScene->destroy();
    }
    mSceneStack.push_back(incoming);
    oldScene->sceneTransitionEnding(false);
    incoming->sceneTransitionEnding(true);
    // Cleared last, so a sceneTransitionEnding hook that calls transitionToScene gets the
    // exception.
    mActiveTransition.reset();
}

// During a transition this is still the outgoing scene, since the incoming one is pushed only on
// completion.
ScenePtr SceneManager::currentScene() const { return mSceneStack.empty() ? nullptr : mSceneStack.back(); }

void SceneManager::destroy()
{
    mActiveTransition.reset();
    while (!mSceneStack.empty()) {
        const ScenePtr scene = mSceneStack.back();
        // Popped before its destroy runs, so currentScene no longer returns it; scenes go from
        // newest to oldest.
        mSceneStack.pop_back();
        scene->destroy();
    }
}
