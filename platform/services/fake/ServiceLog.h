#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fakes {

/// Every call made to the recording fakes, in order, as "client.call(arguments)".
///
/// Some arguments are the values of service settings (keys and identifiers), which are never
/// printed: such a call also has a printed form that names the argument instead of showing it.
class ServiceLog {
public:
    /// Records one call that carries no setting's value.
    void add(std::string call)
    {
        const std::string printed = call;
        add(std::move(call), printed);
    }
    /// Records one call; `printed` is the same call with the settings' values replaced by names.
    void add(std::string call, const std::string& printed)
    {
        if (echo)
            echo(call);
        if (print)
            print(printed);
        mCalls.push_back(std::move(call));
    }
    /// The name shown in a printed call for a setting's value (nothing for an empty one).
    static std::string named(const std::string& value, const std::string& name) { return value.empty() ? "" : name; }
    /// Also receives each call as it is made (empty: nothing).
    std::function<void(const std::string&)> echo;
    /// Receives the printed form of each call, for the trace (empty: nothing).
    std::function<void(const std::string&)> print;
    /// The calls so far.
    const std::vector<std::string>& calls() const { return mCalls; }
    /// Whether a call was made (exact text).
    bool contains(const std::string& call) const
    {
        for (const auto& c : mCalls)
            if (c == call)
                return true;
        return false;
    }
    /// Forgets the calls.
    void clear() { mCalls.clear(); }

private:
    std::vector<std::string> mCalls;
};

} // namespace fakes
