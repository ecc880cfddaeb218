#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace net {

/// A user name and password for HTTP basic authentication.
struct Credentials {
    std::string user;
    std::string password;
};

/// What to send. Only http and https URLs are fetched; TLS peers are always verified.
struct HttpRequest {
    /// "GET", "PUT", "POST", "DELETE", "HEAD", ...
    std::string method = "GET";
    /// An absolute http or https URL.
    std::string url;
    /// The body (sent for any method but GET and HEAD; empty sends none).
    std::string body;
    /// Extra header lines, e.g. {"Content-Type", "application/json"}.
    std::vector<std::pair<std::string, std::string>> headers;
    /// Basic credentials for this request only; never sent on to a redirect's target.
    std::optional<Credentials> credentials;
    /// The whole exchange, redirects included, must end within this many milliseconds.
    long timeoutMs = 30000;
};

/// How a request ended. `error` is empty when an HTTP answer arrived (whatever its status).
struct HttpResponse {
    /// The HTTP status of the final answer; 0 when none arrived.
    long status = 0;
    /// The answer's body.
    std::string body;
    /// Why no answer arrived (network, TLS, a refused URL); empty otherwise.
    std::string error;
    /// The URL that answered, after redirects.
    std::string finalUrl;

    /// Whether an HTTP answer arrived.
    bool answered() const { return error.empty(); }
};

} // namespace net
