#include "platform/net/HttpClient.h"

#include "platform/runtime/Trace.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace net {

namespace {

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

std::string lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Scheme and host of a URL in lower case; false when it is not an http(s) URL with a host.
bool splitUrl(const std::string& url, std::string& scheme, std::string& host)
{
    CURLU* parsed = curl_url();
    bool ok = parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* s = nullptr;
    char* h = nullptr;
    ok = ok && curl_url_get(parsed, CURLUPART_SCHEME, &s, 0) == CURLUE_OK &&
         curl_url_get(parsed, CURLUPART_HOST, &h, 0) == CURLUE_OK;
    if (ok) {
        scheme = lower(s);
        host = lower(h);
        ok = (scheme == "http" || scheme == "https") && !host.empty();
    }
    curl_free(s);
    curl_free(h);
    curl_url_cleanup(parsed);
    return ok;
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
    int redirects = 0;
    bool redirected = false;
    char error[CURL_ERROR_SIZE] = {};

    void release(CURLM* multi)
    {
        if (easy) {
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
        easy = nullptr;
        headers = nullptr;
    }
};

HttpClient::HttpClient()
{
    globalInit();
    mMulti = curl_multi_init();
}

HttpClient::~HttpClient()
{
    for (auto& [id, transfer] : mTransfers)
        transfer->release(mMulti);
    curl_multi_cleanup(mMulti);
}

std::string HttpClient::origin(const std::string& url)
{
    std::string scheme;
    std::string host;
    if (!splitUrl(url, scheme, host))
        return "(not an http URL)";
    return scheme + "://" + host;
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
    const HttpRequest& request = transfer->request;
    std::string scheme;
    std::string host;
    if (!splitUrl(request.url, scheme, host)) {
        fail(transfer->id, std::move(transfer->done), UNSUPPORTED_URL);
        return;
    }
    CURL* easy = curl_easy_init();
    transfer->easy = easy;
    transfer->body.clear();
    transfer->error[0] = 0;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, request.timeoutMs));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, std::clamp(request.timeoutMs, 1L, 15000L));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, reinterpret_cast<void*>(static_cast<std::uintptr_t>(transfer->id)));

    const std::string method = request.method.empty() ? "GET" : request.method;
    if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }

    bool hasContentType = false;
    for (const auto& [name, value] : request.headers) {
        hasContentType = hasContentType || lower(name) == "content-type";
        transfer->headers = curl_slist_append(transfer->headers, (name + ": " + value).c_str());
    }
    if (!hasContentType) // libcurl would claim a form for a body it sends
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type:");
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);

    const Credentials* credentials = request.credentials ? &*request.credentials : nullptr;
    if (!credentials && !transfer->redirected && scheme == "https") {
        const auto found = mDefaults.find(host);
        if (found != mDefaults.end())
            credentials = &found->second;
    }
    if (credentials) {
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        curl_easy_setopt(easy, CURLOPT_USERNAME, credentials->user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, credentials->password.c_str());
    }

    runtime::Trace::line("HTTP request " + std::to_string(transfer->id) + ": " + method + " " + origin(request.url) +
                         (credentials ? " (with credentials)" : ""));
    curl_multi_add_handle(mMulti, easy);
    const RequestId id = transfer->id;
    mTransfers[id] = std::move(transfer);
}

void HttpClient::finish(Transfer& transfer, int curlCode)
{
    const RequestId id = transfer.id;
    HttpResponse response;
    long status = 0;
    char* redirect = nullptr;
    char* effective = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &redirect);
    curl_easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &effective);
    const std::string redirectUrl = redirect ? redirect : "";
    response.finalUrl = effective ? effective : transfer.request.url;

    if (curlCode != CURLE_OK) {
        response.error = transfer.error[0] ? transfer.error : curl_easy_strerror(static_cast<CURLcode>(curlCode));
    } else if (isRedirect(status) && !redirectUrl.empty()) {
        if (transfer.redirects >= MAX_REDIRECTS) {
            response.error = TOO_MANY_REDIRECTS;
        } else {
            // A new request to the new place, without any credentials.
            std::unique_ptr<Transfer> next = std::move(mTransfers[id]);
            mTransfers.erase(id);
            next->release(mMulti);
            ++next->redirects;
            next->redirected = true;
            next->request.url = redirectUrl;
            next->request.credentials.reset();
            const std::string method = lower(next->request.method);
            if (status == 303 || ((status == 301 || status == 302) && method == "post")) {
                next->request.method = "GET";
                next->request.body.clear();
            }
            runtime::Trace::line("HTTP request " + std::to_string(id) + " redirected to " + origin(redirectUrl));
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
    transfer.release(mMulti);
    mTransfers.erase(id);
    mReady.emplace_back(std::move(done), std::move(response));
}

void HttpClient::poll()
{
    int running = 0;
    curl_multi_perform(mMulti, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(mMulti, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        void* priv = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &priv);
        const auto found = mTransfers.find(static_cast<RequestId>(reinterpret_cast<std::uintptr_t>(priv)));
        if (found != mTransfers.end())
            finish(*found->second, message->data.result);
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
    found->second->release(mMulti);
    mTransfers.erase(found);
    return true;
}

std::size_t HttpClient::pending() const { return mTransfers.size(); }

} // namespace net
