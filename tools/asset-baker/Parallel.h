#pragma once

#include <functional>
#include <vector>

namespace baker {

/// Runs the tasks on up to `jobs` threads and waits for all of them. When tasks throw, the error
/// of the first one in list order is rethrown, so failures read the same on every run.
void runParallel(const std::vector<std::function<void()>>& tasks, int jobs);

} // namespace baker
