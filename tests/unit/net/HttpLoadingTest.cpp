// When the network library is mapped, and what happens when it cannot be. Its own executable, as
// nothing else here may load libcurl into the process before the maps are read.
#include "platform/net/HttpClient.h"
#include "platform/runtime/Trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using net::HttpClient;
using net::HttpRequest;
using net::HttpResponse;

namespace {

bool networkLibraryMapped()
{
    // Linux lists the files mapped into the process here; a match on part of the path finds the
    // library whatever its version suffix.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libcurl") != std::string::npos)
            return true;
    return false;
}

HttpRequest get(const std::string& url)
{
    HttpRequest request;
    request.url = url;
    request.timeoutMs = 2000;
    return request;
}

std::vector<std::string> gTraced;
void collect(const std::string& line) { gTraced.push_back(line); }

} // namespace

TEST(HttpLoading, TheNetworkLibraryIsMappedByTheFirstRequestOnly)
{
    // Checked first, because with the library already mapped the later checks would prove nothing.
    ASSERT_FALSE(networkLibraryMapped()) << "nothing links libcurl";
    {
        HttpClient client;
        client.setDefaultCredentials("example.org", {"appkey", "s3cret"});
        for (int i = 0; i < 3; ++i)
            client.poll();
        // This client has sent nothing, so no id is known to it.
        EXPECT_FALSE(client.cancel(1));
        EXPECT_EQ(client.pending(), 0u);
    }
    EXPECT_FALSE(networkLibraryMapped()) << "a client that sends nothing maps nothing";

    // The first request maps it: checked in a child, so this process stays clean.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        HttpClient client;
        // Never polled: send alone has to load the library, whatever becomes of the connection.
        client.send(get("http://127.0.0.1:1/"), [](const HttpResponse&) {});
        // _exit skips the exit handlers and buffered output inherited from the parent; the finding
        // travels in the exit status, 0 for mapped.
        _exit(networkLibraryMapped() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit status, so WIFEXITED is tested first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a request maps the library";
}

TEST(HttpLoading, AMissingLibraryFailsEveryRequestThroughItsCompletion)
{
    const std::string missing = "libtalvoro-no-such-network-library.so.4";
    gTraced.clear();
    runtime::Trace::setSink(&collect);
    // Declared outside the block so that it outlives the clients whose callbacks fill it.
    std::vector<HttpResponse> responses;
    {
        HttpClient first(missing);
        HttpClient second(missing);
        for (HttpClient* client : {&first, &second})
            for (const char* url : {"https://example.org/api/device_tokens/abc", "ftp://example.org/", "not a url"})
                client->send(get(url), [&](const HttpResponse& r) { responses.push_back(r); });
        EXPECT_TRUE(responses.empty()) << "a completion never arrives inside send";
        // Failed requests do not count as pending, even while their completions still wait for
        // poll.
        EXPECT_EQ(first.pending(), 0u);
        first.poll();
        second.poll();
    }
    runtime::Trace::setSink(nullptr);

    // Two clients with three URLs each, all delivered by a single poll per client.
    ASSERT_EQ(responses.size(), 6u);
    for (const HttpResponse& response : responses) {
        EXPECT_FALSE(response.answered());
        // The ftp address and the malformed one get this error too, so a missing library is
        // reported ahead of an unsupported URL.
        EXPECT_EQ(response.error, HttpClient::LIBRARY_UNAVAILABLE);
        EXPECT_EQ(response.status, 0);
    }
    int loadFailures = 0;
    for (const std::string& line : gTraced)
        loadFailures +=
            line.find("could not be loaded: ") != std::string::npos && line.find(missing) != std::string::npos;
    // Six failed requests on two clients leave one line, so the reason is not repeated per request
    // or per client.
    EXPECT_EQ(loadFailures, 1) << "the reason is traced once";
    EXPECT_FALSE(networkLibraryMapped());
}
