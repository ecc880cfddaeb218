#pragma once

#include "BackgroundControl.h"
#include "GameSettings.h"
#include "PlayerRecord.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/runtime/ListenerList.h"
#include "platform/services/Services.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace assets {
class AssetManager;
}
namespace runtime {
class Application;
class KeyEvent;
}

class ContextSaver;
class Scene;
class ProgressBar;
class S_UIButton;
class TiledBackground;
class DialogManager;
class GameUI;
class HeadsUpDisplay;
class SceneManager;
class SoundManager;

/// The root object of the display list and the game's service locator: every class reaches the
/// shared managers and the logical stage size through its static accessors.
///
/// Start-up (`start`) fills the services in, in a fixed order: the scene manager, the heads-up
/// display, the dialog manager, the two sound managers, the texture restoration registry and the
/// asset manager. Tests may install their own with `setServices`; `resetServices` returns every
/// static of the class (services, player record, platform facts) to its state before start-up.
class TalvoroGame : public display::Sprite, public BackgroundControl {
public:
    struct Services;

    /// What the document object hands the root when the display list makes it.
    struct Context {
        /// The runtime (must outlive the root).
        runtime::Application* app = nullptr;
        /// The platform's service clients (borrowed; null: none, as if none were supported).
        services::Services* services = nullptr;
        /// Service settings and credentials.
        GameSettings settings;
        /// The shared descriptor that cuts every background picture into its two tile layers.
        std::string backgroundDescriptor;
        /// The descriptor of the bitmap font "Quicksand".
        std::string fontDescriptor;
        /// Whether textures made at run time are restored after a lost GPU context.
        bool lostContextHandling = true;
        /// Builds and wires the concrete managers into the registry (the composition root's
        /// work, run first thing by `start`); empty: none.
        std::function<void(Services&)> buildManagers;
        /// The first screen after Play; empty: none.
        std::function<std::shared_ptr<Scene>()> firstScene;
    };

    /// Everything the accessors hand out. Absent managers answer null; a stage size of 0 means
    /// it has not been set yet.
    struct Services {
        std::shared_ptr<SceneManager> sceneManager;
        std::shared_ptr<DialogManager> dialogManager;
        std::shared_ptr<SoundManager> sfxManager;
        std::shared_ptr<SoundManager> musicManager;
        std::shared_ptr<ContextSaver> contextSaver;
        std::shared_ptr<assets::AssetManager> assets;
        std::shared_ptr<GameUI> ui;
        /// Logical stage size (640 wide).
        int stageWidth = 0;
        int stageHeight = 0;
        /// Screen pixels per stage unit; 0: ask the display host (1 without one).
        float contentScaleFactor = 0;
        /// The runtime's millisecond clock; empty: milliseconds of a steady clock since the
        /// first call.
        std::function<std::int64_t()> millis;
        /// The platform's service clients (borrowed); null: none, as if none were supported.
        services::Services* clients = nullptr;
        /// Opens a URL in the browser or app store; empty: the runtime's.
        std::function<bool(const std::string&)> openURL;
    };

    /// Installs the services (start-up, once; tests, per test).
    static void setServices(Services services);
    /// Drops every service: all accessors answer null or 0 again.
    static void resetServices();

    /// The scene stack.
    static SceneManager* sceneManager();
    /// The dialog manager.
    static DialogManager* dialogManager();
    /// The sound manager of the effects.
    static SoundManager* sfxManager();
    /// The sound manager of the music.
    static SoundManager* musicManager();
    /// The asset manager (its contents once loading has completed).
    static assets::AssetManager* assets();
    /// The texture restoration registry.
    static ContextSaver* contextSaver();
    /// The heads-up display.
    static GameUI* ui();
    /// The same, as the root uses it (null before `start`).
    static HeadsUpDisplay* hud();
    /// Logical stage width (640 once set).
    static int stageWidth();
    /// Logical stage height.
    static int stageHeight();
    /// Screen pixels per stage unit (the screen's full width in pixels / 640).
    static float contentScaleFactor();
    /// The runtime's millisecond clock.
    static std::int64_t millis();
    /// The platform's service clients (sharing, game services, ...), or null.
    static services::Services* serviceClients();
    /// Opens an http or https URL in the browser or app store; answers whether it was handed on
    /// (false without a runtime).
    static bool openURL(const std::string& url);

    // --- Player record ---------------------------------------------------------------------

    /// The player record, or null before loading has completed.
    static nlohmann::json* userData();
    /// Stores the object as the player record; nothing is saved.
    static void setUserData(nlohmann::json record);
    /// Writes the player record into the storage object and asks for the storage file to be
    /// written. While the root runs on a runtime, the writes asked for within a frame become one
    /// at the end of the frame, whenever the storage object changed and its bytes differ from the
    /// file's (at once while suspended or exiting); without one (tools,
    /// tests of a single screen) the file is written now. Answers whether the file was written
    /// or the write is pending.
    static bool saveUserData();
    /// Asks for the storage file to be written (the options and whatever else changed in the
    /// storage object), as `saveUserData` does for the record: on a runtime at the end of the
    /// frame, without one now.
    static bool requestSave();
    /// Writes a pending save now; answers false when a write was needed and failed.
    static bool flushPendingSave();
    /// Whether a write was asked for and has not been done yet.
    static bool savePending();
    /// Hints left: the record's `hints` as a whole number, 0 without a record or field.
    static int hints();
    /// Stores the hint count, saves the record and sends `HINTS_UPDATED_EVENT` to the heads-up
    /// display (also when the count did not change).
    static void setHints(int value);
    /// Sent to the heads-up display whenever the hint count is set.
    static inline const std::string& HINTS_UPDATED_EVENT = PlayerRecord::HINTS_UPDATED_EVENT;

