#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

/// The game's service settings. Identifiers and hosts that are not secret are constants here,
/// with the values the game ships with. Credentials and per-product keys are never compiled in:
/// `GameSettings::load` reads them from the environment, else from a settings file outside the
/// repository. A value that is absent (or malformed) leaves the service that needs it switched
/// off. Values are never traced; only the names of the settings are.
class GameSettings {
public:
    // --- Shipped settings ----------------------------------------------------------------

    /// Host of the token server that Android devices register their push token with.
    static constexpr const char* TOKEN_SERVER_HOST = "tokens.talvoro.app";
    /// Path of the token server's update resource.
    static constexpr const char* TOKEN_SERVER_PATH = "/token/update";
    /// Host of the push service that iOS devices register their push token with.
    static constexpr const char* PUSH_SERVICE_HOST = "push.talvoro.app";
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
    /// Google Play game services: the achievement for completing each set, by set id. The
    /// service issues the real identifiers; these are the names the game's service
    /// configuration gives them.
    static inline const std::map<std::string, std::string, std::less<>> GOOGLE_SET_ACHIEVEMENT_IDS = {
        {"1", "achievement_set_1"}, {"2", "achievement_set_2"}, {"3", "achievement_set_3"},
        {"4", "achievement_set_4"}, {"5", "achievement_set_5"}};
    /// The leaderboard of each set's total time (milliseconds), by set id.
    static inline const std::map<std::string, std::string, std::less<>> GOOGLE_SET_LEADERBOARD_IDS = {
        {"1", "leaderboard_set_1"}, {"2", "leaderboard_set_2"}, {"3", "leaderboard_set_3"},
        {"4", "leaderboard_set_4"}, {"5", "leaderboard_set_5"}};
    /// The achievement for completing every set.
    static constexpr const char* GOOGLE_ALL_SETS_ACHIEVEMENT_ID = "achievement_all_sets";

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

    /// Reads the settings: each from its environment variable (`TALVORO_` and the upper-case
    /// name, e.g. TALVORO_PUSH_APP_KEY), else from the settings file. The file is
    /// $TALVORO_SETTINGS_FILE, else $XDG_CONFIG_HOME/talvoro/settings.json, else
    /// ~/.config/talvoro/settings.json: a JSON object with the lower-case names as keys. A
    /// missing file is normal; a file that is not such JSON, or a value of the wrong form, is
    /// traced by name and ignored.
    static GameSettings load();

    /// The same with the environment given as a look-up (tests).
    static GameSettings load(const std::function<std::optional<std::string>(const std::string&)>& environment);

    /// The settings file that `load` reads with this environment.
    static std::optional<std::filesystem::path> settingsFile(
        const std::function<std::optional<std::string>(const std::string&)>& environment);

    /// The analytics key for the runtime's version text: its first three letters "IOS" choose
    /// the iOS key, "AND" the Android key; anything else (or a key not set) gives "".
    std::string analyticsKeyFor(const std::string& runtimeVersion) const;

    /// Names of every setting without a built-in value, as they appear in the settings file.
    static const std::vector<std::string>& names();
};
