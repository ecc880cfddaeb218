#pragma once

#include "platform/net/HttpRequest.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

/// What the game sends and opens for push notifications. Device tokens and notification
/// payloads come from outside: they are checked here before they reach a request or the
/// browser.
class PushMessages {
public:
    /// Whether `token` has the form of a device token of `platform` ("Apple": 64 hexadecimal
    /// digits; "Android": 1 to 4096 letters, digits, "-", "_" and ":"). Nothing else can change
    /// the path or the query of the request it goes into.
    static bool isDeviceToken(const std::string& platform, const std::string& token);

    /// Android's registration with the token server: PUT, no body, over HTTP to `host`, path
    /// `GameSettings::TOKEN_SERVER_PATH`, query "app=" + the app name + "&token=" + the token.
    static net::HttpRequest tokenServerRequest(const std::string& host, const std::string& token);
    /// iOS's registration with the push service: PUT, no body, over HTTPS to `host`, path
    /// `GameSettings::PUSH_SERVICE_TOKEN_PATH` + the token, with the push credentials on this
    /// request only (basic authentication).
    static net::HttpRequest pushServiceRequest(const std::string& host, const std::string& token,
                                               const net::Credentials& credentials);

    /// The link a notification's payload carries when it may be opened: a string field "link"
    /// that is an http or https address without user information. Nothing otherwise (no
    /// payload object, no link, a null link, another kind of address).
    static std::optional<std::string> notificationLink(const nlohmann::json& payload);
};
