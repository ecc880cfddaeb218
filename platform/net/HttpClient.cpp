#include "platform/net/HttpClient.h"

#include "platform/net/CurlLibrary.h"
#include "platform/runtime/Trace.h"

#include <algorithm>
#include <cctype>
#include <chrono>

namespace net {

namespace {

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Scheme and host of a URL in lower case; false when it is not an http(s) URL with a host.
bool splitUrl(const CurlLibrary& curl, const std::string& url, std::string& scheme, std::string& host)
{
    CURLU* parsed = curl.url();
    bool ok = parsed && curl.urlSet(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* s = nullptr;
    char* h = nullptr;
    ok = ok && curl.urlGet(parsed, CURLUPART_SCHEME, &s, 0) == CURLUE_OK &&
         curl.urlGet(parsed, CURLUPART_HOST, &h, 0) == CURLUE_OK;
    if (ok) {
        scheme = lower(s);
        host = lower(h);
        ok = (scheme == "http" || scheme == "https") && !host.empty();
    }
    curl.free(s);
    curl.free(h);
    curl.urlCleanup(parsed);
    return ok;
}

std::string originOf(const CurlLibrary& curl, const std::string& url)
{
    std::string scheme;
    std::string host;
    if (!splitUrl(curl, url, scheme, host))
        return "(not an http URL)";
    return scheme + "://" + host;
}

bool isRedirect(long status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

struct HttpClient::Transfer {
    RequestId id = 0;
    HttpRequest request;
    Completion done;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    // Set when the answer's body outgrew `MAX_BODY_BYTES`: the transfer was stopped.
    bool bodyTooLarge = false;
    // The end of the whole exchange, redirects included.
    std::chrono::steady_clock::time_point deadline;
    int redirects = 0;
    bool redirected = false;
    char error[CURL_ERROR_SIZE] = {};

    void release(const CurlLibrary& curl, CURLM* multi)
    {
        if (easy) {
            curl.multiRemoveHandle(multi, easy);
            curl.easyCleanup(easy);
        }
        curl.slistFreeAll(headers);
        easy = nullptr;
        headers = nullptr;
    }
};

// Keeps at most `MAX_BODY_BYTES` of an answer; a larger one ends its transfer (libcurl reports a
// write error), so a server that sends without end costs no more than that.
std::size_t HttpClient::appendBody(char* data, std::size_t size, std::size_t count, void* target)
{
    auto& transfer = *static_cast<Transfer*>(target);
    const std::size_t bytes = size * count;
    if (bytes > HttpClient::MAX_BODY_BYTES - transfer.body.size()) {
        transfer.bodyTooLarge = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

HttpClient::HttpClient(std::string library) : mLibrary(std::move(library)) {}

HttpClient::~HttpClient()
{
    if (!mMulti)
        return;
    for (auto& [id, transfer] : mTransfers)
        transfer->release(*mCurl, mMulti);
    mCurl->multiCleanup(mMulti);
}

bool HttpClient::loaded()
{
    if (!mLoadTried) {
        mLoadTried = true;
        mCurl = CurlLibrary::load(mLibrary);
        mMulti = mCurl ? mCurl->multiInit() : nullptr;
        if (mCurl && !mMulti)
            runtime::Trace::line("HTTP unavailable: the network library could not start");
    }
    return mMulti != nullptr;
}

std::string HttpClient::origin(const std::string& url)
{
    const CurlLibrary* curl = CurlLibrary::load(LIBRARY);
    return curl ? originOf(*curl, url) : "(unknown origin)";
}

void HttpClient::setDefaultCredentials(const std::string& host, const Credentials& credentials)
{
    mDefaults[lower(host)] = credentials;
}

HttpClient::RequestId HttpClient::send(const HttpRequest& request, Completion done)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->id = mNextId++;
    transfer->request = request;
    transfer->done = std::move(done);
    transfer->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(1L, request.timeoutMs));
    const RequestId id = transfer->id;
    start(std::move(transfer));
    return id;
}

void HttpClient::fail(RequestId id, Completion done, const std::string& error)
{
    runtime::Trace::line("HTTP request " + std::to_string(id) + " failed: " + error);
    HttpResponse response;
    response.error = error;
    mReady.emplace_back(std::move(done), std::move(response));
}

void HttpClient::start(std::unique_ptr<Transfer> transfer)
{
    if (!loaded()) {
        fail(transfer->id, std::move(transfer->done), LIBRARY_UNAVAILABLE);
        return;
    }
    const CurlLibrary& curl = *mCurl;
    const HttpRequest& request = transfer->request;
    std::string scheme;
    std::string host;
    if (!splitUrl(curl, request.url, scheme, host)) {
        fail(transfer->id, std::move(transfer->done), UNSUPPORTED_URL);
        return;
    }
    // Each redirect gets only what is left of the time of the whole exchange.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(transfer->deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        fail(transfer->id, std::move(transfer->done), TIMED_OUT);
        return;
    }
    const long leftMs = static_cast<long>(left.count());
    CURL* easy = curl.easyInit();
    transfer->easy = easy;
    transfer->body.clear();
    transfer->bodyTooLarge = false;
    transfer->error[0] = 0;
    curl.easySetopt(easy, CURLOPT_URL, request.url.c_str());
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easySetopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easySetopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, leftMs);
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::min(leftMs, 15000L));
    curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
    curl.easySetopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl.easySetopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl.easySetopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(transfer->id)));

    const std::string method = request.method.empty() ? "GET" : request.method;
    if (method == "GET") {
        curl.easySetopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl.easySetopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl.easySetopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        curl.easySetopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl.easySetopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }

    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
        hasContentType = hasContentType || lower(name) == "content-type";
        transfer->headers = curl.slistAppend(transfer->headers, (name + ": " + value).c_str());
    }
    if (!hasContentType) // libcurl would claim a form for a body it sends
        transfer->headers = curl.slistAppend(transfer->headers, "Content-Type:");
    transfer->headers = curl.slistAppend(transfer->headers, "Expect:");
    curl.easySetopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    const Credentials* credentials = request.credentials ? &*request.credentials : nullptr;
    if (!credentials && !transfer->redirected && scheme == "https") {
        const auto found = mDefaults.find(host);
        if (found != mDefaults.end())
            credentials = &found->second;
    }
    if (credentials) {
        curl.easySetopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl.easySetopt(easy, CURLOPT_USERNAME, credentials->user.c_str());
        curl.easySetopt(easy, CURLOPT_PASSWORD, credentials->password.c_str());
    }

    runtime::Trace::line("HTTP request " + std::to_string(transfer->id) + ": " + method + " " +
                         originOf(curl, request.url) + (credentials ? " (with credentials)" : ""));
    curl.multiAddHandle(mMulti, easy);
    const RequestId id = transfer->id;
    mTransfers[id] = std::move(transfer);
}

