/*
 * Starts the game on the runtime's application object and takes it down again. The constructor
 * loads the splash page, shows it natively, queues the rest of the pack and creates the display
 * host. The host's root callback leads to `rootCreated`, which may wait for the device properties,
 * and then to `takeOver`, which sets up push, sharing and level hooks, removes the native splash
 * and starts the root. Listener ids collected on the way let the destructor unhook everything. An
 * optional service whose setting is absent is skipped with a trace line.
 */
#include "Talvoro.h"

#include "GameAssembly.h"
#include "PushMessages.h"
#include "TalvoroGame.h"
#include "Utils/DeviceCapabilities.h"
#include "Utils/PlatformDetection.h"
#include "Utils/Time.h"
#include "platform/animation/Easing.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/DisplayHost.h"
#include "platform/display/PixelImage.h"
#include "platform/display/PngBands.h"
#include "platform/display/Texture.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/NativeBitmap.h"
#include "platform/runtime/Trace.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// The length comes from the byte count, so the file needs no terminating zero.
std::string bytesAsText(const assets::EmbeddedFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
}

// Cuts areas out of a page's PNG bytes as native bitmaps. Plain pages are decoded a band of rows
// at a time, straight into the cut-outs, so the whole page is never held; others go through the
// general decoder. Throws std::runtime_error when the bytes are no picture, std::invalid_argument
// when an area is off the page.
std::vector<std::shared_ptr<runtime::NativeBitmap>> cutOut(std::span<const unsigned char> page,
                                                           const std::vector<SDL_Rect>& areas)
{
    // The two callbacks capture nothing and reach their state through the decoder's context
    // pointer, which points to this struct.
    struct Cut {
        const std::vector<SDL_Rect>* areas = nullptr;
        int pageWidth = 0;
        std::vector<std::shared_ptr<runtime::NativeBitmap>> bitmaps;
    } cut{&areas, 0, {}};
    const auto onSize = [](void* context, int width, int height) {
        auto* c = static_cast<Cut*>(context);
        const SDL_Rect whole{0, 0, width, height};
        // All areas are checked before the first bitmap is made. An area is on the page when
        // clipping changes nothing: on a page 100 wide, x 90 with width 20 is clipped to width 10
        // and refused.
        for (const SDL_Rect& area : *c->areas) {
            SDL_Rect inside;
            if (!SDL_IntersectRect(&area, &whole, &inside) || !SDL_RectEquals(&inside, &area))
                return false; // an area off the page: the general path reports it
        }
        c->pageWidth = width;
        // One bitmap per area at the same index, which `onBand` relies on.
        for (const SDL_Rect& area : *c->areas)
            c->bitmaps.push_back(runtime::NativeBitmap::filled(area.w, area.h, 0));
        return true;
    };
    const auto onBand = [](void* context, int y, int rows, const std::uint8_t* pixels) {
        auto* c = static_cast<Cut*>(context);
        for (std::size_t i = 0; i < c->areas->size(); ++i) {
            const SDL_Rect& area = (*c->areas)[i];
            SDL_Surface* to = c->bitmaps[i]->surface();
            // Copies only the rows that band and area share. A band of rows 16 to 31 and an area
            // of rows 20 to 49 give rows 20 to 31; the next band goes on at 32. Without common
            // rows the loop does not run.
            for (int row = std::max(y, area.y); row < std::min(y + rows, area.y + area.h); ++row) {
                // Band rows are packed without gaps. On a page 100 wide, the third row of the band
                // at x 10 starts at byte (2 * 100 + 10) * 4 = 840.
                const std::uint8_t* from =
                    pixels + (static_cast<std::size_t>(row - y) * c->pageWidth + area.x) * 4; // RGBA
                // The target steps by `pitch`, because the rows of an SDL surface may be padded
                // beyond their pixels.
                auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(to->pixels) +
                                                             static_cast<std::size_t>(row - area.y) * to->pitch);
                // Turns the bytes R, G, B, A into one word with alpha on top: 10 20 30 FF (hex)
                // becomes 0xFF102030.
                for (int x = 0; x < area.w; ++x, from += 4)
                    out[x] = static_cast<std::uint32_t>(from[3]) << 24 | static_cast<std::uint32_t>(from[0]) << 16 |
                             static_cast<std::uint32_t>(from[1]) << 8 | from[2];
            }
        }
    };
    // Any other result falls through to the general decoder, which starts over with new bitmaps;
    // whatever `cut` holds by then is discarded.
    if (display::PngBands::decode(page, &cut, onSize, onBand) == display::PngBands::Result::Decoded)
        return std::move(cut.bitmaps);
    const auto whole = runtime::NativeBitmap::decode(page);
    std::vector<std::shared_ptr<runtime::NativeBitmap>> bitmaps;
    for (const SDL_Rect& area : areas)
        bitmaps.push_back(whole->crop(area));
    return bitmaps;
}

} // namespace

