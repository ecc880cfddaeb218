/*
 * Loads the game's service settings into a GameSettings value and derives from it what callers
 * need. One table gives each setting its name, its destination member and a check of its form;
 * load walks that table, takes each value from the environment or else from one JSON file, and
 * stores it only if the check passes. The list of names comes from the same table, so a new row
 * reaches both. Unreadable files and malformed values are traced and skipped, leaving the member
 * empty, and no loaded settings are kept here between calls.
 */
#include "GameSettings.h"

#include "platform/runtime/RegularFile.h"
#include "platform/runtime/Trace.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

using Environment = std::function<std::optional<std::string>(const std::string&)>;

// True for an empty string, so each caller must bound the length itself.
bool allOf(const std::string& value, int (*test)(int))
{
    // The unsigned char parameter matters: the character tests are undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    return std::all_of(value.begin(), value.end(), [test](unsigned char c) { return test(c) != 0; });
}

int isUpperOrDigit(int c) { return std::isupper(c) || std::isdigit(c); }

// One row of the settings table. The slot is a plain function that returns a reference into
// whichever GameSettings it is given, so the shared table holds no pointer to a particular object.
struct Field {
    std::string name;
    std::optional<std::string>& (*slot)(GameSettings&);
    // Whether a value has the form the service expects.
    bool (*valid)(const std::string&);
};

// The value stays text and is never converted, so 32 digits cannot overflow anything.
bool digits(const std::string& v) { return !v.empty() && v.size() <= 32 && allOf(v, std::isdigit); }

bool pushCredential(const std::string& v) { return v.size() == 22 && allOf(v, std::isalnum); }

bool analyticsKey(const std::string& v) { return v.size() == 20 && allOf(v, isUpperOrDigit); }

// A host name or address, with an optional port: nothing that could add a path, a query or user
// information to the URL it goes into.
bool host(const std::string& v)
{
    // Splits at the first colon: "example.org:8080" gives the name "example.org" and the port
    // "8080". Without a colon, substr with npos takes the whole text. A second colon ends up in
    // the port and fails the digit test there.
    const std::size_t colon = v.find(':');
    const std::string name = v.substr(0, colon);
    if (name.empty() || name.size() > 253 || name.front() == '-' || name.front() == '.')
        return false;
    const bool nameOk =
        std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '.'; });
    if (!nameOk)
        return false;
    if (colon == std::string::npos)
        return true;
    const std::string port = v.substr(colon + 1);
    // The order of these tests matters. std::stoi runs only on one to five digits, at most 99999,
    // so it can neither throw nor overflow; the range then refuses 0 and 65536.
    return !port.empty() && port.size() <= 5 && allOf(port, std::isdigit) && std::stoi(port) > 0 &&
           std::stoi(port) <= 65535;
}

// An identifier the game service issued: letters, digits, "_" and "-".
bool googleId(const std::string& v)
{
    return !v.empty() && v.size() <= 100 &&
           std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

// Every setting without a built-in value: its name in the settings file, where it goes and the
// form its value must have.
// clang-format off
const std::vector<Field>& fields()
{
    using S = GameSettings;
    // Built on first use and shared afterwards. Names must be lower case, since the environment
    // variable is derived from them, and the set number in a name is one more than its array
    // index.
    static const std::vector<Field> all{
        {"android_gcm_sender_id",       [](S& s) -> auto& { return s.androidGcmSenderId; },         digits},
        {"social_network_app_id",       [](S& s) -> auto& { return s.socialNetworkAppId; },         digits},
        {"app_store_id",                [](S& s) -> auto& { return s.appStoreId; },                 digits},
        {"push_app_key",                [](S& s) -> auto& { return s.pushAppKey; },                 pushCredential},
        {"push_app_secret",             [](S& s) -> auto& { return s.pushAppSecret; },              pushCredential},
        {"analytics_key_ios",           [](S& s) -> auto& { return s.analyticsKeyIOS; },            analyticsKey},
        {"analytics_key_android",       [](S& s) -> auto& { return s.analyticsKeyAndroid; },        analyticsKey},
        {"token_server_host",           [](S& s) -> auto& { return s.tokenServerHost; },            host},
        {"push_service_host",           [](S& s) -> auto& { return s.pushServiceHost; },            host},
        {"google_achievement_set_1",    [](S& s) -> auto& { return s.googleSetAchievementIds[0]; }, googleId},
        {"google_achievement_set_2",    [](S& s) -> auto& { return s.googleSetAchievementIds[1]; }, googleId},
        {"google_achievement_set_3",    [](S& s) -> auto& { return s.googleSetAchievementIds[2]; }, googleId},
        {"google_achievement_set_4",    [](S& s) -> auto& { return s.googleSetAchievementIds[3]; }, googleId},
        {"google_achievement_set_5",    [](S& s) -> auto& { return s.googleSetAchievementIds[4]; }, googleId},
        {"google_leaderboard_set_1",    [](S& s) -> auto& { return s.googleSetLeaderboardIds[0]; }, googleId},
        {"google_leaderboard_set_2",    [](S& s) -> auto& { return s.googleSetLeaderboardIds[1]; }, googleId},
        {"google_leaderboard_set_3",    [](S& s) -> auto& { return s.googleSetLeaderboardIds[2]; }, googleId},
        {"google_leaderboard_set_4",    [](S& s) -> auto& { return s.googleSetLeaderboardIds[3]; }, googleId},
        {"google_leaderboard_set_5",    [](S& s) -> auto& { return s.googleSetLeaderboardIds[4]; }, googleId},
        {"google_achievement_all_sets", [](S& s) -> auto& { return s.googleAllSetsAchievementId; }, googleId},
    };
    return all;
}
// clang-format on

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Gives a JSON object whatever happens, empty on failure, so the caller can look up keys without
// checking.
nlohmann::json readSettingsFile(const std::filesystem::path& file)
{
    const runtime::RegularFile::Read read = runtime::RegularFile::read(file, GameSettings::MAX_FILE_BYTES);
    if (read.missing)
        return nlohmann::json::object();
    if (!read.ok) {
        runtime::Trace::line("Settings file " + file.string() + " cannot be read (" + read.reason + "): ignored");
        return nlohmann::json::object();
    }
    // The false argument turns off exceptions: bad JSON yields a discarded value, which is not an
    // object and so takes the same branch as a valid array or number.
    nlohmann::json parsed = nlohmann::json::parse(read.contents, nullptr, false);
    if (!parsed.is_object()) {
        runtime::Trace::line("Settings file " + file.string() + " is not a JSON object: ignored");
        return nlohmann::json::object();
    }
    return parsed;
}

} // namespace

