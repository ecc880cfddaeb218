#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fakes {

/// Every call made to the recording fakes, in order, as "client.call(arguments)".
class ServiceLog {
public:
    /// Records one call.
    void add(std::string call)
    {
        if (echo)
            echo(call);
        mCalls.push_back(std::move(call));
    }
    /// Also receives each call as it is made (empty: nothing).
    std::function<void(const std::string&)> echo;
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
