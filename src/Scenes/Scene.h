#pragma once

#include "platform/display/Sprite.h"

#include <memory>
#include <string>

class DialogManager;
class SceneManager;

/// The base of every full screen. The `SceneManager` loads, unloads and destroys scenes and
/// calls their hooks in a fixed order; a scene does all its building and tearing down inside
/// those hooks and never adds or removes itself.
///
/// Life of a scene: built (no managers) → loaded (`load`; managers set; on the display) →
/// outgoing (`preUnload`, and on a slide `sceneTransitionStarting(false)`) → unloaded (`unload`,
/// then taken off the display) → destroyed (`destroy`, when the switch destroys it) → on a slide
/// `sceneTransitionEnding(false)` → released. The manager keeps the object alive until the last
/// hook on it has returned.
class Scene : public display::Sprite {
public:
    /// `backButtonHandler`: the scene did not use the back key.
    static constexpr unsigned BACK_ACTION_EXTERNAL = 0;
    /// `backButtonHandler`: the scene used the back key.
    static constexpr unsigned BACK_ACTION_INTERNAL = 1;
    /// `backButtonHandler`: the application is to close.
    static constexpr unsigned BACK_ACTION_EXIT = 2;

    /// Thrown when the constructor is not given the scene under construction.
    static inline const std::string ABSTRACT_CLASS_ERROR =
        "Scene is an abstract class and cannot be instantiated directly.";
    /// Thrown by the base `load`: every scene loads itself.
    static inline const std::string LOAD_NOT_OVERRIDDEN_ERROR = "Scene.load() must be overridden.";

    ~Scene() override = default;

    /// Ends the scene's service: drops both managers. Overrides release their own parts, then
    /// call the base. The object stays usable for the hooks that follow.
    virtual void destroy();

    /// A slide starts: the outgoing scene gets false, then the incoming one true.
    virtual void sceneTransitionStarting(bool isNewScene);
    /// A slide has finished: the outgoing scene (already destroyed when the switch destroys it)
    /// gets false, then the incoming one true.
    virtual void sceneTransitionEnding(bool isNewScene);

    /// The Android back key, asked by the heads-up display on the current scene. The base hands
    /// the key to the current dialog and answers 1, or answers 0 when there is no dialog.
    virtual unsigned backButtonHandler();

    /// The first dialog became active (the scene pauses).
    virtual void dialogActivating();
    /// The last active dialog was removed (the scene resumes).
    virtual void dialogDeactivating();

    /// The manager that loaded the scene; null before load and after `destroy`.
    SceneManager* sceneManager() const { return mSceneManager; }
    /// The dialog manager handed over at load; null before load and after `destroy`.
    DialogManager* dialogManager() const { return mDialogManager; }

protected:
    /// Each subclass passes itself (`Scene(this)`); anything else throws std::logic_error with
    /// `ABSTRACT_CLASS_ERROR`.
    explicit Scene(const Scene* self);

    /// Builds the scene. `prevScene` is the scene being replaced (null for the first one);
    /// `willAnimate` is true when a slide follows. Runs after the outgoing scene's `preUnload`.
    /// Must be overridden: the base throws std::logic_error with `LOAD_NOT_OVERRIDDEN_ERROR`.
    virtual void load(const std::shared_ptr<Scene>& prevScene, bool willAnimate);
    /// The scene is about to be replaced by `newScene`, which has not loaded yet.
    virtual void preUnload(const std::shared_ptr<Scene>& newScene);
    /// The scene leaves, just before it is taken off the display (at once, or when the slide
    /// has finished). Overrides call the base.
    virtual void unload(const std::shared_ptr<Scene>& newScene);

private:
    friend class SceneManager;

    // Entry points for the manager only.
    void internalLoad(SceneManager* organizer, DialogManager* dialogManager, const std::shared_ptr<Scene>& prevScene,
                      bool willAnimate);
    void internalPreUnload(const std::shared_ptr<Scene>& newScene);
    void internalUnload(const std::shared_ptr<Scene>& newScene);

    SceneManager* mSceneManager = nullptr;
    DialogManager* mDialogManager = nullptr;
};

/// Shared handle of a scene.
using ScenePtr = std::shared_ptr<Scene>;