// The curve is stored under a name, so it has to be registered before an animation asks for it by
// that name.
void Talvoro::registerEasings()
{
    animation::Easing::registerEasing(EASE_OUT_BACK_2, animation::Easing::cubicBezier(0.75, 1.18, 0.58, 1.02));
}

// The pack and the splash page are checked before the first listener is registered, because a
// constructor that throws never gets to the destructor that would remove it.
Talvoro::Talvoro(runtime::Application& app, std::span<const assets::EmbeddedFile> pack, services::Services& services,
                 GameSettings settings)
    : mApp(app), mPack(pack), mServices(services), mSettings(std::move(settings))
{
    STAGE_WIDTH = app.pixelWidth();
    mIsIOS = PlatformDetection::isIOSManufacturer(app.manufacturer());
    // Off iOS this is only the starting rate: the governor sets a new one on each frame through
    // the handler registered below.
    app.setFrameRate(mIsIOS ? 30 : 4);
    DeviceCapabilities::setDpi(app.dpi());

    // Fail before anything is shown when the pack lacks what the splash and the root need.
    for (const char* name : {SPLASH_PAGE, SPLASH_ATLAS_XML, FONT_XML, BACKGROUND_ATLAS_XML})
        embedded(name);

    // The splash shows its pictures before anything else has loaded, so their page loads first,
    // at once; the asset manager keeps it with the rest (the Play button is found on it later)
    // until the root lets it go.
    mAssets = std::make_shared<assets::AssetManager>(&app.audio(), 1.0f);
    mAssets->enqueue(embedded(SPLASH_PAGE));
    mAssets->enqueue(embedded(SPLASH_ATLAS_XML));
    // Only the first loading error is reported.
    if (const std::vector<std::string> errors = mAssets->loadQueueNow(); !errors.empty())
        throw std::runtime_error(errors.front());
    // The result is dropped on purpose: the lookup throws when a picture is missing from the page.
    for (const char* name : {SPLASH_LOGO, BACKGROUND_INSET})
        splashPicture(name);
    // The two splash files are loaded already and must not be queued again. The others are only
    // queued here.
    for (const assets::EmbeddedFile& file : pack)
        if (file.name != SPLASH_PAGE && file.name != SPLASH_ATLAS_XML)
            mAssets->enqueue(file);

    // A 1080 x 1920 screen gives a ratio of about 1.78. The cast below cuts off the fraction of
    // the stage height, so `showNativeSplash` scales by the real screen height to fill the screen.
    sVpRatio = static_cast<double>(app.pixelHeight()) / static_cast<double>(app.pixelWidth());
    mStageHeight = static_cast<int>(LOGICAL_WIDTH * sVpRatio);

    TalvoroGame::Context context;
    context.app = &app;
    context.services = &mServices;
    context.settings = mSettings;
    context.backgroundDescriptor = bytesAsText(embedded(BACKGROUND_ATLAS_XML));
    context.fontDescriptor = bytesAsText(embedded(FONT_XML));
    context.lostContextHandling = !mIsIOS;
    // `restore` is copied into the callback, since the local `context` is gone once the
    // constructor returns.
    context.buildManagers = [restore = context.lostContextHandling](TalvoroGame::Services& shared) {
        GameAssembly::buildManagers(shared, restore);
    };
    context.firstScene = GameAssembly::mainMenu;
    // The factory keeps its own copy of `context` and may therefore run later. The host gets the
    // owning handle; `mRoot` is a plain pointer beside it.
    mHost = std::make_unique<display::DisplayHost>(app, static_cast<float>(LOGICAL_WIDTH),
                                                   static_cast<float>(mStageHeight), [this, context] {
                                                       auto root = std::make_shared<TalvoroGame>(context);
                                                       mRoot = root.get();
                                                       return root;
                                                   });

    // The splash and the rating prompt come before the root callback, since `takeOver` removes the
    // splash children and reads `mRatePromptCreated`.
    showNativeSplash();
    showRateBox();
    mHost->onRootCreated([this](display::DisplayObject&) { rootCreated(); });
    registerEasings();

    mListeners.push_back(app.onActivate([this] { mHost->start(); }));
    mListeners.push_back(app.onDeactivate([this] { mHost->stop(); }));
    if (!mIsIOS) {
        mListeners.push_back(
            app.onFrame([this](double) { mApp.setFrameRate(mGovernor.frame(mApp.millis(), mApp.frameRate())); }));
    } else {
        mListeners.push_back(app.onInvoke([this](const runtime::InvokeEvent& event) { onInvokeEvent(event); }));
    }

    // The frame clock runs on every frame of the run, so frame timers count the runtime's time.
    // A counting timer is scheduled work like an animation: while one counts, a window run keeps
    // its frames coming; with none, an attached clock leaves an idle game waiting for input.
    Time::attach(app);
    app.setIdleQuery([host = mHost.get()] { return host->isIdle() && !Time::hasCountingTimers(); });
}

