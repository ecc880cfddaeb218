#pragma once

#include "platform/runtime/Application.h"

#include <functional>

namespace runtime {

/// Runs the application from a command line: reads the options (`--help` prints them), loads
/// the `--script` before anything opens, starts the application, lets `start` put the game (or
/// the splash) on it, and runs it to its end.
class Launcher {
public:
    /// Returns the process exit code: the application's own; 2 for a bad option or a bad script
    /// line (the message names it); 1 when the application fails.
    static int run(int argc, char** argv, const std::function<void(Application&)>& start);
};

} // namespace runtime
