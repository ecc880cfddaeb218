/*
 * Keeps the game's shared registry of services and run state, and implements the root display
 * object that takes the game from splash to first scene. Control runs from the constructor, which
 * registers runtime listeners, to `start`, which shows the loading screen and queues the assets,
 * then through `loadingProgress`, `completeLoading` and `initLoaded` to the tap handled by
 * `playClickHandler`. The static accessors read two function-local statics, `services()` and
 * `state()`, which the root fills as it advances, so several return null early in a run. With a
 * runtime, saves are gathered and written once at the end of a frame; while suspended or exiting
 * they are written at once. `resetServices` clears both statics without writing, so the root has
 * to be destroyed before it is called.
 */
#include "TalvoroGame.h"

#include "API/Config.h"
#include "Dialogs/DialogManager.h"
#include "PlayerRecord.h"
#include "Scenes/SceneManager.h"
#include "Scenes/ScreenContext.h"
#include "TiledBackground.h"
#include "UI/HeadsUpDisplay.h"
#include "UI/widgets/ProgressBar.h"
#include "UI/widgets/S_UIButton.h"
#include "Utils/ContextSaver.h"
#include "Utils/DeviceCapabilities.h"
#include "Utils/LocalStorage.h"
#include "Utils/PlatformDetection.h"
#include "Utils/SoundManager.h"
#include "platform/assets/AssetManager.h"
#include "platform/audio/Sound.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/DisplayHost.h"
#include "platform/display/TextField.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/KeyEvent.h"
#include "platform/runtime/Trace.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <utility>

// The registry is built on the first call, so code that runs before main can reach it without
// depending on the order in which source files are initialised.
TalvoroGame::Services& TalvoroGame::services()
{
    static Services instance;
    return instance;
}

namespace {

// The screen framework reads the stage, the clock, the density and the restoration registry
// through its own small context; the registry answers it, live, from the start of the program.
[[maybe_unused]] const bool SCREEN_CONTEXT_INSTALLED = [] {
    ScreenContext::Sources sources;
    sources.stageWidth = [] { return TalvoroGame::stageWidth(); };
    sources.stageHeight = [] { return TalvoroGame::stageHeight(); };
    sources.contentScaleFactor = [] { return TalvoroGame::contentScaleFactor(); };
    sources.millis = [] { return TalvoroGame::millis(); };
    sources.dpi = [] { return DeviceCapabilities::dpi(); };
    // The saver is looked up on each call because it comes with the managers, later than this
    // installation. Until then a picture is simply not registered.
    sources.keepForRestore = [](const display::TexturePtr& texture, const std::string& id, display::PixelImage pixels) {
        if (ContextSaver* saver = TalvoroGame::contextSaver())
            saver->setBitmapDataRestore(texture, id, std::move(pixels));
    };
    sources.forgetForRestore = [](const std::string& id, const display::TexturePtr& texture) {
        if (ContextSaver* saver = TalvoroGame::contextSaver())
            saver->clearBitmapDataRestore(id, texture);
    };
    ScreenContext::install(std::move(sources));
    return true;
}();

} // namespace

void TalvoroGame::setServices(Services services)
{
    // Scenes loaded from now on are handed the dialog manager.
    if (services.sceneManager)
        services.sceneManager->setDialogManager(services.dialogManager);
    // Replaces the registry as a whole: a field the caller left empty, such as the clock or the
    // client pointer, becomes empty here too. The dialog manager is handed to the scene manager
    // before this line because the move empties the parameter.
    TalvoroGame::services() = std::move(services);
}

void TalvoroGame::resetServices()
{
    // Drops the registry's shared references, then the record, the application pointer and any
    // pending save flag. Nothing is written here; a root destroyed afterwards would find
    // `deferSaves` false and skip its last write.
    services() = Services{};
    state() = State{};
    resetGameServices();
}

services::Services* TalvoroGame::serviceClients() { return services().clients; }

// This and the accessors below lend a raw pointer and keep no ownership. It is null until the
// registry holds the object, and must not be kept across `setServices` or `resetServices`.
SceneManager* TalvoroGame::sceneManager() { return services().sceneManager.get(); }

DialogManager* TalvoroGame::dialogManager() { return services().dialogManager.get(); }

