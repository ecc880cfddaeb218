// The whole game in-process on the headless runtime with recording service fakes: the device
// token goes to the token server (a real local HTTP server on 127.0.0.1) only in its platform's
// form; the push service's credentials travel on its one request; a notification's link is opened
// only as a plain web address; the rating prompt's reports are logged as events.
#include "GameHarness.h"
#include "ServingThread.h"

#include "PushMessages.h"
#include "Scenes/GameScene.h"
#include "Utils/DeviceCapabilities.h"
#include "Utils/LocalStorage.h"

#include "platform/runtime/Trace.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

using coretest::Game;

namespace {

// What the local token server saw of one request.
struct Seen {
    std::string method;
    std::string path;
    std::string query;
    std::string authorization;
    std::string body;
};

class TokenServer {
public:
    TokenServer()
    {
        auto record = [this](const httplib::Request& rq, httplib::Response& rs) {
            std::string query;
            for (const auto& [key, value] : rq.params)
                query += (query.empty() ? "" : "&") + key + "=" + value;
            std::lock_guard<std::mutex> lock(mMutex);
            mSeen.push_back({rq.method, rq.path, query, rq.get_header_value("Authorization"), rq.body});
            rs.set_content("ok", "text/plain");
        };
        mServer.Put(R"(/.*)", record);
        mServer.Get(R"(/.*)", record);
        mServing.emplace(mServer);
    }
    std::string host() const { return mServing->host(); }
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

std::vector<std::string> gTraced;
void collect(const std::string& line) { gTraced.push_back(line); }

bool tracedWith(const std::string& part)
{
    return std::any_of(gTraced.begin(), gTraced.end(),
                       [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

const std::string IOS_TOKEN = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789ABCDEF";

GameSettings pushSettings(const std::string& host)
{
    GameSettings settings;
    settings.androidGcmSenderId = "123456789012";
    settings.pushAppKey = "abcdefghijklmnopqrstuv";
    settings.pushAppSecret = "ABCDEFGHIJKLMNOPQRSTUV";
    settings.tokenServerHost = host;
    settings.pushServiceHost = host;
    settings.appStoreId = "987654321";
    settings.analyticsKeyIOS = "ABCDEFGHIJ0123456789";
    settings.analyticsKeyAndroid = "ZYXWVUTSRQ9876543210";
    return settings;
}

class PushTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalStorage::reset();
        DeviceCapabilities::reset();
        gTraced.clear();
        runtime::Trace::setSink(&collect);
    }
    void TearDown() override
    {
        game.reset();
        runtime::Trace::setSink(nullptr);
        LocalStorage::reset();
        DeviceCapabilities::reset();
    }

    // Starts a game as `device` whose push registration gives `token`, and runs until the
    // registration's report and any request have had time to arrive.
    void start(const std::string& device, const std::string& token, const std::string& host)
    {
        game = std::make_unique<Game>(device, dir.path(), true, pushSettings(host));
        game->fakes.push->token = token;
        game->app().setUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        ASSERT_TRUE(game->runToPlay());
        settle();
    }
    // Runs frames for a while of real time, so the local server can answer.
    void settle()
    {
        for (int i = 0; i < 50; ++i) {
            game->driver().runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
    }

    headless::TempDir dir{"push-e2e"};
    std::unique_ptr<Game> game;
    std::vector<std::string> opened;
};

// Android registers its token with the token server: one PUT, no body, no credentials, the
// token in the query as received.
TEST_F(PushTest, AnAndroidTokenIsPutToTheTokenServer)
{
    TokenServer server;
    const std::string token = "fGcm-Token_1:APA91bH";
    start("android", token, server.host());
    const std::vector<Seen> seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "PUT");
    EXPECT_EQ(seen[0].path, "/token/update");
    EXPECT_EQ(seen[0].query, "app=TalvoroFree&token=" + token);
    EXPECT_EQ(seen[0].authorization, "") << "the token server gets no credentials";
    EXPECT_EQ(seen[0].body, "");
    EXPECT_TRUE(game->fakes.log.contains("push.registerForPush(123456789012)"));
}

// iOS registers with the push service over HTTPS, the credentials on that one request only.
TEST(PushMessages, TheIOSRegistrationCarriesTheCredentialsOverHttpsOnly)
{
    const net::HttpRequest request =
        PushMessages::pushServiceRequest("push.example.test", IOS_TOKEN, {"abcdefghijklmnopqrstuv", "s3cret"});
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.url, "https://push.example.test/api/device_tokens/" + IOS_TOKEN);
    ASSERT_TRUE(request.credentials);
    EXPECT_EQ(request.credentials->user, "abcdefghijklmnopqrstuv");
    EXPECT_EQ(request.credentials->password, "s3cret");
    EXPECT_EQ(request.body, "");

    const net::HttpRequest android = PushMessages::tokenServerRequest("tokens.example.test", "abc");
    EXPECT_EQ(android.url, "http://tokens.example.test/token/update?app=TalvoroFree&token=abc");
    EXPECT_FALSE(android.credentials) << "nothing secret goes over plain HTTP";
}

// On iOS the token goes to the push service's host over HTTPS: a plain-HTTP server there never
// sees a request (so never the credentials), and the failure is only traced.
TEST_F(PushTest, AnIOSTokenGoesOnlyOverTlsToThePushService)
{
    TokenServer server;
    start("ios", IOS_TOKEN, server.host());
    EXPECT_TRUE(game->fakes.log.contains("push.registerForPush()"));
    EXPECT_TRUE(server.seen().empty());
    EXPECT_TRUE(tracedWith("HTTP request 1: PUT https://127.0.0.1")) << "the request was made, over TLS";
    EXPECT_TRUE(tracedWith("Push service: "));
    for (const std::string& line : gTraced) {
        EXPECT_EQ(line.find(IOS_TOKEN), std::string::npos) << line;
        EXPECT_EQ(line.find("ABCDEFGHIJKLMNOPQRSTUV"), std::string::npos) << line;
    }
}

// A token that is not in its platform's form never reaches a request: "." and ".." would turn
// the path into another resource, "/", "?", "&", "%" and spaces would change the path or query.
TEST_F(PushTest, ATokenOfAnotherFormIsRefusedWithATraceLine)
{
    struct Case {
        const char* device;
        std::string token;
    };
    const Case cases[] = {
        {"android", "."},
        {"android", ".."},
        {"android", "a/../b"},
        {"android", "tok?x=1"},
        {"android", "tok&app=Other"},
        {"android", "%2e%2e"},
        {"android", "tok en"},
        {"android", std::string(4097, 'a')},
        {"ios", "."},
        {"ios", IOS_TOKEN.substr(1)},
        {"ios", IOS_TOKEN + "0"},
        {"ios", "g" + IOS_TOKEN.substr(1)},
        {"ios", "fGcm-Token_1:APA91bH"},
    };
    TokenServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + c.token.substr(0, 20));
        game.reset();
        LocalStorage::reset();
        DeviceCapabilities::reset();
        gTraced.clear();
        start(c.device, c.token, server.host());
        EXPECT_TRUE(tracedWith("Push token refused: not a device token of this platform"));
        EXPECT_FALSE(tracedWith("HTTP request"));
    }
    EXPECT_TRUE(server.seen().empty());
}

