#pragma once

#include "platform/runtime/Trace.h"

#include <algorithm>
#include <string>
#include <vector>

/// Collects the debug trace while it lives.
class TraceCapture {
public:
    TraceCapture()
    {
        lines().clear();
        runtime::Trace::setSink(&record);
    }
    ~TraceCapture() { runtime::Trace::setSink(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    /// Every line traced so far.
    static std::vector<std::string>& lines()
    {
        static std::vector<std::string> captured;
        return captured;
    }
    /// How many times exactly this line was traced.
    static long count(const std::string& line) { return std::count(lines().begin(), lines().end(), line); }

private:
    static void record(const std::string& line) { lines().push_back(line); }
};