// Hooks and listeners go first, so that no callback reaches this object while its members are
// being released.
Talvoro::~Talvoro()
{
    // The level hooks borrow the clients and the accelerometer of this run.
    GameAssembly::clearLevelHooks();
    for (runtime::ListenerId id : mListeners)
        mApp.removeListener(id);
    Time::detach(mApp);
    if (mServices.ratePrompt)
        for (runtime::ListenerId id : mPromptListeners) {
            mServices.ratePrompt->userDidRate.remove(id);
            mServices.ratePrompt->userAskedLater.remove(id);
            mServices.ratePrompt->userDeclined.remove(id);
            mServices.ratePrompt->notShownForNetwork.remove(id);
            mServices.ratePrompt->promptShown.remove(id);
        }
    if (mServices.push)
        for (runtime::ListenerId id : mPushListeners) {
            mServices.push->tokenReceived.remove(id);
            mServices.push->refused.remove(id);
            mServices.push->openedFromNotification.remove(id);
        }
    // Children are left here only when `takeOver` has not run; it empties the list itself.
    for (std::uint64_t child : mSplashChildren)
        mApp.nativeStage().removeChild(child);
    // The root and the shared managers hold textures and sound channels of the application.
    mHost.reset();
    mRoot = nullptr;
    TalvoroGame::resetServices();
    mAssets.reset();
}

// The first file of that name wins. The reference points into the pack, so it is good only as long
// as the pack's entries are.
const assets::EmbeddedFile& Talvoro::embedded(const char* name) const
{
    for (const assets::EmbeddedFile& file : mPack)
        if (file.name == name)
            return file;
    throw std::runtime_error(std::string(MISSING_EMBEDDED_FILE) + name);
}