SoundManager* TalvoroGame::sfxManager() { return services().sfxManager.get(); }

SoundManager* TalvoroGame::musicManager() { return services().musicManager.get(); }

assets::AssetManager* TalvoroGame::assets() { return services().assets.get(); }

ContextSaver* TalvoroGame::contextSaver() { return services().contextSaver.get(); }

GameUI* TalvoroGame::ui() { return services().ui.get(); }

int TalvoroGame::stageWidth() { return services().stageWidth; }

int TalvoroGame::stageHeight() { return services().stageHeight; }

// An explicit positive factor wins, then the current display host's, then 1, so layout code gets a
// usable number even with no display at all.
float TalvoroGame::contentScaleFactor()
{
    if (services().contentScaleFactor > 0)
        return services().contentScaleFactor;
    if (display::DisplayHost* host = display::DisplayHost::current())
        return host->contentScaleFactor();
    return 1;
}

std::int64_t TalvoroGame::millis()
{
    if (services().millis)
        return services().millis();
    // The fallback clock starts at its first use, so that call returns about 0. `start` may later
    // install the application's clock, which has a different zero point: times taken before and
    // after that switch can't be subtracted from each other.
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// A handler in the registry takes precedence over the application, and its answer is final: a
// false from it does not fall through to the application.
bool TalvoroGame::openURL(const std::string& url)
{
    if (services().openURL)
        return services().openURL(url);
    if (runtime::Application* app = state().app)
        return app->openURL(url);
    runtime::Trace::line("No runtime to open a page with");
    return false;
}

// --- Player record ---------------------------------------------------------------------------

namespace {

constexpr const char* USER_DATA_KEY = PlayerRecord::USER_DATA_KEY;
constexpr const char* OPTION_KEYS[] = {PlayerRecord::SOUND_OPTION, PlayerRecord::MUSIC_OPTION,
                                       PlayerRecord::SHAKE_OPTION};

} // namespace

TalvoroGame::State& TalvoroGame::state()
{
    static State instance;
    return instance;
}

// Lends the live record, not a copy. Changes made through the pointer exist in memory only until a
// save copies them to storage. Null until `setUserData` or `setupLocalStorage` has run.
nlohmann::json* TalvoroGame::userData()
{
    auto& record = state().userData;
    return record ? &*record : nullptr;
}

void TalvoroGame::setUserData(nlohmann::json record) { state().userData = std::move(record); }

// Returns false when there is no record or storage is not loaded. With deferred saves, true
// normally means that the write is queued, not that it is on disk: three calls in one frame set
// the same flag three times and lead to one write from the frame listener.
bool TalvoroGame::saveUserData()
{
    if (!state().userData || !LocalStorage::isLoaded())
        return false;
    if (!state().deferSaves) {
        // Without a runtime every save writes, as a caller that saves twice expects.
        LocalStorage::setItem(USER_DATA_KEY, *state().userData);
        return LocalStorage::saveData();
    }
    // On a runtime a save of what is stored already asks for nothing; any change does, an
    // option switched in memory alone included.
    if (LocalStorage::getItem(USER_DATA_KEY) != *state().userData)
        LocalStorage::setItem(USER_DATA_KEY, *state().userData);
    if (!LocalStorage::isDirty())
        return true;
    state().savePending = true;
    // A suspended or ending game may be stopped before another frame: its saves are written now.
    return state().writeAtOnce ? writeStorageNow() : true;
}

bool TalvoroGame::writeStorageNow()
{
    // The flag drops before the write, so a write that fails is not repeated on every following
    // frame; a later save request raises it again.
    state().savePending = false;
    if (!LocalStorage::isLoaded())
        return false;
    // Catches changes made to the record in memory without a call to `saveUserData`, so they go
    // out with whichever write comes next.
    if (state().userData && LocalStorage::getItem(USER_DATA_KEY) != *state().userData)
        LocalStorage::setItem(USER_DATA_KEY, *state().userData);
    // Several saves of a frame are one write, and a write of the bytes the file holds is none.
    return LocalStorage::saveChanges();
}

// For changes made straight in `LocalStorage`, such as the options. Without deferral it writes
// storage as it stands and does not copy the player record in; the deferred path does, through
// `writeStorageNow`.
bool TalvoroGame::requestSave()
{
    if (!state().deferSaves)
        return LocalStorage::saveData();
    state().savePending = true;
    return state().writeAtOnce ? writeStorageNow() : true;
}

// Runs on each frame, so the usual case is the early return with nothing pending. Storage that is
// not loaded counts as success, since there is nothing that could be written.
bool TalvoroGame::flushPendingSave()
{
    if (!state().savePending)
        return true;
    // The record as it is now, with whatever rode along since the save was asked for; written
    // only when something changed since the last write.
    return writeStorageNow() || !LocalStorage::isLoaded();
}

bool TalvoroGame::savePending() { return state().savePending; }

// A missing record, a record that is not an object, a missing entry and a value that is not a
// usable whole number all read as 0.
int TalvoroGame::hints()
{
    const nlohmann::json* record = userData();
    if (!record || !record->is_object())
        return 0;
    const auto it = record->find(PlayerRecord::HINTS);
    return it == record->end() ? 0 : PlayerRecord::storedWholeNumber(*it).value_or(0);
}

void TalvoroGame::setHints(int value)
{
    // Without a record the call does nothing. Otherwise the value is limited to the range from 0
    // to `MAX_NUMBER`, so -3 is stored as 0. The display is told last, when the record already
    // holds the new number.
    nlohmann::json* record = userData();
    if (!record)
        return;
    (*record)[PlayerRecord::HINTS] = std::clamp(value, 0, PlayerRecord::MAX_NUMBER);
    saveUserData();
    if (HeadsUpDisplay* display = hud())
        display->hintsUpdated();
}

void TalvoroGame::setupLocalStorage()
{
    runtime::Application* app = state().app;
    LocalStorage::Environment environment;
    // `getPlatform` detects the platform on demand from `state().app`, which the constructor has
    // set by now. Without an application the directories and the id keep their defaults.
    environment.platform = getPlatform();
    if (app) {
        environment.documentsDirectory = app->documentsDirectory();
        environment.applicationStorageDirectory = app->applicationStorageDirectory();
        environment.applicationId = app->applicationId();
    }
    LocalStorage::initialize(environment);
    LocalStorage::loadData();

    // Storage must be loaded before this. An absent record is passed on as null, and `repair`
    // returns the record to use along with notes on what it did. The stored copy is replaced only
    // when `repair` reports a change.
    PlayerRecord::Repair repaired = PlayerRecord::repair(LocalStorage::getItem(USER_DATA_KEY, nullptr));
    for (const std::string& note : repaired.notes)
        runtime::Trace::line("Player record: " + note);
    state().userData = repaired.record;
    if (repaired.changed)
        LocalStorage::setItem(USER_DATA_KEY, repaired.record);

    // Every option exists from now on; a stored value is written back as it was.
    for (const char* key : OPTION_KEYS)
        LocalStorage::setItem(key, LocalStorage::getItem(key, true));
    requestSave();
}

// --- Platform --------------------------------------------------------------------------------

const std::string& TalvoroGame::getPlatform()
{
    // Detection runs once, on first use. An empty result isn't remembered, so the next call would
    // detect again.
    if (state().platform.empty())
        setPlatformAndDevice();
    return state().platform;
}

void TalvoroGame::setPlatformAndDevice()
{
    const runtime::Application* app = state().app;
    const PlatformDetection::Platform detected = PlatformDetection::detect(app ? app->osString() : std::string());
    state().platform = detected.platform;
    state().deviceId = detected.deviceId;
    // Low memory is only ever switched on, here and in `handleDevicePropertiesParsed`. The two
    // sources may answer in either order, and a negative answer from one must not cancel a
    // positive one from the other.
    if (detected.lowMemory)
        state().lowMemory = true;
}

bool TalvoroGame::getLowMemDevice() { return state().lowMemory; }

void TalvoroGame::handleDevicePropertiesParsed(const runtime::DeviceProperties& properties)
{
    if (mDevicePropertiesAnswered)
        return;
    // Only the first answer counts. The flag is set before the listener is removed, so a second
    // delivery ends at the check above.
    mDevicePropertiesAnswered = true;
    if (mContext.services && mContext.services->deviceProperties)
        mContext.services->deviceProperties->parsed.remove(mDevicePropertiesListener);
    // Turns empty text into an absent value, so the detection can tell "not reported" from a real
    // name.
    const auto given = [](const std::string& text) {
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    };
    const PlatformDetection::DeviceFacts facts =
        PlatformDetection::fromDeviceProperties(given(properties.productName), given(properties.productModel));
    DeviceCapabilities::setDeviceFlags(facts.isKindle, facts.isNookColor);
    if (facts.lowMemory)
        state().lowMemory = true;
    runtime::Trace::line("Device properties: product " + properties.productName + ", model " + properties.productModel +
                         ", density " + std::to_string(properties.lcdDensity));
}

// --- Analytics -------------------------------------------------------------------------------

void TalvoroGame::logEvent(const std::string& eventName)
{
    services::AnalyticsClient* analytics = state().analytics;
    if (analytics && analytics->isSupported())
        analytics->logEvent(eventName);
}

// The event name doubles as the key in the player record. Its presence alone means done, whatever
// the value, so event names must not collide with the record's other keys. The flag is set even
// when no analytics client is in use, so that event won't be sent by a later run either.
void TalvoroGame::logOneShotEvent(const std::string& eventName)
{
    nlohmann::json* record = userData();
    if (!record) {
        runtime::Trace::line("One-shot event before the player record exists: " + eventName);
        return;
    }
    if (record->contains(eventName))
        return;
    logEvent(eventName);
    (*record)[eventName] = true;
    // Saved like any change: a flag that waited for some later write would be lost with a killed
    // process, and the event logged again at the next start.
    saveUserData();
}

// Gives the client only while it is present and supported, so callers need a single null check
// before they start or end a session.
services::AnalyticsClient* TalvoroGame::supportedAnalytics() const
{
    services::AnalyticsClient* analytics = state().analytics;
    return analytics && analytics->isSupported() ? analytics : nullptr;
}

std::string TalvoroGame::analyticsKey() const
{
    return mContext.app ? mContext.settings.analyticsKeyFor(mContext.app->runtimeVersion()) : std::string();
}

// --- The root object -------------------------------------------------------------------------

TalvoroGame::TalvoroGame(Context context) : mContext(std::move(context))
{
    // Has to come first: the platform detection further down reads the application from the shared
    // state.
    state().app = mContext.app;
    services().clients = mContext.services;
    setUpGameServices(mContext.settings);
    // The analytics service needs the product's key: without it the client is not used at all
    // (no sessions, no events); one-shot flags are still set and saved.
    state().analytics = mContext.services ? mContext.services->analytics.get() : nullptr;
    if (state().analytics && state().analytics->isSupported() && analyticsKey().empty()) {
        runtime::Trace::line("Analytics skipped: no analytics key setting for this platform");
        state().analytics = nullptr;
    }

    // The background gets callbacks instead of values because little is known yet: the assets
    // arrive with `start`, and the low-memory flag may still change when the device properties are
    // answered.
    TiledBackground::Environment environment;
    environment.texture = [](const std::string& name) -> display::TexturePtr {
        assets::AssetManager* manager = assets();
        // An unknown name gives null rather than a request to the asset manager for a picture it
        // does not have.
        if (!manager || !manager->hasTexture(name))
            return nullptr;
        return manager->getTexture(name);
    };
    environment.stageWidth = [] { return stageWidth(); };
    environment.stageHeight = [] { return stageHeight(); };
    environment.lowMemory = [] { return getLowMemDevice(); };
    mBackground = std::make_unique<TiledBackground>(mContext.backgroundDescriptor, std::move(environment));

    runtime::Application* app = mContext.app;
    const std::string& platform = getPlatform();
    // With no application there are no listeners and no frames, so `deferSaves` stays false and
    // each save writes directly.
    if (!app)
        return;
    // Android reports going to the background as a deactivation, while the Apple branch listens
    // for the suspend event. Both lead to `onSuspend`, and both come back through `onResume`.
    if (platform == ANDROID) {
        mListeners.push_back(app->onActivate([this] { onResume(); }));
        mListeners.push_back(app->onDeactivate([this] { onSuspend(); }));
        mListeners.push_back(app->onKey([this](runtime::KeyEvent& event) { onKeyEvent(event); }));
        services::DevicePropertiesClient* properties =
            mContext.services ? mContext.services->deviceProperties.get() : nullptr;
        if (properties && properties->isSupported()) {
            // The listener is added before `parse`, so an answer delivered during that call isn't
            // missed.
            mDevicePropertiesListener = properties->parsed.add(
                [this](const runtime::DeviceProperties& answer) { handleDevicePropertiesParsed(answer); });
            properties->setDebug(false);
            properties->parse();
        }
    } else if (platform == APPLE) {
        if (services::AnalyticsClient* analytics = supportedAnalytics())
            analytics->startSession(analyticsKey());
        mListeners.push_back(app->onActivate([this] { onResume(); }));
        mListeners.push_back(app->onSuspend([this] { onSuspend(); }));
    }
    mListeners.push_back(app->onClose([this] { onExit(); }));
    // The last frame listener: what the frame's touches, events and animations asked to save is
    // written once, after all of them.
    state().deferSaves = true;
    mListeners.push_back(app->onFrame([](double) { flushPendingSave(); }));
}

TalvoroGame::~TalvoroGame()
{
    // Cleared only if it still points here, so that destroying this root can't take away a control
    // that another root has published since.
    if (state().background == this)
        state().background = nullptr;
    if (state().deferSaves) {
        // The end of the run: nothing asked for (or ridden along) is left unwritten.
        writeStorageNow();
        state().deferSaves = false;
        state().writeAtOnce = false;
    }
    // The listeners capture `this`, so they must be gone before the object is. The final write
    // comes earlier, while the application is still in place.
    if (mContext.app)
        for (runtime::ListenerId id : mListeners)
            mContext.app->removeListener(id);
    if (mDevicePropertiesListener && mContext.services && mContext.services->deviceProperties)
        mContext.services->deviceProperties->parsed.remove(mDevicePropertiesListener);
}

// Width and height go into the shared registry. Both have to be set before `start`, which centres
// the loading screen from them.
void TalvoroGame::setStageWidth(int width) { services().stageWidth = width; }

void TalvoroGame::setStageHeight(int height) { services().stageHeight = height; }

void TalvoroGame::start(display::TexturePtr background, display::TexturePtr backgroundInset, display::TexturePtr splash,
                        std::shared_ptr<assets::AssetManager> assetManager)
{
    Services& shared = services();
    if (mContext.app) {
        SoundManager::useAmbientPlayback(mContext.app->audio());
        // A clock already in the registry is kept. The new one captures the application rather
        // than the root, so it doesn't depend on this object's lifetime.
        if (!shared.millis) {
            runtime::Application* app = mContext.app;
            shared.millis = [app] { return static_cast<std::int64_t>(app->millis()); };
        }
    }
    // Before the loading screen: the progress bar registers its texture with the restoration
    // registry.
    if (mContext.buildManagers)
        mContext.buildManagers(shared);
    // Set after `buildManagers`, so the manager passed to `start` is the one in use, whatever the
    // builder put in the registry.
    shared.assets = std::move(assetManager);

    const auto width = static_cast<float>(stageWidth());
    const auto height = static_cast<float>(stageHeight());
    mLoadingBackground = std::make_shared<display::Image>(std::move(background));
    addChildAt(mLoadingBackground, 0);
    mLoadingInset = std::make_shared<display::Image>(std::move(backgroundInset));
    // Half the stage minus half the picture centres it: on a stage 640 wide, an inset 200 wide
    // starts at 320 - 100 = 220. The logo then hangs 40 below the inset's top, and the bar 60
    // below the logo's bottom, so the three must be placed in this order.
    mLoadingInset->setPosition(width * 0.5f - mLoadingInset->width() * 0.5f,
                               height * 0.5f - mLoadingInset->height() * 0.5f);
    addChild(mLoadingInset);
    mSplashLogo = std::make_shared<display::Image>(std::move(splash));
    mSplashLogo->setPosition(width * 0.5f - mSplashLogo->width() * 0.5f, mLoadingInset->y() + 40);
    addChild(mSplashLogo);
    mProgressBar = std::make_shared<ProgressBar>(175, 20);
    mProgressBar->setPosition((width - mProgressBar->width()) * 0.5f, mSplashLogo->y() + mSplashLogo->height() + 60);
    addChild(mProgressBar);

    // The loader's callbacks may arrive after the root is gone. `mAlive` ends with the root, so an
    // expired pointer tells them not to touch `this`.
    std::weak_ptr<bool> alive = mAlive;
    shared.assets->loadQueue(
        [this, alive](double ratio) {
            if (!alive.expired())
                loadingProgress(ratio);
        },
        [this, alive](const std::string& message) {
            // Loading goes on after an error. The messages are collected here and judged together
            // in `checkLoadedAssets`, where a single one is enough to stop the game.
            if (!alive.expired())
                mLoadingErrors.push_back(message);
        });
}

void TalvoroGame::loadingProgress(double ratio)
{
    // The bar is gone once `completeLoading`'s delayed call has run, and a late report can still
    // come in after that.
    if (mProgressBar)
        mProgressBar->setRatio(ratio);
    // The loader may report the end more than once; the game starts only once.
    if (ratio == 1 && !mLoadingComplete)
        completeLoading();
}

void TalvoroGame::completeLoading()
{
    // Set before anything else, so another report of ratio 1 can't start the sequence a second
    // time, even when the check below fails.
    mLoadingComplete = true;
    if (!checkLoadedAssets()) {
        failLoading();
        return;
    }
    // The player record and the options exist only after this, and the lines below need them: the
    // one-shot event is flagged in the record, and the muting reads the stored options.
    setupLocalStorage();
    logOneShotEvent("onboard_game_launch");
    // The option says "on" and the manager wants "mute", hence the negation: a stored true gives
    // `muteAll(false)`. Both sound managers are used without a null check, so `buildManagers` must
    // have supplied them.
    sfxManager()->muteAll(!PlayerRecord::optionIsOn(LocalStorage::getItem(PlayerRecord::SOUND_OPTION, true)));
    musicManager()->muteAll(!PlayerRecord::optionIsOn(LocalStorage::getItem(PlayerRecord::MUSIC_OPTION, true)));

    std::weak_ptr<bool> alive = mAlive;
    // The bar stays up for another 0.15 seconds of juggler time, then makes way for the play
    // button. The root may be destroyed in between, so the call checks `alive` again.
    display::DisplayHost::sharedJuggler().delayCall(
        [this, alive] {
            if (alive.expired())
                return;
            if (mProgressBar) {
                mProgressBar->removeFromParent(true);
                mProgressBar.reset();
            }
            initLoaded();
        },
        0.15);
}

const std::vector<std::string>& TalvoroGame::requiredTextures()
{
    // Built once, on first use, from the fixed names plus the atlas of each background.
    // Backgrounds that share an atlas add it only once, so a missing one is reported once.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list{"PlayBtn", "PlayBtnSelected", "Quicksand_Bold"};
        for (const auto& [id, record] : Config::allBackgroundData())
            if (std::find(list.begin(), list.end(), record.atlas) == list.end())
                list.push_back(record.atlas);
        return list;
    }();
    return names;
}