    // --- Platform --------------------------------------------------------------------------

    /// Platform ids answered by `getPlatform`.
    static constexpr const char* ANDROID = "Android";
    static constexpr const char* APPLE = "Apple";
    static constexpr const char* UNKNOWN = "unknown";
    /// "Android", "Apple" or "unknown", detected from the runtime's operating-system string at the
    /// first call.
    static const std::string& getPlatform();
    /// Whether the device has little memory (old iOS devices, a NOOK Color).
    static bool getLowMemDevice();

    // --- Analytics -------------------------------------------------------------------------

    /// Logs a named event when the analytics client is supported and the platform's analytics key
    /// is set; never fails.
    static void logEvent(const std::string& eventName);
    /// Logs an event once per player record: when the record has no field of that name, logs
    /// it, sets the field to true and saves the record (on a runtime, at the end of the frame).
    static void logOneShotEvent(const std::string& eventName);

    // --- The root object ---------------------------------------------------------------------

    /// The root the display list makes: detects the platform and registers the lifecycle
    /// handlers for it.
    explicit TalvoroGame(Context context);
    ~TalvoroGame() override;

    /// Sets the logical stage width (the root-created step, once).
    void setStageWidth(int width);
    /// Sets the logical stage height (the root-created step, once).
    void setStageHeight(int height);

    /// Creates the shared managers, shows the loading screen over the splash textures and loads
    /// the asset queue; once it is loaded, sets up the player record and shows the Play button.
    void start(display::TexturePtr background, display::TexturePtr backgroundInset, display::TexturePtr splash,
               std::shared_ptr<assets::AssetManager> assets);
    /// Loads the storage file and validates (repairing field by field) or creates the player
    /// record and the three options, then writes the file once.
    void setupLocalStorage();

    /// Whether the device-properties answer was asked for and has not come yet.
    bool devicePropertiesPending() const { return mDevicePropertiesListener != 0 && !mDevicePropertiesAnswered; }

    /// Whether the application is suspended (between `onSuspend` and `onResume`).
    bool isSuspended() const { return mIsSuspended; }
    /// The application went to the background: ends the analytics session, saves the progress
    /// of a level being played and the storage file, as exit does (a phone may end a suspended
    /// game without notice), and pauses the sounds (only the first when exiting).
    void onSuspend();
    /// The application came back after a suspend: resumes the sounds and the analytics session.
    void onResume();
    /// The application ends: saves the progress of a level being played, then the storage file,
    /// and releases the sound managers.
    void onExit();
    /// The back key: the heads-up display decides; when it answers "close", exits.
    void onKeyEvent(runtime::KeyEvent& event);

    // --- Game services (the wrappers of `GameServices`) ---------------------------------------

    /// Whether the device has Game Center.
    static bool gameCenterSupported();

    /// Play on iOS: signs the local player in to Game Center, silently.
    static void gameCenterAuthenticate();
    /// Reports a score (whole seconds) to a Game Center leaderboard under the loading cover.
    static void gameCenterReportScore(double value, const std::string& leaderboard, bool challenge = false,
                                      const std::string& message = "");
    /// Reports an achievement's progress (0 to 1, two decimals; 0 is never sent).
    static void gameCenterReportAchievement(const std::string& name, double percentage, bool banner = false,
                                            bool challenge = false, const std::string& message = "");
    /// Opens Game Center's achievements view, signing in first when needed.
    static void gameCenterShowStandardAchievements();
    /// Whether a player is signed in to Google Play game services.
    static bool isGoogleGamesSignedIn();
    /// Signs in to Google Play game services; the callback (may be empty) is the one pending.
    static void googleGamesLogin(std::function<void(bool)> callbackFunc = nullptr);
    /// Signs out of Google Play game services; the callback gets true at once.
    static void googleGamesLogout(std::function<void(bool)> callbackFunc = nullptr);
    /// Unlocks a Google achievement (nothing for an empty id or without a signed-in player).
    static void googleGamesAchievementUnlock(const std::string& achievementID);
    /// Submits a whole-number score to a Google leaderboard (the same conditions).
    static void googleGamesLeaderboardSubmit(const std::string& leaderboardID, std::int64_t scoreValue);