// Needs the splash page to be loaded in `mAssets`. It throws rather than return null, which lets
// callers dereference the result directly.
display::TexturePtr Talvoro::splashPicture(const char* name) const
{
    if (display::TexturePtr picture = mAssets->findPicture(SPLASH_PAGE, name))
        return picture;
    throw std::runtime_error(std::string(MISSING_EMBEDDED_FILE) + name);
}

std::size_t Talvoro::nativeSplashChildren() const { return mSplashChildren.size(); }

// Adds background, inset and logo in this order and keeps their ids in `mSplashChildren` for their
// later removal.
void Talvoro::showNativeSplash()
{
    const float screenWidth = static_cast<float>(mApp.pixelWidth());
    const float screenHeight = static_cast<float>(mApp.pixelHeight());
    runtime::NativeStage& stage = mApp.nativeStage();

    runtime::NativePlacement background;
    // The fill is made in logical stage size and stretched on each axis separately to cover the
    // whole screen.
    background.scaleX = screenWidth / LOGICAL_WIDTH;
    background.scaleY = screenHeight / static_cast<float>(mStageHeight);
    background.smoothing = true;
    mSplashChildren.push_back(
        stage.addChild(runtime::NativeBitmap::filled(LOGICAL_WIDTH, mStageHeight, SPLASH_COLOR), background));

    // Screens twice as wide as the logical stage or more show the pictures at double size.
    const float scale = screenWidth / LOGICAL_WIDTH >= 2 ? 2.0f : 1.0f;
    // The runtime draws the native splash before the display list exists: it gets the two
    // pictures cut out of one decoding of their page.
    const auto pixelsOf = [](const display::Texture& picture) {
        // Turns a region in texture units into page pixels: x 10.5 at scale 2 becomes 21. Rounding
        // keeps a value such as 20.9999 from being cut down to 20.
        const display::Rectangle& region = picture.region();
        const float scale = picture.scale();
        return SDL_Rect{
            static_cast<int>(std::lround(region.x * scale)), static_cast<int>(std::lround(region.y * scale)),
            static_cast<int>(std::lround(region.width * scale)), static_cast<int>(std::lround(region.height * scale))};
    };
    // The cut-outs come back in the order of the areas, so index 0 is the inset and index 1 the
    // logo.
    const auto pictures = cutOut(embedded(SPLASH_PAGE).bytes,
                                 {pixelsOf(*splashPicture(BACKGROUND_INSET)), pixelsOf(*splashPicture(SPLASH_LOGO))});
    const auto& inset = pictures[0];
    runtime::NativePlacement insetPlacement;
    insetPlacement.scaleX = insetPlacement.scaleY = scale;
    // Centres the scaled picture: an inset 400 pixels wide at scale 2 on a screen 1080 wide starts
    // at 540 - 400 = 140.
    insetPlacement.x = screenWidth * 0.5f - static_cast<float>(inset->width()) * scale * 0.5f;
    insetPlacement.y = screenHeight * 0.5f - static_cast<float>(inset->height()) * scale * 0.5f;
    insetPlacement.smoothing = true;
    mSplashChildren.push_back(stage.addChild(inset, insetPlacement));

    const auto& logo = pictures[1];
    runtime::NativePlacement logoPlacement;
    logoPlacement.scaleX = logoPlacement.scaleY = scale;
    logoPlacement.x = screenWidth * 0.5f - static_cast<float>(logo->width()) * scale * 0.5f;
    // The offset from the inset's top edge is in screen pixels and does not grow with `scale`.
    logoPlacement.y = insetPlacement.y + 40;
    logoPlacement.smoothing = true;
    mSplashChildren.push_back(stage.addChild(logo, logoPlacement));
}

