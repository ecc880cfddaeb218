#include "GameSettings.h"

#include "platform/runtime/Trace.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

namespace {

using Environment = std::function<std::optional<std::string>(const std::string&)>;

bool allOf(const std::string& value, int (*test)(int))
{
    return std::all_of(value.begin(), value.end(), [test](unsigned char c) { return test(c) != 0; });
}

int isUpperOrDigit(int c)
{
    return std::isupper(c) || std::isdigit(c);
}

struct Field {
    const char* name;
    std::optional<std::string> GameSettings::*member;
    // Whether a value has the form the service expects.
    bool (*valid)(const std::string&);
};

bool digits(const std::string& v)
{
    return !v.empty() && v.size() <= 32 && allOf(v, std::isdigit);
}

bool pushCredential(const std::string& v)
{
    return v.size() == 22 && allOf(v, std::isalnum);
}

bool analyticsKey(const std::string& v)
{
    return v.size() == 20 && allOf(v, isUpperOrDigit);
}

const Field FIELDS[] = {
    {"android_gcm_sender_id", &GameSettings::androidGcmSenderId, digits},
    {"social_network_app_id", &GameSettings::socialNetworkAppId, digits},
    {"app_store_id", &GameSettings::appStoreId, digits},
    {"push_app_key", &GameSettings::pushAppKey, pushCredential},
    {"push_app_secret", &GameSettings::pushAppSecret, pushCredential},
    {"analytics_key_ios", &GameSettings::analyticsKeyIOS, analyticsKey},
    {"analytics_key_android", &GameSettings::analyticsKeyAndroid, analyticsKey},
};

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

nlohmann::json readSettingsFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return nlohmann::json::object();
    nlohmann::json parsed = nlohmann::json::parse(in, nullptr, false);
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
        return std::string(value);
    });
}

std::optional<std::filesystem::path> GameSettings::settingsFile(const Environment& environment)
{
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
    for (const Field& field : FIELDS) {
        std::optional<std::string> value = environment("TALVORO_" + upper(field.name));
        if (!value || value->empty()) {
            const auto it = fromFile.find(field.name);
            if (it != fromFile.end() && it->is_string())
                value = it->get<std::string>();
            else if (it != fromFile.end() && it->is_number_unsigned())
                value = std::to_string(it->get<std::uint64_t>());
            else
                value.reset();
        }
        if (value && !value->empty() && !field.valid(*value)) {
            // The value itself may be a secret: only the setting's name is traced.
            runtime::Trace::line(std::string("Setting ") + field.name + " has the wrong form: ignored");
            value.reset();
        }
        if (value && !value->empty())
            settings.*field.member = std::move(value);
    }
    return settings;
}

std::string GameSettings::analyticsKeyFor(const std::string& runtimeVersion) const
{
    const std::string prefix = runtimeVersion.substr(0, 3);
    if (prefix == "IOS")
        return analyticsKeyIOS.value_or("");
    if (prefix == "AND")
        return analyticsKeyAndroid.value_or("");
    return "";
}

const std::vector<std::string>& GameSettings::names()
{
    static const std::vector<std::string> all = [] {
        std::vector<std::string> list;
        for (const Field& field : FIELDS)
            list.emplace_back(field.name);
        return list;
    }();
    return all;
}