// Pairs the id that `playSound` takes with the name of the loaded asset. Both the load check and
// the registration in `initLoaded` walk this list, so a new effect needs only one new entry here.
const std::vector<std::pair<std::string, std::string>>& TalvoroGame::effectSounds()
{
    static const std::vector<std::pair<std::string, std::string>> sounds{
        {"hint_sound", "SFX_Hint"},
        {"menu_sound", "SFX_MenuSelect"},
        {"slide_left", "SFX_Transition_MoveLeft"},
        {"slide_right", "SFX_Transition_MoveRight"},
        {"victory", "SFX_Victory"},
        {"incorrect", "SFX_Incorrect"},
    };
    return sounds;
}

const std::vector<std::string>& TalvoroGame::requiredSounds()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const auto& [id, asset] : effectSounds())
            list.push_back(asset);
        return list;
    }();
    return names;
}

bool TalvoroGame::checkLoadedAssets()
{
    assets::AssetManager* manager = assets();
    // Starts from the loader's own errors and adds each thing found missing instead of stopping at
    // the first, so the final message names them all.
    std::vector<std::string> missing = mLoadingErrors;
    if (!manager->hasTextureAtlas("Game_Layer"))
        missing.push_back("atlas Game_Layer");
    for (const std::string& name : requiredTextures())
        if (!manager->hasTexture(name))
            missing.push_back("picture " + name);
    for (const std::string& name : requiredSounds())
        if (!manager->hasSound(name))
            missing.push_back("sound " + name);
    // The font is built during the check because a bad descriptor shows only when it is parsed.
    // The exception becomes one more entry in the list. If the picture itself is absent, the loop
    // above has already listed it.
    if (manager->hasTexture("Quicksand_Bold")) {
        try {
            mFont =
                std::make_shared<display::BitmapFont>(manager->getTexture("Quicksand_Bold"), mContext.fontDescriptor);
        } catch (const std::exception& error) {
            missing.push_back(std::string("font FontXml (") + error.what() + ")");
        }
    }
    mLoadingErrors = std::move(missing);
    return mLoadingErrors.empty();
}