// A refused registration is traced and nothing else happens: no request, no second try.
TEST_F(PushTest, ARefusalIsOnlyTraced)
{
    TokenServer server;
    game = std::make_unique<Game>("android", dir.path(), true, pushSettings(server.host()));
    game->fakes.push->refuse = true;
    ASSERT_TRUE(game->runToPlay());
    settle();
    EXPECT_TRUE(tracedWith("Push registration refused: 1 refused"));
    EXPECT_EQ(std::count(game->fakes.log.calls().begin(), game->fakes.log.calls().end(),
                         "push.registerForPush(123456789012)"),
              1);
    EXPECT_TRUE(server.seen().empty());
}

// A notification's link opens through the runtime's opener only when it is an http or https
// address without user information; a null link, another scheme or no payload opens nothing.
// On iOS an invocation opens the link only when a notification was its reason.
TEST_F(PushTest, ANotificationOpensOnlyAPlainWebLink)
{
    struct Case {
        const char* name;
        std::optional<nlohmann::json> payload;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"https link", nlohmann::json{{"link", "https://example.org/news"}}, {"https://example.org/news"}},
        {"http link", nlohmann::json{{"link", "http://example.org/"}}, {"http://example.org/"}},
        {"null link", nlohmann::json{{"link", nullptr}}, {}},
        {"no link", nlohmann::json{{"title", "hi"}}, {}},
        {"javascript", nlohmann::json{{"link", "javascript:alert(1)"}}, {}},
        {"file", nlohmann::json{{"link", "file:///etc/passwd"}}, {}},
        {"user information", nlohmann::json{{"link", "https://example.org@evil.example/"}}, {}},
        {"a number", nlohmann::json{{"link", 42}}, {}},
        {"no payload", std::nullopt, {}},
    };
    start("android", "fGcm-Token_1", "127.0.0.1:9");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        game->fakes.push->queueNotification(c.payload);
        game->driver().runFrames(2);
        EXPECT_EQ(opened, c.opened);
    }

    game.reset();
    LocalStorage::reset();
    DeviceCapabilities::reset();
    start("ios", IOS_TOKEN, "127.0.0.1:9");
    struct Invocation {
        const char* reason;
        nlohmann::json link;
        std::vector<std::string> opened;
    };
    for (const Invocation& c :
         {Invocation{runtime::InvokeEvent::REASON_NOTIFICATION, "https://example.org/a", {"https://example.org/a"}},
          Invocation{runtime::InvokeEvent::REASON_NOTIFICATION, nullptr, {}},
          Invocation{runtime::InvokeEvent::REASON_NOTIFICATION, "ftp://example.org/", {}},
          Invocation{runtime::InvokeEvent::REASON_STANDARD, "https://example.org/b", {}}}) {
        SCOPED_TRACE(c.reason);
        opened.clear();
        runtime::InvokeEvent event;
        event.reason = c.reason;
        event.arguments.push_back(nlohmann::json{{"link", c.link}});
        game->driver().invoke(event);
        EXPECT_EQ(opened, c.opened);
    }
}

