#pragma once

#include "Scenes/Scene.h"
#include "Scenes/Transitions/SceneTransition.h"

#include "platform/display/Sprite.h"

class DialogManager;

#include <memory>
#include <string>
#include <vector>

/// The stack of scenes. Shows the top one and replaces it by a new scene at once
/// (`loadNewScene`) or through a transition (`transitionToScene`), calling the scenes' hooks in a
/// fixed order. At most one transition runs at a time. The manager owns the scenes on its stack
/// and keeps a scene it replaces alive until the last hook on it has returned.
///
/// Hook order, immediate: old `preUnload`, new `load`, old `unload`, old `destroy`.
/// Hook order, slide: old `preUnload`, new `load`, old `sceneTransitionStarting(false)`, new
/// `sceneTransitionStarting(true)`, the slide, old `unload`, old `destroy`, old
/// `sceneTransitionEnding(false)`, new `sceneTransitionEnding(true)`.
class SceneManager : public display::Sprite {
public:
    /// Thrown by `transitionToScene` while a transition runs.
    static inline const std::string TRANSITION_RUNNING_ERROR = "There is already a sceneTransition running!";

    /// An empty stack without a transition.
    SceneManager() = default;
    ~SceneManager() override;

    /// Replaces the current scene by `scene` at once; `destroyPrev` destroys the replaced scene
    /// and takes it off the stack, otherwise it stays below the new one, off the display. Not
    /// for use while a transition runs.
    void loadNewScene(const ScenePtr& scene, bool destroyPrev = true);
    /// Replaces the current scene by `scene` through `sceneTransition`; without a transition, or
    /// with an empty stack, the same as `loadNewScene`. Throws std::logic_error with
    /// `TRANSITION_RUNNING_ERROR` while a transition runs, before anything changes. During the
    /// transition the outgoing scene stays the current one.
    void transitionToScene(const ScenePtr& scene, bool destroyPrev = true,
                           const SceneTransitionPtr& sceneTransition = nullptr);

    /// The dialog manager every scene loaded from now on is handed (kept weakly; null: none).
    void setDialogManager(const std::shared_ptr<DialogManager>& dialogManager) { mDialogManager = dialogManager; }

    /// The top of the stack, or null while the stack is empty.
    ScenePtr currentScene() const;
    /// Whether a transition runs: from the moment it is stored (after the new scene's `load`)
    /// until the completion's last hook has returned.
    bool isTransitioning() const { return mActiveTransition != nullptr; }
    /// The scenes on the stack, bottom first.
    const std::vector<ScenePtr>& sceneStack() const { return mSceneStack; }

    /// Destroys every scene from the top down and empties the stack. A running transition is
    /// dropped and never completes.
    void destroy();

private:
    // The completion the manager hands to a transition.
    void sceneTransitionCompleted(const ScenePtr& newScene, bool destroyPrev);

    std::vector<ScenePtr> mSceneStack;
    SceneTransitionPtr mActiveTransition;
    std::weak_ptr<DialogManager> mDialogManager;
};
