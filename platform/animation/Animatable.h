#pragma once

#include <memory>

namespace animation {

/// Something a clock advances. A cancelled or finished animatable is dropped by its clock and
/// never calls back again.
class Animatable {
public:
    virtual ~Animatable() = default;

    /// Moves it on by `seconds`.
    virtual void advanceTime(double seconds) = 0;
    /// Whether it has nothing more to do (its clock then drops it).
    virtual bool isFinished() const { return false; }
    /// Stops it for good: no callback of it runs afterwards.
    void cancel() { mCancelled = true; }
    /// Whether it was cancelled.
    bool isCancelled() const { return mCancelled; }

private:
    bool mCancelled = false;
};

/// Shared handle of an animatable.
using AnimatablePtr = std::shared_ptr<Animatable>;

} // namespace animation