void TalvoroGame::failLoading()
{
    // One heading, then each error on its own line, indented by two spaces. Without an application
    // the message is the only effect, and the loading screen stays up.
    std::string message = ASSETS_MISSING;
    for (const std::string& error : mLoadingErrors)
        message += "\n  " + error;
    std::cerr << message << std::endl;
    runtime::Trace::line(message);
    if (mContext.app)
        mContext.app->requestExit(EXIT_ASSETS_MISSING);
}

void TalvoroGame::initLoaded()
{
    // Runs only after `checkLoadedAssets` succeeded, which is why the font, the sounds and the two
    // button pictures are used here without further tests.
    mFont->setSmoothing(display::TextureSmoothing::Bilinear);
    display::TextField::registerBitmapFont(mFont, "Quicksand");
    for (const auto& [id, asset] : effectSounds())
        sfxManager()->addSound(id, assets()->getSound(asset));

    S_UIButton::StateArgs states;
    states.down = assets()->getTexture("PlayBtnSelected");
    mPlayBtn = std::make_shared<S_UIButton>(assets()->getTexture("PlayBtn"), states);
    // Centred, with its bottom edge 30 above the inset's: an inset at y 100 with height 400 and a
    // button 60 high give 100 + 400 - 60 - 30 = 410.
    mPlayBtn->setPosition(static_cast<float>(stageWidth()) * 0.5f - mPlayBtn->width() * 0.5f,
                          mLoadingInset->y() + mLoadingInset->height() - mPlayBtn->height() - 30);
    mPlayBtn->addEventListener(display::Event::TRIGGERED, [this](display::Event&) { playClickHandler(); });
    addChild(mPlayBtn);
    logOneShotEvent("onboard_game_loaded");
}

