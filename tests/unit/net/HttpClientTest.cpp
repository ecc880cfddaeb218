/*
 * Checks HttpClient against real servers on the loopback address: a plain HTTP one with fixed
 * routes and, for one test, a TLS one. A typical test builds a LocalServer, passes a request to
 * await, which sends it and polls the client until the completion runs, then compares the response
 * with what the server recorded. The server's handlers run on another thread than the test, so the
 * recorded requests are shared under a mutex and handed out as a copy.
 */
#include "ServingThread.h"

#include "platform/net/HttpClient.h"
#include "platform/runtime/Trace.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

using net::HttpClient;
using net::HttpRequest;
using net::HttpResponse;

namespace {

// What the local server saw of one request.
struct Seen {
    std::string method;
    std::string path;
    std::string authorization;
    std::string body;
};

// A real HTTP server on 127.0.0.1 with a few routes, run on its own thread.
class LocalServer {
public:
    LocalServer()
    {
        // Each route keeps its own copy of this lambda, since the local goes when the constructor
        // returns; the copy holds only the this pointer.
        auto record = [this](const httplib::Request& request) {
            std::lock_guard<std::mutex> lock(mMutex);
            // A missing Authorization header is recorded as an empty string, which is what the
            // tests compare with when no credentials may be sent.
            mSeen.push_back({request.method, request.path, request.get_header_value("Authorization"), request.body});
        };
        mServer.Put("/token/update", [record](const httplib::Request& rq, httplib::Response& rs) {
            record(rq);
            rs.set_content("stored", "text/plain");
        });
        mServer.Put("/moved", [this, record](const httplib::Request& rq, httplib::Response& rs) {
            record(rq);
            rs.status = 307;
            // The target is on the same host and port, so a test of dropped credentials cannot
            // pass merely because the host changed.
            rs.set_header("Location", url("/token/update"));
        });
        mServer.Get("/loop", [this, record](const httplib::Request& rq, httplib::Response& rs) {
            record(rq);
            rs.status = 302;
            rs.set_header("Location", url("/loop"));
        });
        mServer.Get("/missing", [record](const httplib::Request& rq, httplib::Response& rs) {
            record(rq);
            rs.status = 404;
        });
        // A body of exactly the most the client keeps.
        mServer.Get("/largest", [record](const httplib::Request& rq, httplib::Response& rs) {
            record(rq);
            rs.set_content(std::string(HttpClient::MAX_BODY_BYTES, 'x'), "text/plain");
        });
        // A body without end, sent as fast as the client takes it.
        mServer.Get("/endless", [record](const httplib::Request& rq, httplib::Response& rs) {
            record(rq);
            // The provider is called again for as long as it returns true and never marks the end,
            // so the answer stops only when a write fails because the client has gone.
            rs.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                const std::string chunk(16 * 1024, 'x');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // A body without end that comes a byte at a time.
        mServer.Get("/trickle", [record](const httplib::Request& rq, httplib::Response& rs) {
            record(rq);
            rs.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
                // At 20 ms a byte, a 600 ms request gets about 30 bytes, far too few for a size
                // limit to end it before the time limit does.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return sink.write("x", 1);
            });
        });
        // Each answer takes a while and sends the client on to the next.
        mServer.Get("/slow-hop", [this, record](const httplib::Request& rq, httplib::Response& rs) {
            record(rq);
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            rs.status = 302;
            rs.set_header("Location", url("/slow-hop"));
        });
        // Comes after the routes, so that they are all registered before a request can be served.
        mServing.emplace(mServer);
    }

    // Needs mServing to be set. The redirect routes call this too, but only while answering a
    // request, which a test can send only after the constructor is done.
    std::string url(const std::string& path) const { return "http://" + mServing->host() + path; }
    // Returns a copy, so a test can index the list without holding the lock.
    std::vector<Seen> seen()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mSeen;
    }

private:
    std::mutex mMutex;
    std::vector<Seen> mSeen;
    httplib::Server mServer;
    // Last: it stops the server before the rest goes.
    std::optional<nettest::ServingThread> mServing;
};

// Writes a self-signed certificate for 127.0.0.1 and its key as PEM files: a peer that no
// authority vouches for.
void writeSelfSignedCertificate(const std::string& certFile, const std::string& keyFile)
{
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    // Valid from now for 3600 seconds, so within that hour a refusal comes from the missing
    // authority and not from an expired date.
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    // The name still belongs to the certificate, so it is edited in place and not freed here.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer equal to subject is what makes it self-signed. Signing comes after every field is
    // set, because the signature covers them.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    FILE* out = std::fopen(certFile.c_str(), "w");
    PEM_write_X509(out, cert);
    std::fclose(out);
    out = std::fopen(keyFile.c_str(), "w");
    // No cipher and no passphrase: the key is written in the clear, so the server can load it
    // without a prompt.
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(cert);
    EVP_PKEY_free(key);
}

