#pragma once

#include "platform/runtime/ScriptAction.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace runtime {

/// A bad script line; the message starts with "<source>:<line>: " (or "<source>: " when the
/// script cannot be read at all).
class ScriptError : public std::runtime_error {
public:
    /// An error of the whole of `source` (it cannot be read): "<source>: <what>", line 0.
    ScriptError(const std::string& source, const std::string& what) : std::runtime_error(source + ": " + what), mLine(0)
    {
    }
    /// An error on `line` (1-based) of `source`.
    ScriptError(const std::string& source, int line, const std::string& what)
        : std::runtime_error(source + ":" + std::to_string(line) + ": " + what), mLine(line)
    {
    }
    /// The line the error is on (0 for the whole source).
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
    /// Reads a script file: a regular file of at most `MAX_BYTES`. Throws ScriptError (also when
    /// the file cannot be read, with the reason).
    static std::vector<ScriptAction> load(const std::filesystem::path& file);

    /// Messages of the errors, after "<source>:<line>: ".
    static constexpr const char* NO_AT = "a line must start with \"at TIME\"";
    static constexpr const char* BAD_TIME = "the time must be a number of seconds from 0 to 1000000";
    static constexpr const char* UNKNOWN_ACTION = "unknown action";
    static constexpr const char* BAD_ARGUMENTS = "wrong arguments";
    static constexpr const char* CANNOT_READ = "cannot read the script";
    /// The largest time, size of a point's coordinate or drag's duration.
    static constexpr double MAX_NUMBER = 1e6;
    /// The largest script file read: room for a million or so actions.
    static constexpr std::size_t MAX_BYTES = 32 * 1024 * 1024;
};

} // namespace runtime
