#pragma once

#include "platform/display/Event.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace display {

/// Id of a registered listener; 0 is never a valid id.
using ListenerId = std::uint64_t;

/// Keeps listeners by event type and calls them. Dispatch works on a snapshot of the listeners:
/// a listener may add or remove listeners (itself included), remove or dispose objects while it
/// runs; a listener removed during a dispatch is not called afterwards in that dispatch.
class EventDispatcher {
public:
    /// A listener; it may read and stop the event.
    using Listener = std::function<void(Event&)>;

    EventDispatcher() = default;
    virtual ~EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    /// Registers a listener for one event type; returns its id.
    ListenerId addEventListener(const std::string& type, Listener listener);
    /// Removes the listener with this id; false when it is not registered here.
    bool removeEventListener(ListenerId id);
    /// Removes every listener of a type, or every listener when `type` is empty.
    void removeEventListeners(const std::string& type = {});
    /// Whether a listener for this type is registered here.
    bool hasEventListener(const std::string& type) const;

    /// Dispatches the event on this object; a bubbling event then reaches every parent up to
    /// the stage (the chain is fixed when dispatch starts).
    void dispatchEvent(Event& event);
    /// Makes an `Event` and dispatches it.
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});

protected:
    /// The next object up a bubbling chain (a display object's parent); none by default.
    virtual EventDispatcher* bubbleParent() const { return nullptr; }
    /// Runs this object's listeners of the event's type, with this object as current target.
    /// Returns false when the event was stopped immediately.
    bool invokeListeners(Event& event);
    /// Keeps this object alive while an event travels through it (display objects return
    /// themselves; a plain dispatcher returns nothing).
    virtual std::shared_ptr<const void> keepAlive() const { return {}; }
    /// Told after listeners of `type` were added (`delta` > 0) or removed (`delta` < 0).
    virtual void listenerCountChanged(const std::string& type, int delta)
    {
        (void)type;
        (void)delta;
    }
    /// Sets the event's target (for dispatchers that deliver one event to several chains).
    static void setTarget(Event& event, EventDispatcher* target) { event.mTarget = target; }

private:
    // Delivers one touch event along several chains, each object once.
    friend class TouchProcessor;

    struct Entry {
        ListenerId id;
        std::string type;
        // Shared so a listener that removes itself stays alive until its call has returned.
        std::shared_ptr<Listener> listener;
    };
    std::vector<Entry> mListeners;
};

} // namespace display
