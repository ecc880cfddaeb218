/*
 * Keeps an ordered list of children, draws and hit-tests them, and carries events down the tree.
 * The public methods that add or remove children end in insertChild and detachChildAt, which keep
 * the child list, the parent link and the counts of frame listeners in step and send the added and
 * removed events. Those events run listeners that may alter the same tree, so both methods look at
 * the state again after code that may run them. Changes to the list raise the change mark, while a
 * flattened container replays its recorded drawing until the cache is dropped.
 */
#include "platform/display/DisplayObjectContainer.h"

#include "platform/display/CachedQuad.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace display {
namespace {

// Sends a stage event to an object and, for a container, to everything inside it.
void broadcastTo(DisplayObject& object, const std::string& type)
{
    // One Event object serves the whole subtree of a container; a leaf is sent an event only when
    // it listens.
    if (auto* container = object.asContainer()) {
        Event event(type);
        container->broadcastEvent(event);
    } else if (object.hasEventListener(type)) {
        object.dispatchEventWith(type);
    }
}

} // namespace

DisplayObjectContainer::~DisplayObjectContainer()
{
    // A child kept alive elsewhere must not point at a parent that is gone.
    for (const DisplayObjectPtr& child : mChildren)
        if (child)
            child->setParent(nullptr);
}

void DisplayObjectContainer::addChild(const DisplayObjectPtr& child) { insertChild(child, numChildren()); }

void DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) { insertChild(child, index); }

void DisplayObjectContainer::removeChild(const DisplayObjectPtr& child, bool dispose)
{
    // A null or foreign child gives -1 and is left alone without an exception.
    const int index = getChildIndex(child.get());
    if (index >= 0)
        detachChildAt(index, dispose);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index, bool dispose)
{
    return detachChildAt(index, dispose);
}

