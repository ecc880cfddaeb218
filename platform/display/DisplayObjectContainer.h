#pragma once

#include "platform/display/DisplayObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace display {

struct CachedQuad;

/// A display object with children, drawn in order (the last on top). Its bounds are the union
/// of its children's. It can clip its drawing to a rectangle of its own space (nested clips
/// intersect) and can be flattened: its drawing is cached as one batch and replayed until it is
/// unflattened, so changes inside show only after the next flatten.
///
/// The public child operations are virtual so a subclass can refuse them (a scroll container
/// throws from them). Internal removals (`removeFromParent`, `dispose`, the stage) go through
/// the protected `insertChild` / `detachChildAt`, never through the overrides.
class DisplayObjectContainer : public DisplayObject {
public:
    /// Thrown for an index outside the children.
    static inline const std::string INDEX_OUT_OF_RANGE = "Invalid child index";
    /// Thrown for an object that is not a child of this container.
    static inline const std::string NOT_A_CHILD = "The supplied DisplayObject must be a child of the caller.";
    /// Thrown when an object would become its own ancestor.
    static inline const std::string CHILD_IS_ANCESTOR =
        "An object cannot be added as a child to itself or one of its children.";

    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    /// Adds a child on top (moving it from its old parent, or to the top when already here).
    virtual void addChild(const DisplayObjectPtr& child);
    /// Adds a child at an index 0..numChildren. Throws std::out_of_range (INDEX_OUT_OF_RANGE).
    virtual void addChildAt(const DisplayObjectPtr& child, int index);
    /// Removes a child (nothing when it is not a child); `dispose` also disposes it.
    virtual void removeChild(const DisplayObjectPtr& child, bool dispose = false);
    /// Removes the child at an index and returns it. Throws std::out_of_range.
    virtual DisplayObjectPtr removeChildAt(int index, bool dispose = false);
    /// Removes the children from `beginIndex` to `endIndex` inclusive (-1: the last), first first.
    void removeChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);

    /// The child at an index. Throws std::out_of_range.
    DisplayObjectPtr getChildAt(int index) const;
    /// The first child with this name, or null.
    DisplayObjectPtr getChildByName(const std::string& name) const;
    /// The index of a child, or -1.
    int getChildIndex(const DisplayObject* child) const;
    /// Moves a child to an index. Throws std::invalid_argument (NOT_A_CHILD) or std::out_of_range.
    void setChildIndex(const DisplayObject* child, int index);
    /// Swaps two children. Throws std::invalid_argument (NOT_A_CHILD).
    void swapChildren(const DisplayObject* child1, const DisplayObject* child2);
    /// Swaps the children at two indices. Throws std::out_of_range.
    void swapChildrenAt(int index1, int index2);
    /// Number of children.
    int numChildren() const { return static_cast<int>(mChildren.size()); }
    /// Whether `object` is this container or lies anywhere inside it.
    bool contains(const DisplayObject* object) const;
    /// The children, bottom first.
    const std::vector<DisplayObjectPtr>& children() const { return mChildren; }

    /// The clipping rectangle in its own space, if any.
    const std::optional<Rectangle>& clipRect() const { return mClipRect; }
    /// Clips drawing and hit testing to a rectangle of its own space (nullopt: no clip).
    void setClipRect(std::optional<Rectangle> rect)
    {
        if (rect != mClipRect)
            ChangeMark::raise();
        mClipRect = rect;
    }

    /// Caches its drawing as one batch; later changes inside show after the next `flatten`.
    void flatten();
    /// Drops the cache; it is drawn live again.
    void unflatten();
    /// Whether it is flattened.
    bool isFlattened() const { return mFlattened; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(Point local) override;
    /// Disposes every child, then itself.
    void dispose() override;
    void render(Renderer& renderer, const Matrix& transform, float alpha) override;
    DisplayObjectContainer* asContainer() override { return this; }

    /// Sends the event to this container and everything inside it that listens for its type
    /// (it does not bubble); the set of receivers is fixed before the first is called.
    void broadcastEvent(Event& event);

protected:
    /// Adds a child at an index without any override; what the public operations do.
    void insertChild(const DisplayObjectPtr& child, int index);
    /// Removes the child at an index without any override; what the public operations do.
    DisplayObjectPtr detachChildAt(int index, bool dispose);

private:
    friend class DisplayObject;
    friend class Renderer;
    void collectListeners(const std::string& type, std::vector<DisplayObjectPtr>& out);
    void collectFrameListeners(std::vector<DisplayObjectPtr>& out);

    std::vector<DisplayObjectPtr> mChildren;
    std::optional<Rectangle> mClipRect;
    bool mFlattened = false;
    // The cached drawing of a flattened container, in its own space; empty until first drawn.
    std::shared_ptr<std::vector<CachedQuad>> mCache;
};

} // namespace display
