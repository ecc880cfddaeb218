#pragma once

#include <functional>
#include <vector>

namespace services {

/// Reports of the service clients wait here until the frame loop delivers them, so every report
/// arrives later than the call that caused it, on the main thread.
class ServiceQueue {
public:
    /// Queues a report.
    void post(std::function<void()> report) { mPending.push_back(std::move(report)); }
    /// Delivers every report queued so far (reports they post wait for the next pump).
    void pump()
    {
        std::vector<std::function<void()>> due;
        due.swap(mPending);
        for (auto& report : due)
            report();
    }
    /// Reports waiting.
    std::size_t size() const { return mPending.size(); }
    /// Drops every waiting report.
    void clear() { mPending.clear(); }

private:
    std::vector<std::function<void()>> mPending;
};

} // namespace services
