#pragma once

#include "platform/runtime/ScriptAction.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace runtime {

/// A bad script line; the message starts with "<source>:<line>: ".
class ScriptError : public std::runtime_error {
public:
    /// An error on `line` (1-based) of `source`.
    ScriptError(const std::string& source, int line, const std::string& what)
        : std::runtime_error(source + ":" + std::to_string(line) + ": " + what), mLine(line)
    {
    }
    /// The line the error is on.
    int line() const { return mLine; }

private:
    int mLine;
};

/// Reads the test driver's scripts: one action a line, `at T ACTION ARGS...`, T in seconds.
///   at 0.5 tap 320 480
///   at 1 drag 100 800 300 400 0.5
///   at 2 key back | shake | suspend | resume | quit
///   at 3 screenshot out/menu.png
///   at 4 service google-sign-in fail   (for the service fakes of `--services fake`)
/// Blank lines and lines starting with '#' are skipped. Actions come back ordered by time
/// (lines with the same time keep their order).
class Script {
public:
    /// Reads a script from text; `source` names it in errors. Throws ScriptError.
    static std::vector<ScriptAction> parse(const std::string& text, const std::string& source = "script");
    /// Reads a script file. Throws ScriptError (also when the file cannot be read).
    static std::vector<ScriptAction> load(const std::filesystem::path& file);

    /// Messages of the errors, after "<source>:<line>: ".
    static constexpr const char* NO_AT = "a line must start with \"at TIME\"";
    static constexpr const char* BAD_TIME = "the time must be a number of seconds, 0 or more";
    static constexpr const char* UNKNOWN_ACTION = "unknown action";
    static constexpr const char* BAD_ARGUMENTS = "wrong arguments";
    static constexpr const char* CANNOT_READ = "cannot read the script";
    /// The largest size of a point's coordinate or a drag's duration.
    static constexpr double MAX_NUMBER = 1e6;
};

} // namespace runtime
