#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace runtime {

/// Id returned by every listener registration; 0 is never a valid id.
using ListenerId = std::uint64_t;

/// Hands out listener ids that are unique across every list of the process, so one
/// `removeListener(id)` can find a listener whatever it listens to.
ListenerId nextListenerId();

/// Listeners of one notification, called in registration order. Dispatch works on a snapshot:
/// a listener may add or remove listeners (itself included) while it runs; a listener removed
/// during a dispatch is not called afterwards in that dispatch.
template <typename... Args>
class ListenerList {
public:
    using Function = std::function<void(Args...)>;

    /// Appends a listener and returns its id.
    ListenerId add(Function function)
    {
        const ListenerId id = nextListenerId();
        mEntries.push_back({id, std::make_shared<Function>(std::move(function))});
        return id;
    }

    /// Removes the listener with this id; returns whether it was here.
    bool remove(ListenerId id)
    {
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it) {
            if (it->id == id) {
                mEntries.erase(it);
                return true;
            }
        }
        return false;
    }

    /// Calls every listener in order. `keepGoing` (optional) is asked before each listener
    /// and stops the dispatch when it answers false (stopImmediatePropagation).
    template <typename... CallArgs>
    void dispatch(const std::function<bool()>& keepGoing, CallArgs&&... args)
    {
        const std::vector<Entry> snapshot = mEntries;
        for (const Entry& entry : snapshot) {
            if (keepGoing && !keepGoing())
                return;
            if (!contains(entry.id))
                continue;
            (*entry.function)(args...);
        }
    }

    /// Calls every listener in order.
    template <typename... CallArgs>
    void operator()(CallArgs&&... args)
    {
        dispatch(std::function<bool()>(), std::forward<CallArgs>(args)...);
    }

    /// Number of listeners.
    std::size_t size() const { return mEntries.size(); }
    /// Whether there is no listener.
    bool empty() const { return mEntries.empty(); }
    /// Whether a listener with this id is registered.
    bool contains(ListenerId id) const
    {
        for (const Entry& entry : mEntries)
            if (entry.id == id)
                return true;
        return false;
    }
    /// Removes every listener.
    void clear() { mEntries.clear(); }

private:
    struct Entry {
        ListenerId id;
        // Shared so a listener that removes itself stays alive until its call has returned.
        std::shared_ptr<Function> function;
    };
    std::vector<Entry> mEntries;
};

} // namespace runtime
