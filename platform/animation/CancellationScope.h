#pragma once

#include "platform/animation/Animatable.h"

#include <memory>
#include <vector>

namespace animation {

/// Groups an owner's tweens and delayed calls and cancels them all when the owner goes away (or
/// when asked), so no callback ever runs on a destroyed owner. The scope does not add anything
/// to a clock: `juggler.add(scope.add(tween))`.
class CancellationScope {
public:
    CancellationScope() = default;
    /// Cancels everything still in the scope.
    ~CancellationScope() { cancelAll(); }
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;

    /// Puts an object in the scope and hands it back.
    template <typename T>
    std::shared_ptr<T> add(std::shared_ptr<T> object)
    {
        forgetFinished();
        if (object)
            mObjects.push_back(object);
        return object;
    }
    /// Cancels every object in the scope and forgets them; the scope can be used again.
    void cancelAll();
    /// Number of objects in the scope that are neither finished nor cancelled.
    std::size_t size() const;

private:
    void forgetFinished();

    std::vector<std::weak_ptr<Animatable>> mObjects;
};

} // namespace animation