void TalvoroGame::playClickHandler()
{
    // The button goes away with its first tap; a second delivery changes nothing.
    if (mPlayClicked || !mLoadingComplete)
        return;
    mPlayClicked = true;
    logOneShotEvent("onboard_select_play");
    sfxManager()->playSound("menu_sound", 0.75);

    // The display must exist by now, as there is no null check. It is initialised before its
    // display object joins the root further down.
    hud()->initialize();

    mBackground->build();
    mBackground->loadBackgroundSet("1");
    // Goes in at the bottom, beneath the loading pictures. Once those and the button are removed
    // it is the only child left, which is what makes the fixed positions 1 to 3 below fit.
    addChildAt(mBackground->container(), 0);

    // The loop holds pointers to the members themselves, so `reset` clears the root's own
    // references and not copies of them.
    for (display::ImagePtr* image : {&mLoadingBackground, &mLoadingInset, &mSplashLogo}) {
        if (*image)
            (*image)->removeFromParent(true);
        image->reset();
    }
    if (mPlayBtn) {
        mPlayBtn->removeFromParent(true);
        mPlayBtn.reset();
    }
    // Nothing draws from the splash page again: its pixels go now.
    assets()->releaseTextureAtlas(SPLASH_ATLAS);

    // From here on the root holds exactly: background, scenes, heads-up display, dialogs.
    addChildAt(services().sceneManager, 1);
    addChildAt(hud()->displayObject(), 2);
    addChildAt(services().dialogManager, 3);
    // Published only now, when the background is built and attached. Until then
    // `backgroundControl()` gives null.
    state().background = this;

    // Both a missing factory and a factory that returns null end in the trace line, leaving the
    // background and the empty layers on screen.
    if (ScenePtr first = mContext.firstScene ? mContext.firstScene() : nullptr)
        services().sceneManager->loadNewScene(first);
    else
        runtime::Trace::line("Play: no first screen to show");

    const std::string& platform = getPlatform();
    if (platform == APPLE && gameCenterSupported())
        gameCenterAuthenticate();
    if (platform == ANDROID)
        setupGoogleGames();
}

