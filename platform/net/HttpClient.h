#pragma once

#include "platform/net/HttpRequest.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace net {

struct CurlLibrary;

/// Runs HTTP requests on libcurl's multi interface without blocking: `poll()`, called once a
/// frame, moves every transfer on and delivers the completions on the calling thread. A
/// completion always arrives later, from `poll()`, never inside `send()`.
///
/// Redirects (at most `MAX_REDIRECTS`) are followed here rather than by libcurl, so a redirect
/// is a new request without the credentials of the first; only http and https are followed. A
/// traced URL shows its scheme and host only, since tokens and credentials travel in URLs.
///
/// Answers come from outside (a token server over plain http, so anyone on the way too): the
/// whole exchange, redirects included, ends within the request's `timeoutMs`, and an answer's
/// body is kept only up to `MAX_BODY_BYTES`; a longer one ends the request as failed.
///
/// libcurl is loaded by file name when the first request is sent, not before; where it cannot be
/// loaded every request fails with `LIBRARY_UNAVAILABLE`, through its completion like any other
/// failure.
class HttpClient {
public:
    /// Called once with the outcome.
    using Completion = std::function<void(const HttpResponse&)>;
    /// Identifies a request for `cancel`.
    using RequestId = std::uint64_t;

    /// `library`: the file name libcurl is loaded from.
    explicit HttpClient(std::string library = LIBRARY);
    /// Drops every transfer still running; their completions never come.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts a request; `done` comes from a later `poll()`.
    RequestId send(const HttpRequest& request, Completion done);
    /// Moves transfers on and delivers finished ones. Never blocks.
    void poll();
    /// Stops a request; its completion never comes. False when it is not running.
    bool cancel(RequestId id);
    /// Requests still running.
    std::size_t pending() const;
    /// Credentials sent with every https request to `host` that has none of its own (never over
    /// plain http, never to another host).
    void setDefaultCredentials(const std::string& host, const Credentials& credentials);

    /// The scheme and host of a URL ("https://example.org"), safe to trace.
    static std::string origin(const std::string& url);

    /// The file libcurl is loaded from.
    static constexpr const char* LIBRARY = "libcurl.so.4";

    /// The most of an answer's body that is kept; a longer answer fails with `BODY_TOO_LARGE`.
    static constexpr std::size_t MAX_BODY_BYTES = 64 * 1024;
    /// How many redirects are followed before giving up.
    static constexpr int MAX_REDIRECTS = 5;
    /// Error of a URL that is not http or https.
    static constexpr const char* UNSUPPORTED_URL = "Only http and https URLs can be requested";
    /// Error after too many redirects.
    static constexpr const char* TOO_MANY_REDIRECTS = "Too many redirects";
    /// Error of an answer whose body is longer than `MAX_BODY_BYTES`.
    static constexpr const char* BODY_TOO_LARGE = "The answer is larger than 64 KiB";
    /// Error of an exchange that did not end within the request's `timeoutMs`.
    static constexpr const char* TIMED_OUT = "The request took too long";
    /// Error of every request when libcurl cannot be loaded.
    static constexpr const char* LIBRARY_UNAVAILABLE = "The network library could not be loaded";

private:
    struct Transfer;

    static std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* transfer);

    bool loaded();
    void start(std::unique_ptr<Transfer> transfer);
    void finish(Transfer& transfer, int curlCode);
    void fail(RequestId id, Completion done, const std::string& error);

    std::string mLibrary;
    const CurlLibrary* mCurl = nullptr;
    bool mLoadTried = false;
    void* mMulti = nullptr;
    RequestId mNextId = 1;
    std::map<RequestId, std::unique_ptr<Transfer>> mTransfers;
    std::map<std::string, Credentials> mDefaults;
    std::vector<std::pair<Completion, HttpResponse>> mReady;
};

} // namespace net