// Each of the prompt's five reports is logged as its event; "Ask Me Later" resets the prompt's
// conditions first, the others reset nothing.
TEST_F(PushTest, TheRatingPromptsReportsAreLoggedAsEvents)
{
    start("ios", IOS_TOKEN, "127.0.0.1:9");
    EXPECT_TRUE(game->fakes.log.contains("ratePrompt.create(987654321)"));
    const services::RatePromptSettings& created = game->fakes.ratePrompt->settings;
    EXPECT_EQ(created.title, "Rate This App");
    EXPECT_EQ(created.conditions, (std::array<int, 4>{0, 15, 0, 0}));
    struct Case {
        runtime::ListenerList<> services::RatePromptClient::*report;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {&services::RatePromptClient::userDidRate, {"analytics.logEvent(ratebox_user_did_rate)"}},
        {&services::RatePromptClient::userAskedLater,
         {"ratePrompt.resetConditions()", "analytics.logEvent(ratebox_user_declined_rate)"}},
        {&services::RatePromptClient::userDeclined, {"analytics.logEvent(ratebox_user_will_not_rate)"}},
        {&services::RatePromptClient::notShownForNetwork, {"analytics.logEvent(ratebox_prompt_display_network_error)"}},
        {&services::RatePromptClient::promptShown, {"analytics.logEvent(ratebox_prompt_showing)"}},
    };
    for (const Case& c : cases) {
        game->fakes.log.clear();
        game->fakes.ratePrompt->queue(game->fakes.ratePrompt->*c.report);
        game->driver().runFrames(2);
        EXPECT_EQ(game->fakes.log.calls(), c.calls);
    }
}

// Wins count towards the prompt only when the prompt was created, not without the app-store id.
TEST_F(PushTest, WinsCountOnTheRatingPromptOnlyWhenItExists)
{
    struct Case {
        const char* name;
        bool appStoreId;
        bool counted;
    };
    for (const Case& c : {Case{"prompt", true, true}, Case{"no app-store id", false, false}}) {
        SCOPED_TRACE(c.name);
        game.reset();
        LocalStorage::reset();
        DeviceCapabilities::reset();
        GameSettings settings = pushSettings("127.0.0.1:9");
        if (!c.appStoreId)
            settings.appStoreId.reset();
        game = std::make_unique<Game>("ios", dir.path(), true, settings);
        ASSERT_TRUE(game->runToPlay());
        EXPECT_EQ(game->fakes.log.contains("ratePrompt.create(987654321)"), c.counted);
        EXPECT_EQ(GameScene::hooks().ratePrompt != nullptr, c.counted);
    }
}

