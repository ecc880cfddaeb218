#pragma once

#include "platform/animation/Animatable.h"
#include "platform/animation/DelayedCall.h"
#include "platform/animation/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace animation {

/// A clock that advances tweens, delayed calls and other clocks. Objects may be added and
/// removed at any time, also from their own callbacks while the clock advances: an object added
/// during an advance first moves at the next one; a removed one is not called again. A juggler
/// is itself animatable, so a child clock can run inside another (or on its own).
class Juggler : public Animatable {
public:
    Juggler() = default;
    ~Juggler() override;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;

    /// Adds an object (nothing when it is already here or null).
    void add(AnimatablePtr object);
    /// Removes an object; false when it is not here.
    bool remove(const Animatable* object);
    /// Whether the object is here and not cancelled.
    bool contains(const Animatable* object) const;
    /// Removes every tween whose target is `target` (compared by identity of ownership).
    void removeTweens(const std::shared_ptr<const void>& target);
    /// Whether a tween of `target` is here.
    bool containsTweens(const std::shared_ptr<const void>& target) const;
    /// Removes everything.
    void purge();
    /// Number of objects here.
    std::size_t size() const;

    /// Calls `function` after `delay` seconds; returns the call (to cancel or repeat it).
    std::shared_ptr<DelayedCall> delayCall(std::function<void()> function, double delay);
    /// Adds a new tween and returns it for configuration.
    std::shared_ptr<Tween> tween(std::shared_ptr<const void> target, double duration,
                                 const std::string& easing = Easing::LINEAR);

    /// Advances every object by `seconds`, then drops the finished and cancelled ones.
    void advanceTime(double seconds) override;
    /// Seconds advanced so far.
    double elapsedTime() const { return mElapsed; }

private:
    std::vector<AnimatablePtr> mObjects;
    double mElapsed = 0;
};

/// Shared handle of a juggler.
using JugglerPtr = std::shared_ptr<Juggler>;

} // namespace animation
