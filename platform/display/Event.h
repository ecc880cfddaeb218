#pragma once

#include <any>
#include <string>

namespace display {

class EventDispatcher;

/// A string-typed event. Dispatched on a target; a bubbling event then goes up through the
/// target's parents to the stage.
class Event {
public:
    /// Added to a container.
    static inline const std::string ADDED = "added";
    /// The object (or one of its parents) was added to the stage.
    static inline const std::string ADDED_TO_STAGE = "addedToStage";
    /// Removed from its container.
    static inline const std::string REMOVED = "removed";
    /// The object (or one of its parents) was removed from the stage.
    static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
    /// Once a frame, on every object on the stage; an `EnterFrameEvent`.
    static inline const std::string ENTER_FRAME = "enterFrame";
    /// A button was tapped.
    static inline const std::string TRIGGERED = "triggered";
    /// A value changed (a toggle's selection).
    static inline const std::string CHANGE = "change";
    /// Something finished (a particle effect, a tween announced as an event).
    static inline const std::string COMPLETE = "complete";

    /// An event of this type; `data` is anything the listeners expect.
    explicit Event(std::string type, bool bubbles = false, std::any data = {});
    virtual ~Event() = default;

    /// The event's type.
    const std::string& type() const { return mType; }
    /// Whether it travels up through the parents after the target.
    bool bubbles() const { return mBubbles; }
    /// The payload given at dispatch.
    const std::any& data() const { return mData; }
    /// The object the event was dispatched on.
    EventDispatcher* target() const { return mTarget; }
    /// The object whose listeners run now.
    EventDispatcher* currentTarget() const { return mCurrentTarget; }
    /// No further objects receive the event after the current one.
    void stopPropagation() { mStopsPropagation = true; }
    /// No further listeners receive the event, not even those of the current object.
    void stopImmediatePropagation() { mStopsPropagation = mStopsImmediatePropagation = true; }
    /// Whether `stopPropagation` was called.
    bool stopsPropagation() const { return mStopsPropagation; }
    /// Whether `stopImmediatePropagation` was called.
    bool stopsImmediatePropagation() const { return mStopsImmediatePropagation; }

private:
    friend class EventDispatcher;
    friend class TouchProcessor;

    std::string mType;
    bool mBubbles = false;
    std::any mData;
    EventDispatcher* mTarget = nullptr;
    EventDispatcher* mCurrentTarget = nullptr;
    bool mStopsPropagation = false;
    bool mStopsImmediatePropagation = false;
};

} // namespace display
