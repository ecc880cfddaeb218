#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace headless {

/// What a command run through the shell printed (standard output and error together) and its
/// exit code (-1 when it did not exit normally).
struct RunResult {
    int exitCode = -1;
    std::string output;
};

/// Runs a shell command line to its end.
inline RunResult runCommand(const std::string& command)
{
    RunResult result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe))
        result.output += buffer.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace headless