// Polls like the frame loop until the response arrives (or 5 s pass).
std::optional<HttpResponse> await(HttpClient& client, const HttpRequest& request)
{
    std::optional<HttpResponse> got;
    client.send(request, [&](const HttpResponse& r) { got = r; });
    EXPECT_FALSE(got) << "a completion never arrives inside send";
    // An empty result means these 5 seconds passed without a completion; tests that use the
    // response assert that it is there first.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!got && std::chrono::steady_clock::now() < end) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return got;
}

// Leaves the method at its default, which has to be GET for the routes registered with Get to
// match.
HttpRequest get(const std::string& url)
{
    HttpRequest request;
    request.url = url;
    return request;
}

HttpRequest put(const std::string& url)
{
    HttpRequest request;
    request.method = "PUT";
    request.url = url;
    // These credentials belong to the request itself and go out over plain http too, unlike those
    // given to setDefaultCredentials.
    request.credentials = net::Credentials{"appkey", "s3cret"};
    return request;
}

// "Basic " + base64("appkey:s3cret")
const std::string EXPECTED_AUTH = "Basic YXBwa2V5OnMzY3JldA==";

std::vector<std::string> gTraced;
void collect(const std::string& line) { gTraced.push_back(line); }

} // namespace

TEST(HttpClient, PutWithCredentialsSendsBasicAuthentication)
{
    LocalServer server;
    HttpClient client;
    const auto response = await(client, put(server.url("/token/update?app=TalvoroFree&token=abc")));
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->answered()) << response->error;
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(response->body, "stored");
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "PUT");
    // The server's path leaves out the query, so the app and token parameters do not show up here.
    EXPECT_EQ(seen[0].path, "/token/update");
    EXPECT_EQ(seen[0].authorization, EXPECTED_AUTH);
    EXPECT_EQ(client.pending(), 0u);
}

TEST(HttpClient, ARedirectDropsTheCredentialsEvenToTheSameHost)
{
    LocalServer server;
    HttpClient client;
    const auto response = await(client, put(server.url("/moved")));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_NE(response->finalUrl.find("/token/update"), std::string::npos);
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].authorization, EXPECTED_AUTH);
    EXPECT_EQ(seen[1].method, "PUT") << "307 keeps the method";
    EXPECT_EQ(seen[1].authorization, "") << "the redirect's target never gets the credentials";
}

TEST(HttpClient, EndlessRedirectsEndInAnError)
{
    LocalServer server;
    HttpClient client;
    HttpRequest request;
    request.url = server.url("/loop");
    const auto response = await(client, request);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpClient::TOO_MANY_REDIRECTS);
    // The first request plus one for each redirect followed: a limit of 5 would give 6 requests.
    EXPECT_EQ(server.seen().size(), static_cast<std::size_t>(HttpClient::MAX_REDIRECTS + 1));
}

TEST(HttpClient, StatusesAndFailuresAreReported)
{
    LocalServer server;
    HttpClient client;
    HttpRequest missing;
    missing.url = server.url("/missing");
    const auto notFound = await(client, missing);
    ASSERT_TRUE(notFound);
    // answered() tells whether an HTTP response came at all, so a 404 counts as answered while the
    // refused connection below does not.
    EXPECT_TRUE(notFound->answered());
    EXPECT_EQ(notFound->status, 404);

    HttpRequest refused;
    refused.url = "http://127.0.0.1:1/nothing-listens-here";
    const auto failed = await(client, refused);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->answered());
    EXPECT_EQ(failed->status, 0);
}

TEST(HttpClient, AnAnswerIsKeptOnlyUpToItsBound)
{
    LocalServer server;
    HttpClient client;
    const auto kept = await(client, get(server.url("/largest")));
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->answered()) << kept->error;
    EXPECT_EQ(kept->body.size(), HttpClient::MAX_BODY_BYTES);

    const auto stopped = await(client, get(server.url("/endless")));
    ASSERT_TRUE(stopped) << "an endless body ends the request";
    EXPECT_EQ(stopped->error, HttpClient::BODY_TOO_LARGE);
    EXPECT_EQ(stopped->status, 0);
    // A body over the bound is dropped whole, not cut to the bound, and the status goes with it.
    EXPECT_TRUE(stopped->body.empty());
    EXPECT_EQ(client.pending(), 0u);
}