// A device without the rating prompt gets none: nothing is created, the activate does not run
// the launch hook, wins do not count and the prompt's reports log no events.
TEST_F(PushTest, WithoutTheRatingPromptNothingIsAskedOrLogged)
{
    for (const char* device : {"ios", "android"}) {
        SCOPED_TRACE(device);
        game.reset();
        LocalStorage::reset();
        DeviceCapabilities::reset();
        gTraced.clear();
        game = std::make_unique<Game>(device, dir.path(), true, pushSettings("127.0.0.1:9"), EmbeddedAssets::files(),
                                      [](fakes::FakeServices& fakes) { fakes.ratePrompt->supported = false; });
        ASSERT_TRUE(game->runToPlay());
        EXPECT_TRUE(tracedWith("Rating prompt not supported"));
        EXPECT_EQ(GameScene::hooks().ratePrompt, nullptr) << "wins do not count";

        game->driver().suspend();
        game->driver().runFrames(2);
        game->driver().resume();
        game->driver().runFrames(2);
        for (runtime::ListenerList<> services::RatePromptClient::*report :
             {&services::RatePromptClient::userDidRate, &services::RatePromptClient::userAskedLater,
              &services::RatePromptClient::userDeclined, &services::RatePromptClient::notShownForNetwork,
              &services::RatePromptClient::promptShown})
            game->fakes.ratePrompt->queue(game->fakes.ratePrompt->*report);
        game->driver().runFrames(2);
        for (const std::string& call : game->fakes.log.calls()) {
            EXPECT_FALSE(call.starts_with("ratePrompt.")) << call;
            EXPECT_EQ(call.find("ratebox_"), std::string::npos) << call;
        }
    }
}

// A device without push gets no registration: no listeners, no request, on either platform.
TEST_F(PushTest, WithoutPushNothingRegisters)
{
    TokenServer server;
    for (const char* device : {"android", "ios"}) {
        SCOPED_TRACE(device);
        game.reset();
        LocalStorage::reset();
        DeviceCapabilities::reset();
        gTraced.clear();
        game = std::make_unique<Game>(device, dir.path(), true, pushSettings(server.host()), EmbeddedAssets::files(),
                                      [](fakes::FakeServices& fakes) { fakes.push->supported = false; });
        game->fakes.push->token = std::string(device) == "ios" ? IOS_TOKEN : "fGcm-Token_1";
        ASSERT_TRUE(game->runToPlay());
        settle();
        for (const std::string& call : game->fakes.log.calls())
            EXPECT_FALSE(call.starts_with("push.")) << call;
        EXPECT_EQ(game->fakes.push->tokenReceived.size() + game->fakes.push->refused.size() +
                      game->fakes.push->openedFromNotification.size(),
                  0u);
        EXPECT_FALSE(tracedWith("HTTP request"));
    }
    EXPECT_TRUE(server.seen().empty());
}

// On iOS the Game Center client is prepared before push registers; a device without Game Center
// leaves its client untouched and still registers.
TEST_F(PushTest, IOSPreparesGameCenterWhereItIsThereBeforePushRegisters)
{
    for (const bool gameCenter : {true, false}) {
        SCOPED_TRACE(gameCenter ? "Game Center" : "no Game Center");
        game.reset();
        LocalStorage::reset();
        DeviceCapabilities::reset();
        game = std::make_unique<Game>(
            "ios", dir.path(), true, pushSettings("127.0.0.1:9"), EmbeddedAssets::files(),
            [gameCenter](fakes::FakeServices& fakes) { fakes.gameCenter->supported = gameCenter; });
        ASSERT_TRUE(game->runToPlay());
        std::vector<std::string> calls;
        for (const std::string& call : game->fakes.log.calls())
            if (call == "gameCenter.initialize()" || call.starts_with("push.registerForPush"))
                calls.push_back(call);
        const std::vector<std::string> expected =
            gameCenter ? std::vector<std::string>{"gameCenter.initialize()", "push.registerForPush()"}
                       : std::vector<std::string>{"push.registerForPush()"};
        EXPECT_EQ(calls, expected);
    }
}

} // namespace
