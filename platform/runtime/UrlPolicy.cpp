/*
 * Judges URLs by plain string checks, without a full parse. scheme lowercases what stands before
 * the first colon, authorityOf cuts out the part after "//", and the two yes-or-no tests build on
 * both.
 */
#include "platform/runtime/UrlPolicy.h"

#include <cctype>

namespace runtime {

std::string UrlPolicy::scheme(const std::string& url)
{
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return "";
    std::string result;
    for (std::size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return "";
        result += static_cast<char>(std::tolower(c));
    }
    // A scheme must begin with a letter, so "1a:x" has none. result is not empty here, since a
    // colon at position 0 was refused above.
    return std::isalpha(static_cast<unsigned char>(result[0])) ? result : "";
}

namespace {

// The authority of a URL with "//" after its scheme ("" without one).
std::string authorityOf(const std::string& url, const std::string& scheme)
{
    // Just past the colon. A non-empty scheme means there is a colon, so this is at most
    // url.size() and compare can't throw, even for "http:".
    const std::size_t rest = scheme.size() + 1;
    if (scheme.empty() || url.compare(rest, 2, "//") != 0)
        return "";
    const std::size_t start = rest + 2;
    const std::size_t end = url.find_first_of("/?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

bool UrlPolicy::hasUserInfo(const std::string& url)
{
    return authorityOf(url, scheme(url)).find('@') != std::string::npos;
}

bool UrlPolicy::isOpenable(const std::string& url)
{
    const std::string s = scheme(url);
    if (s != "http" && s != "https")
        return false;
    const std::size_t rest = s.size() + 1;
    if (url.compare(rest, 2, "//") != 0)
        return false;
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7f)
            return false;
    }
    // The authority (after any user info) must name a host.
    std::string authority = authorityOf(url, s);
    // Drops everything up to the last '@': "user@host" leaves "host", while "user@:80" leaves
    // ":80", which names no host and is refused.
    const auto at = authority.rfind('@');
    if (at != std::string::npos)
        authority = authority.substr(at + 1);
    return !authority.empty() && authority[0] != ':';
}

} // namespace runtime