GameSettings GameSettings::load()
{
    return load([](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value)
            return std::nullopt;
        // Reached only for a non-null pointer, because building a string from null is undefined.
        // An unset variable has already returned nothing.
        return std::string(value);
    });
}

std::optional<std::filesystem::path> GameSettings::settingsFile(const Environment& environment)
{
    // Empty variables count as unset. The first usable one decides without checking that the file
    // exists, so a missing file named here does not lead on to the next location.
    if (auto file = environment("TALVORO_SETTINGS_FILE"); file && !file->empty())
        return std::filesystem::path(*file);
    if (auto config = environment("XDG_CONFIG_HOME"); config && !config->empty())
        return std::filesystem::path(*config) / "talvoro" / "settings.json";
    if (auto home = environment("HOME"); home && !home->empty())
        return std::filesystem::path(*home) / ".config" / "talvoro" / "settings.json";
    return std::nullopt;
}

GameSettings GameSettings::load(const Environment& environment)
{
    GameSettings settings;
    const auto file = settingsFile(environment);
    const nlohmann::json fromFile = file ? readSettingsFile(*file) : nlohmann::json::object();
    for (const Field& field : fields()) {
        std::optional<std::string> value = environment("TALVORO_" + upper(field.name));
        // An empty variable falls back to the file. There, an unquoted whole number is accepted as
        // well: 12345 becomes "12345". Negative or fractional numbers and other types are dropped
        // without a trace.
        if (!value || value->empty()) {
            const auto it = fromFile.find(field.name);
            if (it != fromFile.end() && it->is_string())
                value = it->get<std::string>();
            else if (it != fromFile.end() && it->is_number_unsigned())
                value = std::to_string(it->get<std::uint64_t>());
            else
                value.reset();
        }
        // A malformed environment value does not fall back to the file; the setting stays unset.
        if (value && !value->empty() && !field.valid(*value)) {
            // The value itself may be a secret: only the setting's name is traced.
            runtime::Trace::line("Setting " + field.name + " has the wrong form: ignored");
            value.reset();
        }
        // An empty string in the file gets this far untraced and is dropped here, so every member
        // that load fills is non-empty and well formed.
        if (value && !value->empty())
            field.slot(settings) = std::move(value);
    }
    return settings;
}

std::string GameSettings::analyticsKeyFor(const std::string& runtimeVersion) const
{
    // A text shorter than three characters is taken whole and matches neither prefix. The
    // comparison is case-sensitive.
    const std::string prefix = runtimeVersion.substr(0, 3);
    if (prefix == "IOS")
        return analyticsKeyIOS.value_or("");
    if (prefix == "AND")
        return analyticsKeyAndroid.value_or("");
    return "";
}

const std::vector<std::string>& GameSettings::names()
{
    // Filled once, in table order; the returned reference stays valid for later calls.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> list;
        for (const Field& field : fields())
            list.push_back(field.name);
        return list;
    }();
    return all;
}

std::optional<GoogleGamesIds> GameSettings::googleGamesIds() const
{
    GoogleGamesIds ids;
    for (std::size_t i = 0; i < googleSetAchievementIds.size(); ++i) {
        // All or nothing: one missing identifier discards what has been collected so far.
        if (!googleSetAchievementIds[i] || !googleSetLeaderboardIds[i])
            return std::nullopt;
        // Index 0 becomes key "1" and index 4 key "5", matching the numbering in the table.
        const std::string setID = std::to_string(i + 1);
        ids.setAchievements[setID] = *googleSetAchievementIds[i];
        ids.setLeaderboards[setID] = *googleSetLeaderboardIds[i];
    }
    if (!googleAllSetsAchievementId)
        return std::nullopt;
    ids.allSetsAchievement = *googleAllSetsAchievementId;
    return ids;
}