// Either early return leaves `mRatePromptCreated` false and `onActivate` unregistered. `takeOver`
// then installs the level hooks without a prompt.
void Talvoro::showRateBox()
{
    services::RatePromptClient* prompt = mServices.ratePrompt.get();
    if (!prompt || !prompt->isSupported()) {
        runtime::Trace::line("Rating prompt not supported");
        return;
    }
    if (!mSettings.appStoreId) {
        runtime::Trace::line("Rating prompt skipped: no app_store_id setting");
        return;
    }
    services::RatePromptSettings options;
    options.appStoreId = *mSettings.appStoreId;
    options.title = "Rate This App";
    options.message = "If you like this app, please rate it!";
    options.rateLabel = "Rate Now";
    options.laterLabel = "Ask Me Later";
    options.neverLabel = "Don't ask again";
    options.conditions = {0, 15, 0, 0};
    prompt->create(options);
    mRatePromptCreated = true;
    // Registered before every other activate handler, so it runs first at every activate.
    mListeners.push_back(mApp.onActivate([this] { onActivate(); }));
    // The ids are kept because the handlers must come off the client with this object. Only the
    // "later" answer resets the conditions. It is logged as `ratebox_user_declined_rate`, a
    // refusal as `ratebox_user_will_not_rate`.
    mPromptListeners = {
        prompt->userDidRate.add([] { TalvoroGame::logEvent("ratebox_user_did_rate"); }),
        prompt->userAskedLater.add([prompt] {
            prompt->resetConditions();
            TalvoroGame::logEvent("ratebox_user_declined_rate");
        }),
        prompt->userDeclined.add([] { TalvoroGame::logEvent("ratebox_user_will_not_rate"); }),
        prompt->notShownForNetwork.add([] { TalvoroGame::logEvent("ratebox_prompt_display_network_error"); }),
        prompt->promptShown.add([] { TalvoroGame::logEvent("ratebox_prompt_showing"); }),
    };
}

// An activation counts as a launch while there is no root yet or the root is suspended. The client
// needs no null check, since this handler is registered only after the prompt was created.
void Talvoro::onActivate()
{
    if (!mRoot || mRoot->isSuspended())
        mServices.ratePrompt->applicationLaunched();
}

void Talvoro::rootCreated()
{
    // `takeOver` registers listeners and starts the root, so a repeated report must not reach it.
    if (mRootCreated)
        return;
    mRootCreated = true;
    if (!mRoot->devicePropertiesPending()) {
        takeOver();
        return;
    }
    // Whether this is a Kindle (no push registration, a shorter stage) is known only from the
    // device-properties answer, which comes a little later: the splash stays up until it has come
    // or the wait is over.
    const double deadline = mApp.millis() + DEVICE_PROPERTIES_WAIT_MS;
    // The handler has to remove itself, but its id is known only after `onFrame` has returned. The
    // shared cell lets the handler read the id that is stored afterwards.
    auto id = std::make_shared<runtime::ListenerId>(0);
    *id = mApp.onFrame([this, id, deadline](double) {
        // Waiting needs both conditions. Once the deadline has passed, the game starts with
        // whatever is known about the device by then.
        if (mRoot->devicePropertiesPending() && mApp.millis() < deadline)
            return;
        // Removed before the call, so that no later frame runs `takeOver` again.
        mApp.removeListener(*id);
        takeOver();
    });
    // Also listed for the destructor, in case the game ends during the wait.
    mListeners.push_back(*id);
}

