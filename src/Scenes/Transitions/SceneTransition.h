#pragma once

#include <functional>
#include <memory>

class Scene;

/// The base of the animations that carry one scene switch. The `SceneManager` starts a
/// transition once, after both `sceneTransitionStarting` hooks; the transition calls its
/// completion exactly once, when it has finished, and never touches the scene stack.
class SceneTransition : public std::enable_shared_from_this<SceneTransition> {
public:
    /// Told the new scene and whether the switch destroys the previous one.
    using Completion = std::function<void(const std::shared_ptr<Scene>& newScene, bool destroyPrev)>;

    virtual ~SceneTransition() = default;

    /// Starts moving `prevScene` and `newScene`; calls `onCompleted(newScene, destroyPrev)` at
    /// the end. The base does nothing.
    virtual void startTransition(const std::shared_ptr<Scene>& prevScene, const std::shared_ptr<Scene>& newScene,
                                 bool destroyPrev, Completion onCompleted);

protected:
    /// Runs on each step of the animation. The base does nothing.
    virtual void transitionOnUpdate();
    /// Runs when the animation has ended. The base does nothing.
    virtual void transitionOnCompleted();
};

/// Shared handle of a scene transition.
using SceneTransitionPtr = std::shared_ptr<SceneTransition>;
