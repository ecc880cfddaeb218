/*
 * Works through weak references, so a scope never keeps an object alive, and each method must lock
 * an entry and allow for it being gone.
 */
#include "platform/animation/CancellationScope.h"

#include <algorithm>

namespace animation {

void CancellationScope::cancelAll()
{
    // Swapped out first: a cancelled object's owner may add to this scope again.
    std::vector<std::weak_ptr<Animatable>> objects;
    objects.swap(mObjects);
    for (const auto& weak : objects)
        if (const auto object = weak.lock())
            object->cancel();
}

// Tests every entry because the vector's own size may include dead or finished ones, which stay
// until the next add.
std::size_t CancellationScope::size() const
{
    return static_cast<std::size_t>(std::count_if(mObjects.begin(), mObjects.end(), [](const auto& weak) {
        const auto object = weak.lock();
        return object && !object->isFinished() && !object->isCancelled();
    }));
}

void CancellationScope::forgetFinished()
{
    std::erase_if(mObjects, [](const auto& weak) {
        const auto object = weak.lock();
        return !object || object->isFinished() || object->isCancelled();
    });
}

} // namespace animation
