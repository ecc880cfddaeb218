// Settings without a built-in value come from the environment or a settings file outside the
// repository; what is absent or malformed stays unset.
#include "GameSettings.h"

#include "HeadlessApp.h"
#include "platform/runtime/Trace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace {

// The lookup handed to load and settingsFile. A name in the map gives its value, even an empty
// one; any other name gives nullopt, which is how an unset variable looks.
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
    // Unlike the optional fields, analyticsKeyFor answers with an empty string when it has no key.
    EXPECT_EQ(settings.analyticsKeyFor("IOS 3.9"), "");
    EXPECT_FALSE(settings.tokenServerHost);
    EXPECT_FALSE(settings.pushServiceHost);
    EXPECT_FALSE(settings.googleGamesIds());
    // A setting added to names() changes this count, 7 + 2 + 11, so the number has to be raised
    // with it.
    EXPECT_EQ(GameSettings::names().size(), 20u) << "seven keys and ids, two hosts, eleven Google identifiers";
}

// The hosts go into request URLs: nothing but a host name or address and a port is taken.
TEST(GameSettings, AHostIsOnlyANameWithAnOptionalPort)
{
    struct Case {
        const char* value;
        bool taken;
    };
    for (const Case c : {Case{"tokens.example.org", true}, Case{"127.0.0.1:8080", true}, Case{"push-1.example", true},
                         Case{"example.org/evil", false}, Case{"user@example.org", false},
                         Case{"example.org?x=1", false}, Case{"example.org:", false}, Case{"example.org:99999", false},
                         Case{"-example.org", false}, Case{"exa mple.org", false}, Case{"http://example.org", false}}) {
        SCOPED_TRACE(c.value);
        FakeEnvironment environment;
        // Both variables get the same text, so one table holds the two hosts to the same rule. A
        // colon must be followed by a port, and 99999 is refused because ports end at 65535.
        environment.values = {{"TALVORO_TOKEN_SERVER_HOST", c.value}, {"TALVORO_PUSH_SERVICE_HOST", c.value}};
        const GameSettings settings = GameSettings::load(environment);
        EXPECT_EQ(settings.tokenServerHost.has_value(), c.taken);
        EXPECT_EQ(settings.pushServiceHost.has_value(), c.taken);
    }
}