// Runs once, when the device properties have come or the wait for them is over. The services and
// level hooks are set up before the root starts.
void Talvoro::takeOver()
{
    const std::string& platform = TalvoroGame::getPlatform();
    if (platform == TalvoroGame::ANDROID) {
        if (!DeviceCapabilities::isKindle())
            registerForPush();
    } else if (platform == TalvoroGame::APPLE) {
        // Game Center is optional: without a client or support it is skipped, and push
        // registration still goes ahead.
        if (mServices.gameCenter && mServices.gameCenter->isSupported())
            mServices.gameCenter->initialize();
        registerForPush();
    }
    setUpSharing();
    // Wins count towards the rating prompt only when there is one.
    GameAssembly::installLevelHooks(mRatePromptCreated ? mServices.ratePrompt.get() : nullptr, mApp);

    for (std::uint64_t child : mSplashChildren)
        mApp.nativeStage().removeChild(child);
    // Emptied so that the destructor does not remove the same children again.
    mSplashChildren.clear();

    // Worked out from the ratio again, because a Kindle loses the height of its bar. The
    // background made below keeps the full `mStageHeight`.
    const double height = LOGICAL_WIDTH * sVpRatio - (DeviceCapabilities::isKindle() ? KINDLE_BAR_HEIGHT : 0);
    mRoot->setStageWidth(LOGICAL_WIDTH);
    mRoot->setStageHeight(static_cast<int>(height));

    const std::uint32_t rgb = SPLASH_COLOR & 0xFFFFFF;
    // Converting the width to `size_t` first makes the whole product a `size_t` one, so it is not
    // limited to the range of `int`.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(LOGICAL_WIDTH) * mStageHeight * 4);
    // Writes the colour as R, G, B, A bytes: 0x102030 becomes 10 20 30 FF. The alpha of
    // `SPLASH_COLOR` was masked off above, and each pixel is made opaque.
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>(rgb >> 16);
        pixels[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
        pixels[i + 2] = static_cast<std::uint8_t>(rgb);
        pixels[i + 3] = 0xFF;
    }
    auto background = display::Texture::fromPixels(display::PixelImage(LOGICAL_WIDTH, mStageHeight, std::move(pixels)));
    // The inset and the logo are regions of the splash page, which the asset manager holds: the
    // Play button drawn on them later comes from the same page and all three join one batch.
    mRoot->start(background, splashPicture(BACKGROUND_INSET), splashPicture(SPLASH_LOGO), mAssets);
    mHost->start();
}

// The settings are checked before anything is created, so `mHttp` stays null when a check fails.
// Android needs the sender id and the token server's host; otherwise the key, the secret and the
// service's host are required.
void Talvoro::registerForPush()
{
    services::PushClient* push = mServices.push.get();
    if (!push || !push->isSupported())
        return;
    const bool android = TalvoroGame::getPlatform() == TalvoroGame::ANDROID;
    if (android && !mSettings.androidGcmSenderId) {
        runtime::Trace::line("Push registration skipped: no android_gcm_sender_id setting");
        return;
    }
    if (android && !mSettings.tokenServerHost) {
        runtime::Trace::line("Push registration skipped: no token_server_host setting");
        return;
    }
    if (!android && (!mSettings.pushAppKey || !mSettings.pushAppSecret || !mSettings.pushServiceHost)) {
        runtime::Trace::line(
            "Push registration skipped: no push_app_key, push_app_secret or push_service_host setting");
        return;
    }
    // The client has to exist before the frame handler below, which dereferences it without a
    // check.
    mHttp = std::make_unique<net::HttpClient>();
    mListeners.push_back(mApp.onFrame([this](double) { mHttp->poll(); }));
    mPushListeners = {
        push->tokenReceived.add(
            [this](const services::PushToken& token) { permissionGivenWithTokenEventHandler(token); }),
        push->refused.add([this](const services::PushRefusal& refusal) { permissionRefusedEventHandler(refusal); }),
        push->openedFromNotification.add(
            [this](const std::optional<nlohmann::json>& payload) { comingFromNotificationEventHandler(payload); }),
    };
    // Comes after the handlers have been added, so that an answer given during the call itself is
    // not missed.
    push->registerForPush(android ? *mSettings.androidGcmSenderId : std::string());
}

// Support for sharing and support for the social network are asked separately, as a client may
// have the first without the second.
void Talvoro::setUpSharing()
{
    services::SocialSharingClient* sharing = mServices.sharing.get();
    if (!sharing || !sharing->isSupported() || !sharing->supportsSocialNetwork())
        return;
    if (!mSettings.socialNetworkAppId) {
        runtime::Trace::line("Social network sharing skipped: no social_network_app_id setting");
        return;
    }
    sharing->initSocialNetwork(*mSettings.socialNetworkAppId, GameSettings::SOCIAL_NETWORK_MODE);
}

