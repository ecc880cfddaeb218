/*
 * Spreads a task list over threads that claim indexes from one shared counter, then joins them and
 * rethrows the earliest stored error.
 */
#include "Parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace baker {

void runParallel(const std::vector<std::function<void()>>& tasks, int jobs)
{
    std::vector<std::exception_ptr> errors(tasks.size());
    std::atomic<size_t> next{0};
    auto worker = [&] {
        for (size_t i = next++; i < tasks.size(); i = next++) {
            try {
                tasks[i]();
            } catch (...) {
                // An index is claimed once, so workers write to separate slots without a lock; the
                // slots are read only after the joins.
                errors[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    int count = std::max(1, std::min<int>(jobs, static_cast<int>(tasks.size())));
    for (int i = 1; i < count; ++i)
        threads.emplace_back(worker);
    worker();
    for (auto& t : threads)
        t.join();
    for (auto& e : errors) {
        if (e)
            std::rethrow_exception(e);
    }
}

} // namespace baker