// The eleven Google identifiers are used only all together; one missing or malformed switches
// the service off.
TEST(GameSettings, TheGoogleIdentifiersCountOnlyWhenAllElevenAreSet)
{
    headless::TempDir dir;
    const auto file = dir.path() / "settings.json";
    nlohmann::json all;
    // Five sets with an achievement and a leaderboard each make ten identifiers; the one for all
    // sets is the eleventh.
    for (int set = 1; set <= 5; ++set) {
        all["google_achievement_set_" + std::to_string(set)] = "CgkIach_" + std::to_string(set);
        all["google_leaderboard_set_" + std::to_string(set)] = "CgkI-lb" + std::to_string(set);
    }
    all["google_achievement_all_sets"] = "CgkIall";
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        bool complete;
    };
    const Case cases[] = {
        {"all eleven", [](nlohmann::json&) {}, true},
        {"one missing", [](nlohmann::json& j) { j.erase("google_leaderboard_set_4"); }, false},
        {"all-sets missing", [](nlohmann::json& j) { j.erase("google_achievement_all_sets"); }, false},
        {"one malformed", [](nlohmann::json& j) { j["google_achievement_set_2"] = "a/b"; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy, so an identifier erased in one case is back in the next.
        nlohmann::json text = all;
        c.change(text);
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before load opens it. A named stream could still hold the text in its buffer at
        // that point. Opening it also truncates what the previous case wrote.
        std::ofstream(file) << text.dump();
        FakeEnvironment environment;
        environment.values = {{"TALVORO_SETTINGS_FILE", file.string()}};
        const std::optional<GoogleGamesIds> ids = GameSettings::load(environment).googleGamesIds();
        // A mismatch leaves the test here, and the incomplete cases skip the rest, so ids is never
        // dereferenced while empty.
        ASSERT_EQ(ids.has_value(), c.complete);
        if (!ids)
            continue;
        EXPECT_EQ(ids->setAchievements.at("1"), "CgkIach_1");
        EXPECT_EQ(ids->setLeaderboards.at("5"), "CgkI-lb5");
        EXPECT_EQ(ids->allSetsAchievement, "CgkIall");
        EXPECT_EQ(ids->setAchievements.size(), 5u);
    }
}

TEST(GameSettings, TheEnvironmentComesFirstThenTheSettingsFile)
{
    headless::TempDir dir;
    const auto file = dir.path() / "settings.json";
    // Only the sender id is given in both places, with different values, so the result shows which
    // source won. The app store id is a JSON number on purpose, while its setting is text.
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
    // The start of the argument picks the key: "IOS" gets the one from the file, "AND" the one
    // from the environment, and "WIN" has none.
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
    // The first two texts are not a JSON object at all, and the third is one whose three values
    // each have a wrong form. The last pairs an empty but valid object with bad variables, so
    // there the environment alone is put to the test.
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
        // The path is added to the case's own variables, so the file and the environment are both
        // in play in each round.
        environment.values["TALVORO_SETTINGS_FILE"] = file.string();
        const GameSettings settings = GameSettings::load(environment);
        EXPECT_FALSE(settings.appStoreId);
        EXPECT_FALSE(settings.pushAppKey);
        EXPECT_FALSE(settings.pushAppSecret);
        EXPECT_FALSE(settings.analyticsKeyIOS);
    }
}

// The lines go to a global because collect is a plain function with no state of its own. A test
// clears the list before it sets the sink, and sets the sink back to nullptr after the load.
std::vector<std::string> gTraced;
void collect(const std::string& line) { gTraced.push_back(line); }

// A valid settings file padded with spaces to `bytes`.
std::string paddedSettings(std::size_t bytes)
{
    // Leading spaces are legal in JSON, so the padding changes the size and not the meaning. The
    // bytes asked for must be at least the 26 of the text itself: the subtraction is unsigned and
    // would wrap round for less.
    std::string text = R"({"app_store_id": "123456"})";
    text.insert(0, bytes - text.size(), ' ');
    return text;
}

