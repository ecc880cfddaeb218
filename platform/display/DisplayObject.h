#pragma once

#include "platform/display/BlendMode.h"
#include "platform/display/ChangeMark.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/GlowFilter.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"

#include <memory>
#include <optional>
#include <string>

namespace display {

class DisplayObjectContainer;
class Renderer;
class Stage;

/// The base of everything on the display list: a position, scale, rotation about a pivot,
/// alpha, visibility, touchability and a name. Held by std::shared_ptr; a container owns its
/// children and the parent link is a plain back pointer. `dispose()` releases GPU resources and
/// listeners; the destructor only frees memory.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override = default;

    /// Horizontal position in the parent's space.
    float x() const { return mX; }
    /// Sets the horizontal position.
    void setX(float value);
    /// Vertical position in the parent's space.
    float y() const { return mY; }
    /// Sets the vertical position.
    void setY(float value);
    /// Sets both coordinates.
    void setPosition(float x, float y);
    /// Horizontal scale factor.
    float scaleX() const { return mScaleX; }
    /// Sets the horizontal scale.
    void setScaleX(float value);
    /// Vertical scale factor.
    float scaleY() const { return mScaleY; }
    /// Sets the vertical scale.
    void setScaleY(float value);
    /// Sets both scales.
    void setScale(float value);
    /// Rotation about the pivot in radians, clockwise (y points down); kept in -π..π.
    float rotation() const { return mRotation; }
    /// Sets the rotation.
    void setRotation(float radians);
    /// The point of the object's own space that sits at (x, y) and that it turns and scales about.
    float pivotX() const { return mPivotX; }
    /// Sets the pivot's x.
    void setPivotX(float value);
    /// The pivot's y.
    float pivotY() const { return mPivotY; }
    /// Sets the pivot's y.
    void setPivotY(float value);
    /// Opacity 0..1, multiplied with the parents'.
    float alpha() const { return mAlpha; }
    /// Sets the opacity, held within 0..1.
    void setAlpha(float value);
    /// Whether it is drawn and can be hit.
    bool visible() const { return mVisible; }
    /// Shows or hides it.
    void setVisible(bool value) { ChangeMark::assign(mVisible, value); }
    /// Whether it (and its children) can be the target of touches.
    bool touchable() const { return mTouchable; }
    /// Lets it take touches or not.
    void setTouchable(bool value) { mTouchable = value; }
    /// A name for finding it (`getChildByName`).
    const std::string& name() const { return mName; }
    /// Sets the name.
    void setName(std::string value) { mName = std::move(value); }
    /// How it blends with what lies below.
    BlendMode blendMode() const { return mBlendMode; }
    /// Sets the blend mode.
    void setBlendMode(BlendMode mode) { ChangeMark::assign(mBlendMode, mode); }
    /// The glow around it, if any.
    const std::optional<GlowFilter>& filter() const { return mFilter; }
    /// Sets or (with nullopt) removes the glow.
    void setFilter(std::optional<GlowFilter> filter)
    {
        mFilter = filter;
        ChangeMark::raise();
    }

    /// Width of its bounds in the parent's space.
    float width() const;
    /// Scales it so its width in the parent's space becomes `value`.
    void setWidth(float value);
    /// Height of its bounds in the parent's space.
    float height() const;
    /// Scales it so its height in the parent's space becomes `value`.
    void setHeight(float value);

    /// The container it is in, or null.
    DisplayObjectContainer* parent() const { return mParent; }
    /// The stage it is on, or null when it is not on a stage.
    Stage* stage() const;
    /// The topmost ancestor that is not the stage (itself when it has no parent).
    DisplayObject* base();

    /// Its local transformation (position, scale, rotation, pivot) in the parent's space.
    Matrix transformationMatrix() const;
    /// The transformation from its space to that of `targetSpace` (the stage or the topmost
    /// ancestor when null).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    /// Its bounds in the space of `targetSpace` (its own space when it is itself; the stage
    /// when null).
    virtual Rectangle getBounds(const DisplayObject* targetSpace) const = 0;
    /// A point of its own space in stage coordinates.
    Point localToGlobal(Point local) const;
    /// A stage point in its own space.
    Point globalToLocal(Point global) const;
    /// The topmost object at a point of its own space: itself, one of its children, or null.
    /// Invisible or untouchable objects are never hit.
    virtual DisplayObject* hitTest(Point local);

    /// Takes it out of its parent; `dispose` also disposes it. Never goes through a container's
    /// overridable child operations.
    void removeFromParent(bool dispose = false);
    /// Releases listeners and GPU resources. It may still be drawn afterwards, as empty.
    virtual void dispose();
    /// Whether `dispose` has run.
    bool isDisposed() const { return mDisposed; }

    /// Draws it: `transform` maps its space to the screen, `alpha` is the product of the
    /// parents' alphas and its own. Called by the renderer for visible objects only.
    virtual void render(Renderer& renderer, const Matrix& transform, float alpha) = 0;

    /// This object as a container, or null.
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    /// "enterFrame" listeners of this object and of everything inside it.
    int frameListenersHere() const { return mFrameListeners + mFrameListenersInside; }

protected:
    /// Moves the object without raising the change mark: for subclasses that raise it
    /// themselves once a move is worth a redraw.
    void setPositionUnmarked(float x, float y)
    {
        mX = x;
        mY = y;
        mMatrixKnown = false;
    }
    EventDispatcher* bubbleParent() const override;
    std::shared_ptr<const void> keepAlive() const override;
    void listenerCountChanged(const std::string& type, int delta) override;

private:
    friend class DisplayObjectContainer;
    void setParent(DisplayObjectContainer* parent) { mParent = parent; }
    /// Sets one of the fields the local transformation is made of.
    void moveTo(float& field, float value)
    {
        ChangeMark::assign(field, value);
        mMatrixKnown = false;
    }

    float mX = 0;
    float mY = 0;
    float mScaleX = 1;
    float mScaleY = 1;
    float mRotation = 0;
    float mPivotX = 0;
    float mPivotY = 0;
    // The local transformation of the fields above, once worked out.
    mutable Matrix mMatrix;
    mutable bool mMatrixKnown = false;
    float mAlpha = 1;
    bool mVisible = true;
    bool mTouchable = true;
    bool mDisposed = false;
    BlendMode mBlendMode = BlendMode::Auto;
    std::optional<GlowFilter> mFilter;
    std::string mName;
    DisplayObjectContainer* mParent = nullptr;
    // The frame broadcast skips every branch without "enterFrame" listeners: the object's own
    // and those of everything inside it, kept up to date as listeners and children come and go.
    int mFrameListeners = 0;
    int mFrameListenersInside = 0;
    void addFrameListenersInside(int delta);
};

/// Shared handle of a display object.
using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

} // namespace display
