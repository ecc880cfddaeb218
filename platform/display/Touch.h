#pragma once

#include "platform/display/Point.h"
#include "platform/display/TouchPhase.h"

#include <cstdint>
#include <memory>

namespace display {

class DisplayObject;

/// One finger (or the mouse) on the stage, in stage units.
class Touch {
public:
    /// A touch with this id.
    explicit Touch(std::int64_t id) : mId(id) {}

    /// Stable for one finger from began to ended; the mouse is always 0.
    std::int64_t id() const { return mId; }
    /// The touch's phase in the event that carries it.
    TouchPhase phase() const { return mPhase; }
    /// Position on the stage.
    float globalX() const { return mGlobal.x; }
    /// Position on the stage.
    float globalY() const { return mGlobal.y; }
    /// Position on the stage before the last move.
    float previousGlobalX() const { return mPreviousGlobal.x; }
    /// Position on the stage before the last move.
    float previousGlobalY() const { return mPreviousGlobal.y; }
    /// Taps in quick succession at about the same place (1 for a single tap).
    int tapCount() const { return mTapCount; }
    /// Seconds on the stage's clock when the touch last changed.
    double timestamp() const { return mTimestamp; }
    /// The object the touch belongs to: the topmost touchable object under the finger when it
    /// began, kept until it ends (for hover, the object under the pointer).
    DisplayObject* target() const { return mTarget.get(); }
    /// The position in the coordinate space of `space` (the stage when null).
    Point getLocation(const DisplayObject* space = nullptr) const;
    /// The previous position in the coordinate space of `space` (the stage when null).
    Point getPreviousLocation(const DisplayObject* space = nullptr) const;
    /// Whether the touch's target is `object` or lies inside it.
    bool isTouching(const DisplayObject* object) const;

    // Written by the stage's touch handling.
    void setPhase(TouchPhase phase) { mPhase = phase; }
    void setPosition(Point global)
    {
        mPreviousGlobal = mGlobal;
        mGlobal = global;
    }
    void setTapCount(int count) { mTapCount = count; }
    void setTimestamp(double seconds) { mTimestamp = seconds; }
    void setTarget(std::shared_ptr<DisplayObject> target) { mTarget = std::move(target); }
    const std::shared_ptr<DisplayObject>& targetPtr() const { return mTarget; }

private:
    std::int64_t mId;
    TouchPhase mPhase = TouchPhase::Began;
    Point mGlobal;
    Point mPreviousGlobal;
    int mTapCount = 0;
    double mTimestamp = 0;
    // Held so the target lives while it is touched, even if its owner lets go of it.
    std::shared_ptr<DisplayObject> mTarget;
};

} // namespace display
