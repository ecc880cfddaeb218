// Settings without a built-in value come from the environment or a settings file outside the
// repository; what is absent or malformed stays unset.
#include "GameSettings.h"

#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace {

struct FakeEnvironment {
    std::map<std::string, std::string> values;
    std::optional<std::string> operator()(const std::string& name) const
    {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

TEST(GameSettings, NothingIsBuiltIn)
{
    const GameSettings settings = GameSettings::load(FakeEnvironment{});
    EXPECT_FALSE(settings.androidGcmSenderId);
    EXPECT_FALSE(settings.socialNetworkAppId);
    EXPECT_FALSE(settings.appStoreId);
    EXPECT_FALSE(settings.pushAppKey);
    EXPECT_FALSE(settings.pushAppSecret);
    EXPECT_FALSE(settings.analyticsKeyIOS);
    EXPECT_FALSE(settings.analyticsKeyAndroid);
    EXPECT_EQ(settings.analyticsKeyFor("IOS 3.9"), "");
}

TEST(GameSettings, TheEnvironmentComesFirstThenTheSettingsFile)
{
    headless::TempDir dir;
    const auto file = dir.path() / "settings.json";
    std::ofstream(file) << R"({"app_store_id": 123456, "push_app_key": "abcdefghijklmnopqrstuv",
        "analytics_key_ios": "ABCDEFGHIJ0123456789", "android_gcm_sender_id": "111"})";
    FakeEnvironment environment;
    environment.values = {{"TALVORO_SETTINGS_FILE", file.string()},
                          {"TALVORO_ANDROID_GCM_SENDER_ID", "222"},
                          {"TALVORO_ANALYTICS_KEY_ANDROID", "ZYXWVUTSRQ9876543210"}};

    const GameSettings settings = GameSettings::load(environment);

    EXPECT_EQ(settings.androidGcmSenderId, "222") << "the environment wins";
    EXPECT_EQ(settings.appStoreId, "123456") << "a number in the file is taken as digits";
    EXPECT_EQ(settings.pushAppKey, "abcdefghijklmnopqrstuv");
    EXPECT_FALSE(settings.pushAppSecret);
    EXPECT_EQ(settings.analyticsKeyFor("IOS 3.9"), "ABCDEFGHIJ0123456789");
    EXPECT_EQ(settings.analyticsKeyFor("AND 3.9"), "ZYXWVUTSRQ9876543210");
    EXPECT_EQ(settings.analyticsKeyFor("WIN 3.9"), "");
}

TEST(GameSettings, MalformedValuesAndFilesAreIgnored)
{
    headless::TempDir dir;
    const auto file = dir.path() / "settings.json";
    struct Case {
        const char* fileText;
        std::map<std::string, std::string> environment;
    };
    const std::vector<Case> cases = {
        {"not json at all", {}},
        {"[1, 2]", {}},
        {R"({"app_store_id": "12a", "push_app_key": "short", "analytics_key_ios": "lowercase0123456789a"})", {}},
        {"{}", {{"TALVORO_APP_STORE_ID", "id; rm -rf /"}, {"TALVORO_PUSH_APP_SECRET", "abcdefghijklmnopqrstu!"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileText);
        std::ofstream(file) << c.fileText;
        FakeEnvironment environment{c.environment};
        environment.values["TALVORO_SETTINGS_FILE"] = file.string();
        const GameSettings settings = GameSettings::load(environment);
        EXPECT_FALSE(settings.appStoreId);
        EXPECT_FALSE(settings.pushAppKey);
        EXPECT_FALSE(settings.pushAppSecret);
        EXPECT_FALSE(settings.analyticsKeyIOS);
    }
}

TEST(GameSettings, TheSettingsFileLivesInTheUsersConfiguration)
{
    FakeEnvironment environment;
    environment.values = {{"HOME", "/home/p"}};
    EXPECT_EQ(GameSettings::settingsFile(environment), std::filesystem::path("/home/p/.config/talvoro/settings.json"));
    environment.values["XDG_CONFIG_HOME"] = "/cfg";
    EXPECT_EQ(GameSettings::settingsFile(environment), std::filesystem::path("/cfg/talvoro/settings.json"));
    environment.values["TALVORO_SETTINGS_FILE"] = "/elsewhere/s.json";
    EXPECT_EQ(GameSettings::settingsFile(environment), std::filesystem::path("/elsewhere/s.json"));
    EXPECT_FALSE(GameSettings::settingsFile(FakeEnvironment{}));
}

} // namespace