// Three places times four kinds give twelve rounds. Each must leave the file's setting unset, keep
// the one from the environment and trace exactly one line.
TEST(GameSettings, ASettingsPathThatIsNotARegularFileOfSaneSizeIsTracedAndIgnored)
{
    headless::TempDir dir;
    // Where each way of finding the settings file looks.
    struct Place {
        const char* variable;
        // What the variable is set to. For XDG_CONFIG_HOME and HOME this is a folder, and the
        // lookup appends the rest of the path that stands in file.
        std::filesystem::path value;
        std::filesystem::path file;
    };
    const Place places[] = {
        {"TALVORO_SETTINGS_FILE", dir.path() / "s.json", dir.path() / "s.json"},
        {"XDG_CONFIG_HOME", dir.path() / "cfg", dir.path() / "cfg" / "talvoro" / "settings.json"},
        {"HOME", dir.path() / "home", dir.path() / "home" / ".config" / "talvoro" / "settings.json"},
    };
    // What lies at that path.
    const std::vector<std::pair<const char*, std::function<void(const std::filesystem::path&)>>> kinds = {
        {"a folder", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }},
        {"a FIFO", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a link to a device",
         [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); }},
        {"a file too large",
         [](const std::filesystem::path& at) {
             // One byte over the bound, with a valid id inside, so appStoreId would be set if the
             // size were not checked.
             std::ofstream(at) << paddedSettings(GameSettings::MAX_FILE_BYTES + 1);
         }},
    };
    for (const Place& place : places) {
        for (const auto& [kind, make] : kinds) {
            SCOPED_TRACE(std::string(place.variable) + ", " + kind);
            // The round before may have left something at the same path, and mkfifo and
            // create_symlink fail on an existing name. For the link, remove_all removes the link
            // itself and not the device.
            std::filesystem::remove_all(dir.path() / "s.json");
            std::filesystem::remove_all(dir.path() / "cfg");
            std::filesystem::remove_all(dir.path() / "home");
            std::filesystem::create_directories(place.file.parent_path());
            // A failed ASSERT inside a maker returns from that lambda only, and the round goes on.
            make(place.file);
            FakeEnvironment environment;
            // Just one of the three path variables is set, so the lookup cannot find its file in
            // another place.
            environment.values = {{place.variable, place.value.string()},
                                  {"TALVORO_PUSH_APP_KEY", "abcdefghijklmnopqrstuv"}};
            gTraced.clear();
            runtime::Trace::setSink(&collect);
            // An ordinary open of a FIFO for reading waits for a writer, and /dev/zero has no end.
            // A load that read before it checked the kind of file would hang here instead of
            // failing.
            const GameSettings settings = GameSettings::load(environment);
            // The sink comes off before the first ASSERT, which could otherwise leave the test
            // with collect still installed.
            runtime::Trace::setSink(nullptr);
            EXPECT_FALSE(settings.appStoreId);
            EXPECT_EQ(settings.pushAppKey, "abcdefghijklmnopqrstuv") << "the environment still counts";
            ASSERT_EQ(gTraced.size(), 1u);
            // With a start position of 0, rfind can match only at the beginning, so this is a
            // prefix test. The reason in the brackets is left open.
            EXPECT_EQ(gTraced[0].rfind("Settings file " + place.file.string() + " cannot be read (", 0), 0u)
                << gTraced[0];
            EXPECT_TRUE(gTraced[0].ends_with("): ignored")) << gTraced[0];
        }
    }
}

TEST(GameSettings, ASettingsFileUpToItsBoundIsRead)
{
    headless::TempDir dir;
    const auto file = dir.path() / "settings.json";
    // The bound is inclusive: exactly MAX_FILE_BYTES is still read, and one byte more is refused
    // in the test above.
    std::ofstream(file) << paddedSettings(GameSettings::MAX_FILE_BYTES);
    FakeEnvironment environment;
    environment.values = {{"TALVORO_SETTINGS_FILE", file.string()}};
    EXPECT_EQ(GameSettings::load(environment).appStoreId, "123456");
    // A missing file is normal and is not traced.
    std::filesystem::remove(file);
    gTraced.clear();
    runtime::Trace::setSink(&collect);
    EXPECT_FALSE(GameSettings::load(environment).appStoreId);
    runtime::Trace::setSink(nullptr);
    EXPECT_TRUE(gTraced.empty());
}

TEST(GameSettings, TheSettingsFileLivesInTheUsersConfiguration)
{
    FakeEnvironment environment;
    // Variables are added and none is taken away, so each step also shows precedence:
    // XDG_CONFIG_HOME beats HOME, and TALVORO_SETTINGS_FILE beats both.
    environment.values = {{"HOME", "/home/p"}};
    EXPECT_EQ(GameSettings::settingsFile(environment), std::filesystem::path("/home/p/.config/talvoro/settings.json"));
    environment.values["XDG_CONFIG_HOME"] = "/cfg";
    EXPECT_EQ(GameSettings::settingsFile(environment), std::filesystem::path("/cfg/talvoro/settings.json"));
    // This value is the whole path of the file; nothing is appended to it.
    environment.values["TALVORO_SETTINGS_FILE"] = "/elsewhere/s.json";
    EXPECT_EQ(GameSettings::settingsFile(environment), std::filesystem::path("/elsewhere/s.json"));
    EXPECT_FALSE(GameSettings::settingsFile(FakeEnvironment{}));
}

} // namespace
