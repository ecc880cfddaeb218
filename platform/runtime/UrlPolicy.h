#pragma once

#include <string>

namespace runtime {

/// Which URLs the application hands to the system browser.
class UrlPolicy {
public:
    /// True for an absolute http or https URL with a host and no spaces or control characters.
    static bool isOpenable(const std::string& url);
    /// Whether the URL's authority carries user information ("user:password@host").
    static bool hasUserInfo(const std::string& url);
    /// The URL's scheme in lower case ("" when it has none), safe to trace.
    static std::string scheme(const std::string& url);
};

} // namespace runtime
