#pragma once

#include <string>

namespace runtime {

/// The debug trace: lines to SDL_Log when switched on (`--trace` or TALVORO_TRACE=1), nothing
/// otherwise. Never write secrets to it.
class Trace {
public:
    /// Switches the trace on or off for the whole process.
    static void setEnabled(bool enabled);
    /// Whether the trace is on.
    static bool enabled();
    /// Writes one line when the trace is on.
    static void line(const std::string& text);
    /// Receives every traced line as well (tests check what was traced); empty to stop.
    static void setSink(void (*sink)(const std::string&));
};

} // namespace runtime
