/*
 * Moves a list of shared objects forward in time. Adding appends to mObjects and removing only
 * empties a slot, so positions stay put while advanceTime walks the list by index; the empty slots
 * are erased once that walk is over. Look-ups therefore have to pass over null entries, and size
 * counts live objects rather than slots.
 */
#include "platform/animation/Juggler.h"

#include <algorithm>

namespace animation {

Juggler::~Juggler() = default;

void Juggler::add(AnimatablePtr object)
{
    // A clock holding itself would call its own advanceTime without end.
    if (!object || object.get() == this)
        return;
    for (const AnimatablePtr& existing : mObjects)
        if (existing == object)
            return;
    mObjects.push_back(std::move(object));
}

bool Juggler::remove(const Animatable* object)
{
    for (AnimatablePtr& existing : mObjects) {
        if (existing && existing.get() == object) {
            // Emptied, not erased: an advance may be walking the list right now.
            existing.reset();
            return true;
        }
    }
    return false;
}

bool Juggler::contains(const Animatable* object) const
{
    return std::any_of(mObjects.begin(), mObjects.end(), [object](const AnimatablePtr& existing) {
        return existing && existing.get() == object && !existing->isCancelled();
    });
}

void Juggler::removeTweens(const std::shared_ptr<const void>& target)
{
    if (!target)
        return;
    for (AnimatablePtr& existing : mObjects) {
        // The cast gives null for an emptied slot as well as for an object that is not a tween, so
        // one test covers both.
        const auto* tween = dynamic_cast<const Tween*>(existing.get());
        if (tween && tween->hasTarget(target))
            existing.reset();
    }
}

bool Juggler::containsTweens(const std::shared_ptr<const void>& target) const
{
    return std::any_of(mObjects.begin(), mObjects.end(), [&target](const AnimatablePtr& existing) {
        // Stricter than contains: a tween that has ended, or whose target has been destroyed, no
        // longer counts even while its slot is still filled.
        const auto* tween = dynamic_cast<const Tween*>(existing.get());
        return tween && !tween->isFinished() && tween->hasTarget(target);
    });
}

void Juggler::purge()
{
    for (AnimatablePtr& existing : mObjects)
        existing.reset();
}

std::size_t Juggler::size() const
{
    return static_cast<std::size_t>(std::count_if(mObjects.begin(), mObjects.end(), [](const AnimatablePtr& existing) {
        return existing && !existing->isCancelled();
    }));
}

std::shared_ptr<DelayedCall> Juggler::delayCall(std::function<void()> function, double delay)
{
    auto call = std::make_shared<DelayedCall>(std::move(function), delay);
    add(call);
    return call;
}

std::shared_ptr<Tween> Juggler::tween(std::shared_ptr<const void> target, double duration, const std::string& easing)
{
    auto tween = std::make_shared<Tween>(std::move(target), duration, easing);
    add(tween);
    return tween;
}

void Juggler::advanceTime(double seconds)
{
    if (isCancelled())
        return;
    mElapsed += seconds;
    // Objects added while this runs sit beyond `count` and first move at the next advance.
    const std::size_t count = mObjects.size();
    // Walks by index because a callback's add may reallocate the vector. The size is read again
    // each time, since a nested advance of this clock can shrink the list.
    for (std::size_t i = 0; i < count && i < mObjects.size(); ++i) {
        // Held here: a callback may remove the object (emptying its slot) while it runs.
        const AnimatablePtr object = mObjects[i];
        if (!object)
            continue;
        if (!object->isCancelled() && !object->isFinished())
            object->advanceTime(seconds);
        // Tested again after the advance, so an object that ends now leaves in the same pass. The
        // slot is compared first because a callback may have changed it.
        if ((object->isCancelled() || object->isFinished()) && i < mObjects.size() && mObjects[i] == object)
            mObjects[i].reset();
    }
    std::erase_if(mObjects, [](const AnimatablePtr& existing) { return !existing; });
}

} // namespace animation