void Talvoro::permissionGivenWithTokenEventHandler(const services::PushToken& report)
{
    // An error is only logged: a token that came with it is still used.
    if (!report.errorCode.empty() || !report.errorMessage.empty())
        runtime::Trace::line("Push token report: " + report.errorCode + " " + report.errorMessage);
    const std::string& token = report.token;
    if (token.empty())
        return;
    const std::string& platform = TalvoroGame::getPlatform();
    // Other platforms have no server to send the token to.
    if (platform != TalvoroGame::ANDROID && platform != TalvoroGame::APPLE)
        return;
    // The token goes into a request's path or query: only the platform's own form is sent.
    if (!PushMessages::isDeviceToken(platform, token)) {
        runtime::Trace::line("Push token refused: not a device token of this platform");
        return;
    }
    if (platform == TalvoroGame::ANDROID)
        registerTokenWithGCMServer(token);
    else
        registerTokenWithPushService(token);
}

void Talvoro::registerTokenWithGCMServer(const std::string& token)
{
    // `mHttp` is made in `registerForPush`, and the optional host must be set before it is
    // dereferenced.
    if (!mHttp || !mSettings.tokenServerHost)
        return;
    mHttp->send(
        PushMessages::tokenServerRequest(*mSettings.tokenServerHost, token), [](const net::HttpResponse& response) {
            // The outcome is only traced, with no new attempt. A status exists only for an
            // answered request; otherwise the error text is written.
            runtime::Trace::line("Token server: " +
                                 (response.answered() ? "status " + std::to_string(response.status) : response.error));
        });
}

void Talvoro::registerTokenWithPushService(const std::string& token)
{
    // The request needs the host and both halves of the credentials, so one absent setting is
    // enough to send nothing.
    if (!mHttp || !mSettings.pushServiceHost || !mSettings.pushAppKey || !mSettings.pushAppSecret)
        return;
    const net::Credentials credentials{*mSettings.pushAppKey, *mSettings.pushAppSecret};
    mHttp->send(PushMessages::pushServiceRequest(*mSettings.pushServiceHost, token, credentials),
                [](const net::HttpResponse& response) {
                    runtime::Trace::line("Push service: " + (response.answered()
                                                                 ? "status " + std::to_string(response.status)
                                                                 : response.error));
                });
}

void Talvoro::permissionRefusedEventHandler(const services::PushRefusal& refusal)
{
    runtime::Trace::line("Push registration refused: " + refusal.errorCode + " " + refusal.errorMessage);
}

void Talvoro::comingFromNotificationEventHandler(const std::optional<nlohmann::json>& payload)
{
    // A notification may arrive without a payload, and then there is nothing to open.
    if (payload)
        openLink(*payload);
}

void Talvoro::onInvokeEvent(const runtime::InvokeEvent& event)
{
    // The test for arguments must come before `front()`, which is undefined on an empty list. Only
    // the first argument is read as the payload.
    if (event.reason == runtime::InvokeEvent::REASON_NOTIFICATION && !event.arguments.empty())
        openLink(event.arguments.front());
}

// A payload without a link passes silently; the trace is written only when a link was given but
// not accepted. The order of the tests matters: `contains` before the lookup, because the constant
// `operator[]` of the JSON library requires an existing key, and `is_object` before both.
void Talvoro::openLink(const nlohmann::json& payload)
{
    // A link from outside is opened only as a plain web address, through the runtime's opener.
    if (const std::optional<std::string> link = PushMessages::notificationLink(payload))
        mApp.openURL(*link);
    else if (payload.is_object() && payload.contains("link") && !payload["link"].is_null())
        runtime::Trace::line("Notification link refused: not an http or https address without user information");
}