// --- Lifecycle -------------------------------------------------------------------------------

void TalvoroGame::saveForTheEnd()
{
    // An unfinished level keeps its placed tiles and time for the next run (a level that is over
    // saves nothing); this comes before the storage file is written.
    // A suspended game may be ended without notice, so suspend writes this too.
    if (HeadsUpDisplay* display = hud())
        display->saveLevelProgress();
    // Written even when there is no heads-up display, since the record may hold other changes.
    writeStorageNow();
}

void TalvoroGame::onSuspend()
{
    if (services::AnalyticsClient* analytics = supportedAnalytics())
        analytics->endSession();
    // After `onExit` the progress is saved and the sound managers are destroyed, so a suspend that
    // follows only ends the analytics session.
    if (mExiting)
        return;
    mIsSuspended = true;
    // Set before saving, so that a save requested on the way is written immediately and doesn't
    // wait for a frame that may not come.
    state().writeAtOnce = true;
    saveForTheEnd();
    if (SoundManager* music = musicManager())
        music->pauseAll();
    if (SoundManager* sfx = sfxManager())
        sfx->pauseAll();
}

void TalvoroGame::onResume()
{
    // An activation can arrive without a suspend before it. Ignoring it keeps the sounds and the
    // analytics session from being started a second time.
    if (!mIsSuspended) {
        runtime::Trace::line("Resume without a suspend: nothing to do");
        return;
    }
    if (SoundManager* music = musicManager())
        music->resumeAll();
    if (SoundManager* sfx = sfxManager())
        sfx->resumeAll();
    if (services::AnalyticsClient* analytics = supportedAnalytics())
        analytics->startSession(analyticsKey());
    mIsSuspended = false;
    // Saves go back to being gathered per frame.
    state().writeAtOnce = false;
}