void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex, bool dispose)
{
    // Both -1 and an end past the last child mean the last child; in an empty container the end
    // becomes -1 and the loop does not run.
    if (endIndex < 0 || endIndex >= numChildren())
        endIndex = numChildren() - 1;
    // Each removal shifts the rest down, so the same index is removed again: 1 to 3 detaches index
    // 1 three times. The second test ends the loop when listeners have emptied that place
    // meanwhile.
    for (int i = beginIndex; i <= endIndex && beginIndex < numChildren(); ++i)
        detachChildAt(beginIndex, dispose);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const
{
    if (index < 0 || index >= numChildren())
        throw std::out_of_range(INDEX_OUT_OF_RANGE);
    return mChildren[static_cast<std::size_t>(index)];
}

DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const
{
    for (const DisplayObjectPtr& child : mChildren)
        if (child->name() == name)
            return child;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const
{
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i].get() == child)
            return static_cast<int>(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index)
{
    const int old = getChildIndex(child);
    if (old < 0)
        throw std::invalid_argument(NOT_A_CHILD);
    // Checked before the list is touched, so a bad index leaves the order as it was.
    if (index < 0 || index >= numChildren())
        throw std::out_of_range(INDEX_OUT_OF_RANGE);
    // The index counts places after the child is taken out: in A, B, C, moving A to 2 leaves B, C
    // and then gives B, C, A.
    DisplayObjectPtr held = mChildren[static_cast<std::size_t>(old)];
    mChildren.erase(mChildren.begin() + old);
    mChildren.insert(mChildren.begin() + index, std::move(held));
    if (old != index)
        ChangeMark::raise();
}

void DisplayObjectContainer::swapChildren(const DisplayObject* child1, const DisplayObject* child2)
{
    const int index1 = getChildIndex(child1);
    const int index2 = getChildIndex(child2);
    if (index1 < 0 || index2 < 0)
        throw std::invalid_argument(NOT_A_CHILD);
    swapChildrenAt(index1, index2);
}

void DisplayObjectContainer::swapChildrenAt(int index1, int index2)
{
    if (index1 < 0 || index2 < 0 || index1 >= numChildren() || index2 >= numChildren())
        throw std::out_of_range(INDEX_OUT_OF_RANGE);
    std::swap(mChildren[static_cast<std::size_t>(index1)], mChildren[static_cast<std::size_t>(index2)]);
    if (index1 != index2)
        ChangeMark::raise();
}

bool DisplayObjectContainer::contains(const DisplayObject* object) const
{
    // Walks up the parent links from the object itself, so a container contains itself and null is
    // contained nowhere.
    for (const DisplayObject* node = object; node; node = node->parent())
        if (node == this)
            return true;
    return false;
}

void DisplayObjectContainer::flatten()
{
    mFlattened = true;
    // Dropping the old recording makes the next render record again, so calling this on an already
    // flattened container refreshes it.
    mCache.reset();
    ChangeMark::raise();
}

void DisplayObjectContainer::unflatten()
{
    mFlattened = false;
    mCache.reset();
    ChangeMark::raise();
}

void DisplayObjectContainer::insertChild(const DisplayObjectPtr& child, int index)
{
    if (!child)
        return;
    if (index < 0 || index > numChildren())
        throw std::out_of_range(INDEX_OUT_OF_RANGE);
    // Walking up from this container also catches adding it to itself. Without the test the parent
    // links could form a ring and walks up them would not end.
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
        asContainer && asContainer->contains(this))
        throw std::invalid_argument(CHILD_IS_ANCESTOR);
    // A child already here is only reordered, with no events. With 3 children, addChild passes
    // index 3, which is held to 2, the top place.
    if (child->parent() == this) {
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return;
    }
    const DisplayObjectPtr held = child; // the old parent may hold the last reference
    if (child->parent())
        child->removeFromParent(false);
    index = std::min(index, numChildren()); // the old parent's listeners may have changed us
    mChildren.insert(mChildren.begin() + index, held);
    held->setParent(this);
    // A child with 2 frame listeners of its own and 3 inside it adds 5 here; without this the
    // frame broadcast would skip the branch.
    if (const int listeners = held->frameListenersHere())
        addFrameListenersInside(listeners);
    ChangeMark::raise();
    // Sent once the parent link is set, so the event can bubble through this container.
    held->dispatchEventWith(Event::ADDED, true);
    // A listener of the added event may have taken the child out again, so its parent is checked
    // before the stage event goes out.
    if (stage() && held->parent() == this)
        broadcastTo(*held, Event::ADDED_TO_STAGE);
}

DisplayObjectPtr DisplayObjectContainer::detachChildAt(int index, bool dispose)
{
    if (index < 0 || index >= numChildren())
        throw std::out_of_range(INDEX_OUT_OF_RANGE);
    // This handle keeps the child alive through the listeners and the erase, and is what the
    // caller gets back.
    DisplayObjectPtr child = mChildren[static_cast<std::size_t>(index)];
    // Both removal events go out while the child is still attached, so the first can bubble up
    // through its old parents.
    child->dispatchEventWith(Event::REMOVED, true);
    if (stage())
        broadcastTo(*child, Event::REMOVED_FROM_STAGE);
    // Listeners may have moved or removed the child meanwhile.
    const int now = getChildIndex(child.get());
    if (now >= 0) {
        mChildren.erase(mChildren.begin() + now);
        child->setParent(nullptr);
        if (const int listeners = child->frameListenersHere())
            addFrameListenersInside(-listeners);
        ChangeMark::raise();
    }
    if (dispose)
        child->dispose();
    return child;
}

Rectangle DisplayObjectContainer::getBounds(const DisplayObject* targetSpace) const
{
    // Starting with no rectangle, not an empty one at 0, 0, keeps the origin out of the union when
    // the children lie elsewhere.
    std::optional<Rectangle> local;
    for (const DisplayObjectPtr& child : mChildren) {
        const Rectangle bounds = child->getBounds(this);
        local = local ? local->united(bounds) : bounds;
    }
    if (mClipRect)
        local = local ? local->intersection(*mClipRect) : Rectangle{mClipRect->x, mClipRect->y, 0, 0};
    const Matrix toTarget = getTransformationMatrix(targetSpace);
    if (!local) {
        // Without children or a clip the bounds are a point, this container's origin in the target
        // space, with zero size.
        const Point origin = toTarget.transform({0, 0});
        return {origin.x, origin.y, 0, 0};
    }
    return toTarget.transformBounds(*local);
}