    /// Player-record fields: the wish to be signed in from one start to the next (true after a
    /// sign-in, false after a sign-out), and the two flags of the catch-up.
    static constexpr const char* ATTEMPT_GOOGLE_GAMES_LOGIN = PlayerRecord::ATTEMPT_GOOGLE_GAMES_LOGIN;
    static constexpr const char* GOOGLE_GAMES_DATA_FIXED = PlayerRecord::GOOGLE_GAMES_DATA_FIXED;
    static constexpr const char* GOOGLE_GAMES_DATA_FIXED_AGAIN = PlayerRecord::GOOGLE_GAMES_DATA_FIXED_AGAIN;
    /// Play on Android: creates the client where it is supported, listens to its sign-ins, and
    /// signs in silently when the player was signed in before (else refreshes the settings
    /// panel's sign-in button).
    void setupGoogleGames();
    /// Stores the wish to be signed in at the next start in the player record and saves it
    /// (nothing without a record).
    static void googleGamesSetAutoSignin(bool signIn);
    /// The catch-up after a sign-in: reports each complete set's achievement and total time and
    /// the all-sets achievement, unless both flags of the record say it has run; then sets them.
    void fixGoogleGamesAchievements();

    // --- Background --------------------------------------------------------------------------

    void loadBackgroundSet(const std::string& setID) override;
    void setBackgroundColor(double percent) override;
    void setToBackgroundColor(std::uint32_t newColor) override;
    void animateToBackgroundColor(double percent, double time) override;
    void flashBackgroundColor(std::uint32_t desiredColor, double time, int repeatCount, bool reverse) override;
    /// The background's operations while the game runs (from Play on), else null.
    static BackgroundControl* backgroundControl();
    /// The background (null before Play).
    TiledBackground* background() const { return mBackground.get(); }

    // --- Start-up state (read by tests and the document object) ------------------------------

    /// Whether loading has completed and the record is set up.
    bool loadingComplete() const { return mLoadingComplete; }
    /// The Play button, while it is shown.
    const std::shared_ptr<S_UIButton>& playButton() const { return mPlayBtn; }
    /// The progress bar, while assets load.
    const std::shared_ptr<ProgressBar>& progressBar() const { return mProgressBar; }
    /// What was missing or broken when loading failed; empty otherwise.
    const std::vector<std::string>& loadingErrors() const { return mLoadingErrors; }
    /// Runs the Play button's action (what a tap on it does).
    void playClickHandler();
    /// The loading progress callback: moves the bar and, at the first ratio 1, completes
    /// loading.
    void loadingProgress(double ratio);

    /// The atlas of the splash, loading and Play pictures; Play lets its page go with them.
    static constexpr const char* SPLASH_ATLAS = "Splash_Layer";
    /// Exit code of a run that ends because assets are missing or broken.
    static constexpr int EXIT_ASSETS_MISSING = 3;
    /// Start of the message that names missing or broken assets.
    static constexpr const char* ASSETS_MISSING = "The game cannot start: assets are missing or broken:";
    /// Assets start-up and Play need, each checked once loading has ended.
    static const std::vector<std::string>& requiredTextures();
    static const std::vector<std::string>& requiredSounds();
    /// Sound ids registered on the effects manager once loading is complete, with their assets.
    static const std::vector<std::pair<std::string, std::string>>& effectSounds();

private:
    static Services& services();
    /// Hands the game-service module its settings (the Google identifiers), and forgets its
    /// state between runs.
    static void setUpGameServices(const GameSettings& settings);
    static void resetGameServices();

    /// Writes what must survive the end of the process: the progress of a level being played,
    /// then the storage file, at once.
    void saveForTheEnd();

    /// Statics other than the services: the record and the platform facts.
    struct State {
        std::optional<nlohmann::json> userData;
        std::string platform;
        std::string deviceId;
        bool lowMemory = false;
        runtime::Application* app = nullptr;
        services::AnalyticsClient* analytics = nullptr;
        /// Saves wait for the end of the frame (a root on a runtime).
        bool deferSaves = false;
        /// The root whose background runs (from Play on).
        BackgroundControl* background = nullptr;
        bool savePending = false;
        /// Suspended or ending: a save is written at once, not at the end of a frame that may
        /// never come.
        bool writeAtOnce = false;
    };
    static State& state();
    static bool writeStorageNow();
    static void setPlatformAndDevice();
    void handleDevicePropertiesParsed(const runtime::DeviceProperties& properties);
    void completeLoading();
    bool checkLoadedAssets();
    void failLoading();
    void initLoaded();
    std::string analyticsKey() const;
    services::AnalyticsClient* supportedAnalytics() const;

    Context mContext;
    std::vector<runtime::ListenerId> mListeners;
    std::unique_ptr<TiledBackground> mBackground;
    display::ImagePtr mLoadingBackground;
    display::ImagePtr mLoadingInset;
    display::ImagePtr mSplashLogo;
    std::shared_ptr<ProgressBar> mProgressBar;
    std::shared_ptr<S_UIButton> mPlayBtn;
    std::vector<std::string> mLoadingErrors;
    bool mIsSuspended = false;
    bool mExiting = false;
    bool mLoadingComplete = false;
    bool mPlayClicked = false;
    bool mDevicePropertiesAnswered = false;
    display::BitmapFontPtr mFont;
    runtime::ListenerId mDevicePropertiesListener = 0;
    // Alive while the root is: delayed calls that outlive it find it gone.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};