void TalvoroGame::onExit()
{
    // Stays true for good: exiting has no way back, unlike a suspend. This method saves and shuts
    // down the sound but doesn't close the application; `onKeyEvent` asks for that itself.
    mExiting = true;
    state().writeAtOnce = true;
    saveForTheEnd();
    if (SoundManager* music = musicManager())
        music->destroy();
    if (SoundManager* sfx = sfxManager())
        sfx->destroy();
}

void TalvoroGame::onKeyEvent(runtime::KeyEvent& event)
{
    if (event.keyCode() != runtime::KeyEvent::BACK)
        return;
    // The back key is claimed whether or not the game will exit, so neither the platform's default
    // action nor a later listener acts on it as well. Other keys pass through untouched.
    event.preventDefault();
    event.stopImmediatePropagation();
    // Before the heads-up display exists there is nothing to go back to: the application closes.
    const bool exit = hud() ? hud()->backButtonHandler() : true;
    if (exit) {
        // Saves and shuts down before asking to exit, so the storage is written whatever the
        // runtime does with the request.
        onExit();
        if (mContext.app)
            mContext.app->requestExit(0);
    }
}

// --- Background ------------------------------------------------------------------------------

BackgroundControl* TalvoroGame::backgroundControl() { return state().background; }

// This and the four methods below pass straight on to the background the constructor made. They
// don't check that it is built; callers that go through `backgroundControl()` receive a pointer
// only after `playClickHandler` has built it.
void TalvoroGame::loadBackgroundSet(const std::string& setID) { mBackground->loadBackgroundSet(setID); }

void TalvoroGame::setBackgroundColor(double percent) { mBackground->setBackgroundColor(percent); }

void TalvoroGame::setToBackgroundColor(std::uint32_t newColor) { mBackground->setToBackgroundColor(newColor); }

void TalvoroGame::animateToBackgroundColor(double percent, double time)
{
    mBackground->animateToBackgroundColor(percent, time);
}

void TalvoroGame::flashBackgroundColor(std::uint32_t desiredColor, double time, int repeatCount, bool reverse)
{
    mBackground->flashBackgroundColor(desiredColor, time, repeatCount, reverse);
}