DisplayObject* DisplayObjectContainer::hitTest(Point local)
{
    if (!visible() || !touchable())
        return nullptr;
    if (mClipRect && !mClipRect->contains(local))
        return nullptr;
    // Goes from the last child down because the last is drawn on top. The container itself is
    // never the result, only something inside it.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject& child = *mChildren[static_cast<std::size_t>(i)];
        // Takes the point from this container's space into the child's: for an unscaled, unrotated
        // child at x 100 with pivot 0, x 130 becomes 30.
        const Point childLocal = child.transformationMatrix().inverted().transform(local);
        if (DisplayObject* hit = child.hitTest(childLocal))
            return hit;
    }
    return nullptr;
}

void DisplayObjectContainer::dispose()
{
    // The copy keeps the loop valid and the children alive if disposing one changes the list.
    const std::vector<DisplayObjectPtr> children = mChildren;
    for (const DisplayObjectPtr& child : children)
        child->dispose();
    mCache.reset();
    DisplayObject::dispose();
}

void DisplayObjectContainer::render(Renderer& renderer, const Matrix& transform, float alpha)
{
    if (mClipRect)
        renderer.pushClip(*mClipRect, transform);
    if (mFlattened) {
        if (!mCache) {
            // Recorded once in this container's own space at full opacity, then replayed.
            mCache = std::make_shared<std::vector<CachedQuad>>();
            renderer.beginCapture(*mCache, transform);
            // Recorded at alpha 1 because replay applies the current alpha; a fade therefore needs
            // no new recording.
            for (std::size_t i = 0; i < mChildren.size(); ++i)
                renderer.renderObject(*mChildren[i], transform, 1.0f);
            renderer.endCapture();
        }
        renderer.replay(*mCache, transform, alpha);
    } else {
        // By index: drawing never changes the tree, but a child's render may touch itself.
        for (std::size_t i = 0; i < mChildren.size(); ++i)
            renderer.renderObject(*mChildren[i], transform, alpha);
    }
    if (mClipRect)
        renderer.popClip();
}

void DisplayObjectContainer::broadcastEvent(Event& event)
{
    // Holding shared handles keeps each receiver alive even if an earlier listener removes it from
    // the tree.
    std::vector<DisplayObjectPtr> receivers;
    if (event.type() == Event::ENTER_FRAME)
        collectFrameListeners(receivers);
    else
        collectListeners(event.type(), receivers);
    // The container itself may not be held by a shared_ptr (a stage on the stack).
    const bool self = hasEventListener(event.type());
    if (self)
        dispatchEvent(event);
    for (const DisplayObjectPtr& receiver : receivers)
        receiver->dispatchEvent(event);
}

void DisplayObjectContainer::collectListeners(const std::string& type, std::vector<DisplayObjectPtr>& out)
{
    for (const DisplayObjectPtr& child : mChildren) {
        // A parent is put in before its descendants, so it receives the event first.
        if (child->hasEventListener(type))
            out.push_back(child);
        if (auto* container = child->asContainer())
            container->collectListeners(type, out);
    }
}

void DisplayObjectContainer::collectFrameListeners(std::vector<DisplayObjectPtr>& out)
{
    for (const DisplayObjectPtr& child : mChildren) {
        if (child->mFrameListeners > 0)
            out.push_back(child);
        // A count of zero rules out the whole branch, so the walk visits only paths that lead to a
        // listener.
        if (child->mFrameListenersInside > 0)
            if (auto* container = child->asContainer())
                container->collectFrameListeners(out);
    }
}

} // namespace display
