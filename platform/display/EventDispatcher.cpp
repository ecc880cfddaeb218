/*
 * Keeps listeners in one list, in the order they were added, and runs those whose type matches an
 * event. Dispatching resets the event's target and stop flags, fixes the chain of objects through
 * bubbleParent and hands the event to invokeListeners on one object after another. Adding and
 * removing tell the virtual listenerCountChanged only after the list has changed, so an override
 * sees the new state.
 */
#include "platform/display/EventDispatcher.h"

#include <algorithm>

namespace display {
namespace {

ListenerId nextId()
{
    // One counter serves all dispatchers, so an id from one object finds nothing in another. The
    // first id is 1, which keeps 0 free.
    static ListenerId last = 0;
    return ++last;
}

} // namespace

ListenerId EventDispatcher::addEventListener(const std::string& type, Listener listener)
{
    const ListenerId id = nextId();
    mListeners.push_back({id, type, std::make_shared<Listener>(std::move(listener))});
    listenerCountChanged(type, 1);
    return id;
}

bool EventDispatcher::removeEventListener(ListenerId id)
{
    const auto it = std::find_if(mListeners.begin(), mListeners.end(), [id](const Entry& e) { return e.id == id; });
    if (it == mListeners.end())
        return false;
    // Moved out before the erase, because the entry dies there and the notification still needs
    // the string.
    const std::string type = std::move(it->type);
    mListeners.erase(it);
    listenerCountChanged(type, -1);
    return true;
}

void EventDispatcher::removeEventListeners(const std::string& type)
{
    // Types are reported only after the erase: an override of listenerCountChanged may touch the
    // list, which must not happen while erase_if walks it.
    std::vector<std::string> removed;
    std::erase_if(mListeners, [&](const Entry& e) {
        const bool match = type.empty() || e.type == type;
        if (match)
            removed.push_back(e.type);
        return match;
    });
    for (const std::string& gone : removed)
        listenerCountChanged(gone, -1);
}

bool EventDispatcher::hasEventListener(const std::string& type) const
{
    return std::any_of(mListeners.begin(), mListeners.end(), [&type](const Entry& e) { return e.type == type; });
}

bool EventDispatcher::invokeListeners(Event& event)
{
    if (mListeners.empty())
        return true;
    // Most objects have one listener of a type (every frame's "enterFrame" among them): it is
    // held on its own, without a snapshot of the list.
    const Entry* only = nullptr;
    int matching = 0;
    for (const Entry& entry : mListeners)
        if (entry.type == event.type()) {
            only = &entry;
            ++matching;
        }
    event.mCurrentTarget = this;
    if (matching == 0)
        return true;
    if (matching == 1) {
        // This copy keeps the function alive when the listener removes itself; `only` may dangle
        // as soon as the call changes the list.
        const std::shared_ptr<Listener> listener = only->listener;
        (*listener)(event);
        return !event.stopsImmediatePropagation();
    }
    // A listener added during the dispatch is not in this copy, so it first hears the next event.
    std::vector<Entry> snapshot;
    for (const Entry& entry : mListeners)
        if (entry.type == event.type())
            snapshot.push_back(entry);
    for (const Entry& entry : snapshot) {
        // A listener removed by an earlier one in this dispatch is not called.
        const bool stillThere =
            std::any_of(mListeners.begin(), mListeners.end(), [&entry](const Entry& e) { return e.id == entry.id; });
        if (!stillThere)
            continue;
        (*entry.listener)(event);
        // Ordinary stopping is not looked at here: the object's remaining listeners still run, and
        // dispatchEvent then ends the chain.
        if (event.stopsImmediatePropagation())
            return false;
    }
    return true;
}

void EventDispatcher::dispatchEvent(Event& event)
{
    event.mTarget = this;
    // Cleared so that an event object stopped in an earlier dispatch can be dispatched again.
    event.mStopsPropagation = false;
    event.mStopsImmediatePropagation = false;
    if (!event.bubbles()) {
        const auto alive = keepAlive();
        invokeListeners(event);
        return;
    }
    // The chain is fixed now; each member is kept alive until the event has passed it.
    std::vector<EventDispatcher*> chain;
    std::vector<std::shared_ptr<const void>> holds;
    for (EventDispatcher* node = this; node != nullptr; node = node->bubbleParent()) {
        chain.push_back(node);
        holds.push_back(node->keepAlive());
    }
    for (EventDispatcher* node : chain) {
        if (!node->invokeListeners(event) || event.stopsPropagation())
            break;
    }
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data)
{
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

} // namespace display
