/*
 * Holds an object's place in the display tree and converts between coordinate spaces. The setters
 * change position, scale, rotation and pivot; transformationMatrix composes them into the step to
 * the parent, and getTransformationMatrix chains those steps up the tree. Point conversion rests
 * on that chain. Changes in the number of frame listeners are passed up through the ancestors, so
 * a node has a total for those below it without a search.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace display {

void DisplayObject::setX(float value) { moveTo(mX, value); }
void DisplayObject::setY(float value) { moveTo(mY, value); }

void DisplayObject::setPosition(float x, float y)
{
    moveTo(mX, x);
    moveTo(mY, y);
}

void DisplayObject::setScaleX(float value) { moveTo(mScaleX, value); }
void DisplayObject::setScaleY(float value) { moveTo(mScaleY, value); }

void DisplayObject::setScale(float value)
{
    moveTo(mScaleX, value);
    moveTo(mScaleY, value);
}

void DisplayObject::setRotation(float radians)
{
    constexpr float pi = std::numbers::pi_v<float>;
    // Whole turns bring the angle into -pi to pi, so 4 becomes about -2.28; both ends are kept as
    // they are.
    while (radians < -pi)
        radians += 2 * pi;
    while (radians > pi)
        radians -= 2 * pi;
    moveTo(mRotation, radians);
}

void DisplayObject::setPivotX(float value) { moveTo(mPivotX, value); }
void DisplayObject::setPivotY(float value) { moveTo(mPivotY, value); }
void DisplayObject::setAlpha(float value) { ChangeMark::assign(mAlpha, std::clamp(value, 0.0f, 1.0f)); }

// Measured in the parent's space, unlike in setWidth, which starts from the object's own space.
float DisplayObject::width() const { return getBounds(mParent).width; }
float DisplayObject::height() const { return getBounds(mParent).height; }

void DisplayObject::setWidth(float value)
{
    // Scale from the unscaled width, so a width of 0 can be set and undone; a mirrored object
    // stays mirrored.
    const float actual = getBounds(this).width;
    // An own width of 50 with mScaleX at -2, set to 200, gives 200 / 50 = 4 and keeps the sign:
    // -4. With no width there is nothing to scale, and the scale stays.
    if (actual != 0)
        setScaleX(value / actual * (mScaleX < 0 ? -1.0f : 1.0f));
}

void DisplayObject::setHeight(float value)
{
    const float actual = getBounds(this).height;
    if (actual != 0)
        setScaleY(value / actual * (mScaleY < 0 ? -1.0f : 1.0f));
}

Stage* DisplayObject::stage() const
{
    const DisplayObject* node = this;
    while (node->mParent)
        node = node->mParent;
    // Null when the top of the tree is not a Stage.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(node));
}

DisplayObject* DisplayObject::base()
{
    DisplayObject* node = this;
    // Stops just below the stage; in a tree without one it ends at the top object.
    while (node->mParent && !dynamic_cast<Stage*>(node->mParent))
        node = node->mParent;
    return node;
}

Matrix DisplayObject::transformationMatrix() const
{
    // Worked out again only after a move: most objects stand still while they are drawn.
    if (!mMatrixKnown) {
        mMatrix = Matrix::compose(mX, mY, mScaleX, mScaleY, mRotation, mPivotX, mPivotY);
        mMatrixKnown = true;
    }
    return mMatrix;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const
{
    if (targetSpace == this)
        return {};
    // Up to the top (or the stage), then down into the target space when it is not an ancestor.
    Matrix toTop;
    const DisplayObject* node = this;
    while (node && node != targetSpace) {
        // With no target the walk ends before the stage's own matrix is applied, so the result is
        // in stage coordinates. Without a stage, the top object's matrix is still included.
        if (dynamic_cast<const Stage*>(node) && targetSpace == nullptr)
            break;
        toTop = toTop.then(node->transformationMatrix());
        node = node->mParent;
    }
    if (node == targetSpace || targetSpace == nullptr)
        return toTop;
    // `targetSpace` is not an ancestor: go through the common top.
    const Matrix targetToTop = targetSpace->getTransformationMatrix(nullptr);
    return toTop.then(targetToTop.inverted());
}

Point DisplayObject::localToGlobal(Point local) const { return getTransformationMatrix(nullptr).transform(local); }

Point DisplayObject::globalToLocal(Point global) const
{
    return getTransformationMatrix(nullptr).inverted().transform(global);
}

DisplayObject* DisplayObject::hitTest(Point local)
{
    if (!mVisible || !mTouchable)
        return nullptr;
    // The point must already be in this object's own space, the one its bounds are asked for in.
    return getBounds(this).contains(local) ? this : nullptr;
}

void DisplayObject::removeFromParent(bool dispose)
{
    if (mParent) {
        const int index = mParent->getChildIndex(this);
        if (index >= 0) {
            // The dispose flag goes along to the parent, so the code below serves just an object
            // that has no parent or is not found in it.
            mParent->detachChildAt(index, dispose);
            return;
        }
    }
    if (dispose)
        this->dispose();
}

void DisplayObject::dispose()
{
    mDisposed = true;
    removeEventListeners();
}

EventDispatcher* DisplayObject::bubbleParent() const { return mParent; }

void DisplayObject::listenerCountChanged(const std::string& type, int delta)
{
    if (type != Event::ENTER_FRAME)
        return;
    // Own listeners are counted apart from those inside: the walk starts at the parent, so one
    // added here raises mFrameListenersInside on each ancestor but not on this object.
    mFrameListeners += delta;
    if (mParent)
        mParent->addFrameListenersInside(delta);
}

void DisplayObject::addFrameListenersInside(int delta)
{
    for (DisplayObject* node = this; node; node = node->mParent)
        node->mFrameListenersInside += delta;
}

// Gives null, where shared_from_this would throw, when no shared_ptr owns the object.
std::shared_ptr<const void> DisplayObject::keepAlive() const { return weak_from_this().lock(); }

} // namespace display
