/*
 * Checks device tokens and notification links, and builds the two registration requests without
 * sending them. The builders join the token into the URL as given, so `isDeviceToken` has to
 * accept it first.
 */
#include "PushMessages.h"

#include "GameSettings.h"
#include "TalvoroGame.h"

#include "platform/runtime/UrlPolicy.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::size_t IOS_TOKEN_LENGTH = 64;
constexpr std::size_t MAX_ANDROID_TOKEN_LENGTH = 4096;

} // namespace

bool PushMessages::isDeviceToken(const std::string& platform, const std::string& token)
{
    // The exact length already rules out an empty token. The lambda takes `unsigned char` because
    // `std::isxdigit` is undefined for negative values.
    if (platform == TalvoroGame::APPLE)
        return token.size() == IOS_TOKEN_LENGTH &&
               std::all_of(token.begin(), token.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
    // `std::all_of` is true for an empty range, so emptiness needs its own test here.
    if (platform == TalvoroGame::ANDROID)
        return !token.empty() && token.size() <= MAX_ANDROID_TOKEN_LENGTH &&
               std::all_of(token.begin(), token.end(),
                           [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_' || c == ':'; });
    // Platform names must match exactly; under another name no token is accepted.
    return false;
}

net::HttpRequest PushMessages::tokenServerRequest(const std::string& host, const std::string& token)
{
    net::HttpRequest request;
    request.method = "PUT";
    request.url =
        "http://" + host + GameSettings::TOKEN_SERVER_PATH + "?app=" + GameSettings::APP_NAME + "&token=" + token;
    return request;
}

net::HttpRequest PushMessages::pushServiceRequest(const std::string& host, const std::string& token,
                                                  const net::Credentials& credentials)
{
    net::HttpRequest request;
    request.method = "PUT";
    request.url = "https://" + host + GameSettings::PUSH_SERVICE_TOKEN_PATH + token;
    request.credentials = credentials;
    return request;
}

std::optional<std::string> PushMessages::notificationLink(const nlohmann::json& payload)
{
    if (!payload.is_object())
        return std::nullopt;
    const auto link = payload.find("link");
    // `get<std::string>` would throw on a null or a number, so such a link ends here.
    if (link == payload.end() || !link->is_string())
        return std::nullopt;
    const std::string url = link->get<std::string>();
    // An address can be openable and still carry user information, so both tests are needed.
    if (!runtime::UrlPolicy::isOpenable(url) || runtime::UrlPolicy::hasUserInfo(url))
        return std::nullopt;
    return url;
}
