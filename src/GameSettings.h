#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// The identifiers Google Play game services issued for the product: an achievement and a
/// leaderboard for each set (keyed by set id, "1" to "5") and the all-sets achievement.
struct GoogleGamesIds {
    std::map<std::string, std::string, std::less<>> setAchievements;
    std::map<std::string, std::string, std::less<>> setLeaderboards;
    std::string allSetsAchievement;
};

/// The game's service settings. The game's own links and fixed texts are constants here.
/// Everything that belongs to a service (its hosts, identifiers, keys and secrets) is never
/// compiled in: `GameSettings::load` reads it from the environment, else from a settings file
/// outside the repository. A value that is absent (or malformed) leaves the service that needs
/// it switched off. Values are never traced; only the names of the settings are.
class GameSettings {
public:
    // --- Shipped settings ----------------------------------------------------------------

    /// Path of the token server's update resource.
    static constexpr const char* TOKEN_SERVER_PATH = "/token/update";
    /// Path of the push service's device-token resource (the token follows).
    static constexpr const char* PUSH_SERVICE_TOKEN_PATH = "/api/device_tokens/";
    /// The app name sent to the token server.
    static constexpr const char* APP_NAME = "TalvoroFree";
    /// Second argument of the social-network set-up of the sharing client.
    static constexpr const char* SOCIAL_NETWORK_MODE = "free";
    /// The maker's contact page, opened in the browser from the settings panel.
    static constexpr const char* CONTACT_PAGE_URL = "https://talvoro.app/contact";

    /// The product's web page, linked from every shared post.
    static constexpr const char* SHARE_LINK = "https://talvoro.app";
    /// The picture of a social-network post.
    static constexpr const char* SHARE_PICTURE_URL = "https://talvoro.app/images/FBPostIcon.jpg";
    /// The short-message service's web share page, opened where the device has no composer.
    static constexpr const char* WEB_SHARE_URL = "https://twitter.com/intent/tweet";
    /// The maker's and the product's accounts on that service, joined by ",".
    static constexpr const char* WEB_SHARE_RELATED = "talvorogames,talvoro";

    // --- Settings without a built-in value ----------------------------------------------

    /// Android push sender id (digits).
    std::optional<std::string> androidGcmSenderId;
    /// Social-network application id given to the sharing client (digits).
    std::optional<std::string> socialNetworkAppId;
    /// App-store id of the product, given to the rating prompt (digits).
    std::optional<std::string> appStoreId;
    /// Push service application key (22 letters and digits): the user name of the iOS token
    /// registration.
    std::optional<std::string> pushAppKey;
    /// Push service application secret (22 letters and digits): its password.
    std::optional<std::string> pushAppSecret;
    /// Analytics key of the iOS product (20 upper-case letters and digits).
    std::optional<std::string> analyticsKeyIOS;
    /// Analytics key of the Android product.
    std::optional<std::string> analyticsKeyAndroid;
    /// Host (with an optional ":port") of the token server that Android devices register their
    /// push token with.
    std::optional<std::string> tokenServerHost;
    /// Host (with an optional ":port") of the push service that iOS devices register their push
    /// token with.
    std::optional<std::string> pushServiceHost;
    /// Google Play game services identifiers: the achievement and the leaderboard of each set
    /// (index 0 is set "1") and the all-sets achievement.
    std::array<std::optional<std::string>, 5> googleSetAchievementIds;
    std::array<std::optional<std::string>, 5> googleSetLeaderboardIds;
    std::optional<std::string> googleAllSetsAchievementId;

    /// The eleven Google identifiers, or nothing when any of them is missing (the game then
    /// offers no Google controls and never signs in).
    std::optional<GoogleGamesIds> googleGamesIds() const;

    /// Reads the settings: each from its environment variable (`TALVORO_` and the upper-case
    /// name, e.g. TALVORO_PUSH_APP_KEY), else from the settings file. The file is
    /// $TALVORO_SETTINGS_FILE, else $XDG_CONFIG_HOME/talvoro/settings.json, else
    /// ~/.config/talvoro/settings.json: a JSON object with the lower-case names as keys. A
    /// missing file is normal; a path that is not a regular file of at most `MAX_FILE_BYTES`
    /// (a folder, a FIFO, a device), a file that is not such JSON, or a value of the wrong form,
    /// is traced by name and ignored.
    static GameSettings load();

    /// The same with the environment given as a look-up (tests).
    static GameSettings load(const std::function<std::optional<std::string>(const std::string&)>& environment);

    /// The settings file that `load` reads with this environment.
    static std::optional<std::filesystem::path>
    settingsFile(const std::function<std::optional<std::string>(const std::string&)>& environment);

    /// The analytics key for the runtime's version text: its first three letters "IOS" choose
    /// the iOS key, "AND" the Android key; anything else (or a key not set) gives "".
    std::string analyticsKeyFor(const std::string& runtimeVersion) const;

    /// The largest settings file read; a real one holds a few hundred bytes.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

    /// Names of every setting without a built-in value, as they appear in the settings file.
    static const std::vector<std::string>& names();
};