void HttpClient::finish(Transfer& transfer, int curlCode)
{
    const CurlLibrary& curl = *mCurl;
    const RequestId id = transfer.id;
    HttpResponse response;
    long status = 0;
    char* redirect = nullptr;
    char* effective = nullptr;
    curl.easyGetinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    curl.easyGetinfo(transfer.easy, CURLINFO_REDIRECT_URL, &redirect);
    curl.easyGetinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &effective);
    const std::string redirectUrl = redirect ? redirect : "";
    response.finalUrl = effective ? effective : transfer.request.url;

    if (transfer.bodyTooLarge) {
        response.error = BODY_TOO_LARGE;
    } else if (curlCode == CURLE_OPERATION_TIMEDOUT) {
        response.error = TIMED_OUT;
    } else if (curlCode != CURLE_OK) {
        response.error = transfer.error[0] ? transfer.error : curl.easyStrerror(static_cast<CURLcode>(curlCode));
    } else if (isRedirect(status) && !redirectUrl.empty()) {
        if (transfer.redirects >= MAX_REDIRECTS) {
            response.error = TOO_MANY_REDIRECTS;
        } else {
            // A new request to the new place, without any credentials.
            std::unique_ptr<Transfer> next = std::move(mTransfers[id]);
            mTransfers.erase(id);
            next->release(*mCurl, mMulti);
            ++next->redirects;
            next->redirected = true;
            next->request.url = redirectUrl;
            next->request.credentials.reset();
            const std::string method = lower(next->request.method);
            if (status == 303 || ((status == 301 || status == 302) && method == "post")) {
                next->request.method = "GET";
                next->request.body.clear();
            }
            runtime::Trace::line("HTTP request " + std::to_string(id) + " redirected to " +
                                 originOf(curl, redirectUrl));
            start(std::move(next));
            return;
        }
    } else {
        response.status = status;
        response.body = std::move(transfer.body);
    }

    runtime::Trace::line(
        "HTTP request " + std::to_string(id) + " " +
        (response.error.empty() ? "answered " + std::to_string(response.status) : "failed: " + response.error));
    Completion done = std::move(transfer.done);
    transfer.release(*mCurl, mMulti);
    mTransfers.erase(id);
    mReady.emplace_back(std::move(done), std::move(response));
}

void HttpClient::poll()
{
    if (mMulti) {
        const CurlLibrary& curl = *mCurl;
        int running = 0;
        curl.multiPerform(mMulti, &running);
        int left = 0;
        while (CURLMsg* message = curl.multiInfoRead(mMulti, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            void* priv = nullptr;
            curl.easyGetinfo(message->easy_handle, CURLINFO_PRIVATE, &priv);
            const auto found = mTransfers.find(static_cast<RequestId>(reinterpret_cast<std::uintptr_t>(priv)));
            if (found != mTransfers.end())
                finish(*found->second, message->data.result);
        }
    }
    // A completion may send new requests or cancel others: deliver from a copy.
    std::vector<std::pair<Completion, HttpResponse>> ready;
    ready.swap(mReady);
    for (auto& [done, response] : ready)
        if (done)
            done(response);
}

bool HttpClient::cancel(RequestId id)
{
    const auto found = mTransfers.find(id);
    if (found == mTransfers.end())
        return false;
    found->second->release(*mCurl, mMulti);
    mTransfers.erase(found);
    return true;
}

std::size_t HttpClient::pending() const { return mTransfers.size(); }

} // namespace net