TEST(HttpClient, TheWholeExchangeEndsWithinItsTime)
{
    struct Case {
        const char* path;
        const char* what;
    };
    // A body that never ends, slowly; and redirects that each come in time but not all together.
    for (const Case c : {Case{"/trickle", "a slow body"}, Case{"/slow-hop", "slow redirects"}}) {
        // A new server for each case, so that seen() counts only that case's requests.
        LocalServer server;
        HttpClient client;
        HttpRequest request = get(server.url(c.path));
        request.timeoutMs = 600;
        const auto response = await(client, request);
        ASSERT_TRUE(response) << c.what;
        EXPECT_EQ(response->error, HttpClient::TIMED_OUT) << c.what;
        EXPECT_EQ(response->status, 0) << c.what;
        // Slow hops answer at about 250 and 500 ms, so the third request is still open when the
        // 600 ms run out. With a fresh 600 ms for each redirect the chain would run on past three.
        EXPECT_LE(server.seen().size(), 3u) << c.what << ": no redirect gets the time afresh";
    }
}

TEST(HttpClient, OnlyHttpAndHttpsAreRequested)
{
    HttpClient client;
    for (const char* url : {"file:///etc/passwd", "ftp://example.org/x", "not a url", ""}) {
        HttpRequest request;
        request.url = url;
        // Even a URL that cannot be requested is reported through poll, as await checks that
        // nothing completes inside send.
        const auto response = await(client, request);
        ASSERT_TRUE(response) << url;
        EXPECT_EQ(response->error, HttpClient::UNSUPPORTED_URL) << url;
    }
}

TEST(HttpClient, DefaultCredentialsGoOnlyOverTlsToTheirHost)
{
    LocalServer server;
    HttpClient client;
    // The host matches the server's, so the missing TLS is the only reason left to hold the
    // credentials back.
    client.setDefaultCredentials("127.0.0.1", {"appkey", "s3cret"});
    HttpRequest plain;
    plain.method = "PUT";
    plain.url = server.url("/token/update");
    const auto response = await(client, plain);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    ASSERT_EQ(server.seen().size(), 1u);
    EXPECT_EQ(server.seen()[0].authorization, "") << "plain http never carries the default credentials";
}

TEST(HttpClient, CancelledRequestsNeverComplete)
{
    LocalServer server;
    HttpClient client;
    bool called = false;
    const auto id = client.send(put(server.url("/token/update")), [&](const HttpResponse&) { called = true; });
    EXPECT_TRUE(client.cancel(id));
    // The first cancel removed the request, so the same id is no longer known.
    EXPECT_FALSE(client.cancel(id));
    // Polls for at least 100 ms (50 times 2 ms), to give a completion that should not come the
    // time to show itself.
    for (int i = 0; i < 50; ++i) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(called);
}

TEST(HttpClient, TokensAndCredentialsAreNeverTraced)
{
    LocalServer server;
    HttpClient client;
    gTraced.clear();
    runtime::Trace::setSink(&collect);
    // Goes through the redirect, so that tracing of both hops is covered; the response itself does
    // not matter here.
    await(client, put(server.url("/moved?token=TOKEN123")));
    runtime::Trace::setSink(nullptr);
    // Without any traced line the loop below would check nothing and still pass.
    ASSERT_FALSE(gTraced.empty());
    for (const std::string& line : gTraced) {
        EXPECT_EQ(line.find("TOKEN123"), std::string::npos) << line;
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
        EXPECT_EQ(line.find("/moved"), std::string::npos) << line;
    }
    // The origin loses user info, port, path and query, and its host is put in lower case.
    EXPECT_EQ(HttpClient::origin("https://user:pw@Example.org:8443/api/device_tokens/abc?x=1"), "https://example.org");
}

TEST(HttpClient, AnUnverifiedTlsPeerGetsNothing)
{
    // The process id keeps test runs side by side from sharing these files.
    const std::string base = testing::TempDir() + "talvoro-tls-" + std::to_string(::getpid());
    writeSelfSignedCertificate(base + ".crt", base + ".key");
    httplib::SSLServer server((base + ".crt").c_str(), (base + ".key").c_str());
    ASSERT_TRUE(server.is_valid());
    int requests = 0;
    server.Put("/api/device_tokens/abc", [&](const httplib::Request&, httplib::Response& rs) {
        ++requests;
        rs.set_content("ok", "text/plain");
    });
    std::optional<nettest::ServingThread> serving{std::in_place, server};

    HttpClient client;
    // Host and scheme both allow the default credentials here, so only the failed certificate
    // check can keep them from being sent.
    client.setDefaultCredentials("127.0.0.1", {"appkey", "s3cret"});
    HttpRequest request;
    request.method = "PUT";
    request.url = "https://" + serving->host() + "/api/device_tokens/abc";
    const auto response = await(client, request);
    // Stops the server before requests is read, as its handler changes that counter from another
    // thread. The files are removed before the asserts, which would leave the test early.
    serving.reset();
    std::remove((base + ".crt").c_str());
    std::remove((base + ".key").c_str());

    ASSERT_TRUE(response);
    EXPECT_FALSE(response->answered()) << "status " << response->status;
    EXPECT_EQ(response->status, 0);
    EXPECT_EQ(requests, 0) << "no request, so no credentials, reaches an unverified peer";
}
