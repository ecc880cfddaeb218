// The service settings as the game reads them at start-up: a settings file and `TALVORO_*`
// variables of the environment. The input is the file's text, then (after a NUL byte, if any)
// environment lines "TALVORO_NAME=VALUE". Whatever the bytes, every setting loaded has the form
// its service expects, a well-formed variable wins over the file, the Google identifiers count
// only all together, and no key or secret that was loaded is ever traced.
#include "GameSettings.h"
#include "platform/runtime/Trace.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

struct TempFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("talvoro-settings-fuzz-" + std::to_string(::getpid()) + ".json");
    ~TempFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
};

std::vector<std::string> gTraced;
void collect(const std::string& line) { gTraced.push_back(line); }

bool all(const std::string& value, bool (*test)(unsigned char))
{
    return std::all_of(value.begin(), value.end(), [test](char c) { return test(static_cast<unsigned char>(c)); });
}
bool digit(unsigned char c) { return std::isdigit(c) != 0; }
bool alnum(unsigned char c) { return std::isalnum(c) != 0; }
bool upperOrDigit(unsigned char c) { return std::isupper(c) != 0 || std::isdigit(c) != 0; }
bool hostChar(unsigned char c) { return std::isalnum(c) != 0 || c == '-' || c == '.' || c == ':'; }
bool idChar(unsigned char c) { return std::isalnum(c) != 0 || c == '-' || c == '_'; }

void require(bool holds)
{
    if (!holds)
        __builtin_trap();
}

void requireForm(const std::optional<std::string>& value, bool (*test)(unsigned char), std::size_t min, std::size_t max)
{
    if (value)
        require(value->size() >= min && value->size() <= max && all(*value, test));
}

// The setting's upper-case variable name ("TALVORO_APP_STORE_ID").
std::string variable(const std::string& name)
{
    std::string upper = "TALVORO_" + name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\0'), input.size());

    // The file is written afresh for every input (and removed when the run ends); nothing else
    // outlives an input.
    static const TempFile file;
    std::ofstream(file.path, std::ios::binary | std::ios::trunc)
        .write(input.data(), static_cast<std::streamsize>(split));

    std::map<std::string, std::string> environment;
    std::string_view lines = input.substr(std::min(split + 1, input.size()));
    while (!lines.empty()) {
        const std::string_view line = lines.substr(0, lines.find('\n'));
        lines.remove_prefix(std::min(line.size() + 1, lines.size()));
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && line.starts_with("TALVORO_"))
            environment[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    }
    environment["TALVORO_SETTINGS_FILE"] = file.path.string();

    gTraced.clear();
    runtime::Trace::setSink(&collect);
    const GameSettings settings = GameSettings::load([&](const std::string& name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        return found == environment.end() ? std::nullopt : std::optional<std::string>(found->second);
    });
    runtime::Trace::setSink(nullptr);

    requireForm(settings.androidGcmSenderId, digit, 1, 32);
    requireForm(settings.socialNetworkAppId, digit, 1, 32);
    requireForm(settings.appStoreId, digit, 1, 32);
    requireForm(settings.pushAppKey, alnum, 22, 22);
    requireForm(settings.pushAppSecret, alnum, 22, 22);
    requireForm(settings.analyticsKeyIOS, upperOrDigit, 20, 20);
    requireForm(settings.analyticsKeyAndroid, upperOrDigit, 20, 20);
    requireForm(settings.tokenServerHost, hostChar, 1, 253 + 6);
    requireForm(settings.pushServiceHost, hostChar, 1, 253 + 6);
    for (std::size_t i = 0; i < settings.googleSetAchievementIds.size(); ++i) {
        requireForm(settings.googleSetAchievementIds[i], idChar, 1, 100);
        requireForm(settings.googleSetLeaderboardIds[i], idChar, 1, 100);
    }
    requireForm(settings.googleAllSetsAchievementId, idChar, 1, 100);

    // A variable of the right form is taken as it is, whatever the file says.
    const std::pair<const char*, const std::optional<std::string>*> checked[] = {
        {"app_store_id", &settings.appStoreId},
        {"push_app_key", &settings.pushAppKey},
        {"analytics_key_ios", &settings.analyticsKeyIOS},
        {"token_server_host", &settings.tokenServerHost},
    };
    for (const auto& [name, value] : checked) {
        const auto given = environment.find(variable(name));
        if (given != environment.end() && !given->second.empty() && *value)
            require(**value == given->second);
    }

    bool everyGoogleId = settings.googleAllSetsAchievementId.has_value();
    for (std::size_t i = 0; i < settings.googleSetAchievementIds.size(); ++i)
        everyGoogleId = everyGoogleId && settings.googleSetAchievementIds[i] && settings.googleSetLeaderboardIds[i];
    require(settings.googleGamesIds().has_value() == everyGoogleId);

    // Keys and secrets never reach the trace (shorter values could occur in any text by chance).
    for (const std::optional<std::string>* secret :
         {&settings.pushAppKey, &settings.pushAppSecret, &settings.analyticsKeyIOS, &settings.analyticsKeyAndroid})
        if (*secret)
            for (const std::string& line : gTraced)
                require(line.find(**secret) == std::string::npos);
    return 0;
}
