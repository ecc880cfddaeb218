#pragma once

#include "FrameRateGovernor.h"
#include "GameEasings.h"
#include "GameSettings.h"
#include "platform/assets/EmbeddedFile.h"
#include "platform/runtime/InvokeEvent.h"
#include "platform/runtime/ListenerList.h"
#include "platform/services/Services.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace assets {
class AssetManager;
}
namespace display {
class DisplayHost;
class Texture;
}
namespace net {
class HttpClient;
}
namespace runtime {
class Application;
}

class TalvoroGame;

/// The document object: what the runtime starts. It measures the screen, sets the frame rate,
/// shows the native splash at once, queues the embedded assets, creates the display list with
/// `TalvoroGame` as its root and, once the root exists, hands the splash and the assets over to
/// it. It also keeps the frame rate between 20 and 30 on devices other than iOS, runs the frame
/// clock (`Time`) on every frame, sets up the rating prompt and registers for push notifications.
///
/// One per run. It must be destroyed before the application: it owns the display list.
class Talvoro {
public:
    /// The full-screen width in pixels, set first thing by the constructor.
    static inline int STAGE_WIDTH = 0;

    /// Starts the game on `app` with the embedded files `pack` (the bytes must outlive the run).
    /// Throws std::runtime_error (`MISSING_EMBEDDED_FILE` and the name) when the splash page, its
    /// two splash pictures or the descriptors are not in the pack, or the page does not load.
    Talvoro(runtime::Application& app, std::span<const assets::EmbeddedFile> pack, services::Services& services,
            GameSettings settings);
    /// Drops the display list, the root and every shared service (`TalvoroGame::resetServices`).
    ~Talvoro();
    Talvoro(const Talvoro&) = delete;
    Talvoro& operator=(const Talvoro&) = delete;

    /// Registers the game's own easings ("easeOutBack2") in the easing registry.
    static void registerEasings();
    /// Name of the tile repulsion fields' easing (see `GameEasings`).
    static constexpr const char* EASE_OUT_BACK_2 = GameEasings::EASE_OUT_BACK_2;

    /// Full-screen height divided by width.
    static double VPRATIO() { return sVpRatio; }
    /// The display list's stage height: int(640 x `VPRATIO`).
    int displayStageHeight() const { return mStageHeight; }
    /// The display list.
    display::DisplayHost& displayHost() { return *mHost; }
    /// The root, or null before the display list made it.
    TalvoroGame* root() const { return mRoot; }
    /// Whether the runtime is iOS (its manufacturer string names it).
    bool isIOS() const { return mIsIOS; }
    /// Native splash children still on the runtime's stage (3 until the root takes over).
    std::size_t nativeSplashChildren() const;

    /// The push client reported a token (what came with it is traced only).
    void permissionGivenWithTokenEventHandler(const services::PushToken& token);
    /// The push client reported that registration was refused.
    void permissionRefusedEventHandler(const services::PushRefusal& refusal);
    /// The application was opened from a notification with this payload (absent: unreadable).
    void comingFromNotificationEventHandler(const std::optional<nlohmann::json>& payload);
    /// The runtime invoked the application (iOS: a notification opened it).
    void onInvokeEvent(const runtime::InvokeEvent& event);

    /// Logical width of the display list and of the root.
    static constexpr int LOGICAL_WIDTH = 640;
    /// How long the splash waits for Android's device-properties answer, in milliseconds of the
    /// runtime clock, before the game goes on without it.
    static constexpr double DEVICE_PROPERTIES_WAIT_MS = 1000;
    /// Colour of the native splash, 0xAARRGGBB.
    static constexpr std::uint32_t SPLASH_COLOR = 0xFF3A3A3A;
    /// How much shorter the root's logical stage is on a Kindle (its soft-key bar).
    static constexpr int KINDLE_BAR_HEIGHT = 20;
    /// Start of the error for a file the pack lacks; the name follows.
    static constexpr const char* MISSING_EMBEDDED_FILE = "Embedded file missing: ";
    /// Names of the embedded files the document object reads itself, and of the two pictures it
    /// shows from the splash page.
    static constexpr const char* SPLASH_PAGE = "Splash_Layer";
    static constexpr const char* SPLASH_ATLAS_XML = "Splash_AtlasXML";
    static constexpr const char* SPLASH_LOGO = "SplashLogo";
    static constexpr const char* BACKGROUND_INSET = "BackgroundInset";
    static constexpr const char* FONT_XML = "FontXml";
    static constexpr const char* BACKGROUND_ATLAS_XML = "Background2_AtlasXML";

private:
    const assets::EmbeddedFile& embedded(const char* name) const;
    /// The picture of that name on the splash page; throws like `embedded` when it is not there.
    std::shared_ptr<display::Texture> splashPicture(const char* name) const;
    void showNativeSplash();
    void showRateBox();
    void onActivate();
    void rootCreated();
    void takeOver();
    void registerForPush();
    void setUpSharing();
    void registerTokenWithGCMServer(const std::string& token);
    void registerTokenWithPushService(const std::string& token);
    void openLink(const nlohmann::json& payload);

    runtime::Application& mApp;
    std::span<const assets::EmbeddedFile> mPack;
    services::Services& mServices;
    GameSettings mSettings;
    bool mIsIOS = false;
    int mStageHeight = 0;
    std::shared_ptr<assets::AssetManager> mAssets;
    std::unique_ptr<display::DisplayHost> mHost;
    TalvoroGame* mRoot = nullptr;
    bool mRootCreated = false;
    bool mRatePromptCreated = false;
    FrameRateGovernor mGovernor;
    std::unique_ptr<net::HttpClient> mHttp;
    std::vector<std::uint64_t> mSplashChildren;
    std::vector<runtime::ListenerId> mListeners;
    std::vector<runtime::ListenerId> mPromptListeners;
    std::vector<runtime::ListenerId> mPushListeners;

    static inline double sVpRatio = 0;
};
