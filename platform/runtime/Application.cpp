#include "platform/runtime/Application.h"

#include "platform/audio/MixerDevice.h"
#include "platform/runtime/PngCodec.h"
#include "platform/runtime/Trace.h"
#include "platform/runtime/UrlPolicy.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace runtime {

namespace {

constexpr double MIN_FRAME_RATE = 0.01;
constexpr double MAX_FRAME_RATE = 1000;
// Longest wait for input while nothing is scheduled: services and downloads that poll between
// frames still get a frame this often.
constexpr Uint32 IDLE_WAIT_MS = 250;

[[noreturn]] void sdlFailure(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

std::filesystem::path homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return std::filesystem::current_path();
}

} // namespace

Application::Application(const ApplicationOptions& options)
    : mOptions(options), mProfile(DeviceProfile::named(options.device))
{
    const char* traceEnv = std::getenv("TALVORO_TRACE");
    Trace::setEnabled(options.trace || (traceEnv && std::string(traceEnv) == "1"));
    chooseDirectories();
    lockDataFolder();
    try {
        startSdl();
    } catch (...) {
        if (mDataFolderLock >= 0)
            ::close(mDataFolderLock);
        throw;
    }
    try {
        openWindow();
        mAccelerometer.openSensor();
        mAudio = std::make_unique<audio::MixerDevice>();
    } catch (...) {
        if (mRenderer)
            SDL_DestroyRenderer(mRenderer);
        if (mWindow)
            SDL_DestroyWindow(mWindow);
        mAccelerometer.closeSensor();
        SDL_Quit();
        if (mDataFolderLock >= 0)
            ::close(mDataFolderLock);
        throw;
    }
    Trace::line("Runtime: " + std::to_string(mPixelWidth) + "x" + std::to_string(mPixelHeight) + " pixels, device " +
                mProfile.name + ", " + std::to_string(mDpi) + " dpi" + (isHeadless() ? ", headless" : ""));
}

Application::~Application()
{
    mAudio.reset();
    mNativeStage.removeAll();
    mAccelerometer.closeSensor();
    if (mRenderer)
        SDL_DestroyRenderer(mRenderer);
    if (mWindow)
        SDL_DestroyWindow(mWindow);
    SDL_Quit();
    if (mDataFolderLock >= 0)
        ::close(mDataFolderLock);
}

void Application::startSdl()
{
    if (mOptions.headless) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    }
    // The mouse is one more finger, and real touches must not come back as mouse events: then
    // windowed and headless runs share one input path. The mouse is made a finger here rather
    // than by SDL, whose touches from the mouse stop at the window's edge while a captured
    // mouse's own events follow the pointer beyond it.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER | SDL_INIT_SENSOR) != 0 &&
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        sdlFailure("Cannot start SDL");
    mStartTicks = SDL_GetTicks64();
}

void Application::openWindow()
{
    int width = mOptions.width;
    int height = mOptions.height;
    if (width <= 0 || height <= 0) {
        // The largest 2:3 portrait window within 90 % of the usable height.
        SDL_Rect usable{0, 0, 1024, 768};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
            SDL_GetDisplayBounds(0, &usable);
        const int thirds = std::max(1, static_cast<int>(std::floor(usable.h * 0.9 / 3.0)));
        height = thirds * 3;
        width = thirds * 2;
    }
    mWindow = SDL_CreateWindow(mOptions.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!mWindow)
        sdlFailure("Cannot open the window");
    if (!mOptions.headless)
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED);
    if (!mRenderer)
        mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!mRenderer)
        sdlFailure("Cannot create a renderer");
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
    updatePlacement();
    // The game lays its stage out once, for the screen of the window as it opens.
    const ScreenFit::Size screen = ScreenFit::screenOf(mOutputWidth, mOutputHeight);
    mPixelWidth = screen.width;
    mPixelHeight = screen.height;
    updatePlacement();

    mDpi = mProfile.dpi;
    if (mDpi <= 0) {
        float diagonal = 0;
        const int display = std::max(0, SDL_GetWindowDisplayIndex(mWindow));
        mDpi = SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 1
                   ? static_cast<int>(std::lround(diagonal))
                   : 160;
    }
}

void Application::updatePlacement()
{
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(mRenderer, &w, &h) != 0 || w <= 0 || h <= 0)
        SDL_GetWindowSize(mWindow, &w, &h);
    mOutputWidth = std::max(1, w);
    mOutputHeight = std::max(1, h);
    mPlacement = ScreenFit::place({mPixelWidth, mPixelHeight}, mOutputWidth, mOutputHeight);
}

SDL_FPoint Application::windowToScreen(float x, float y) const
{
    const float scale = mPlacement.scale > 0 ? mPlacement.scale : 1.0f;
    return {(x - mPlacement.x) / scale, (y - mPlacement.y) / scale};
}

SDL_FPoint Application::screenToWindow(float x, float y) const
{
    return {mPlacement.x + x * mPlacement.scale, mPlacement.y + y * mPlacement.scale};
}

SDL_FPoint Application::fingerToScreen(float normalisedX, float normalisedY) const
{
    return windowToScreen(normalisedX * static_cast<float>(mOutputWidth),
                          normalisedY * static_cast<float>(mOutputHeight));
}

void Application::chooseDirectories()
{
    if (!mOptions.dataDir.empty()) {
        mDocumentsDir = mOptions.dataDir;
        mStorageDir = mOptions.dataDir;
    } else {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // The XDG rules ignore a relative XDG_DATA_HOME.
        if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
            mDocumentsDir = xdg;
        else
            mDocumentsDir = homeDirectory() / ".local" / "share";
        mStorageDir = mDocumentsDir / mOptions.applicationId;
    }
    std::error_code ignored;
    std::filesystem::create_directories(mStorageDir, ignored);
}

void Application::lockDataFolder()
{
    // Two games on one folder would overwrite each other's progress: the second one is refused.
    // The lock goes with the process, also when it is killed. A folder that cannot be opened is
    // left to the storage's own handling (a save that fails is told).
    mDataFolderLock = ::open(mStorageDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (mDataFolderLock < 0) {
        Trace::line("Runtime: the data folder " + mStorageDir.string() + " cannot be locked: " + std::strerror(errno));
        return;
    }
    if (::flock(mDataFolderLock, LOCK_EX | LOCK_NB) == 0)
        return;
    const int error = errno;
    ::close(mDataFolderLock);
    mDataFolderLock = -1;
    if (error == EWOULDBLOCK)
        throw DataFolderInUse("another game is running on the data folder " + mStorageDir.string() +
                              "; only one game at a time can use it");
    Trace::line("Runtime: the data folder " + mStorageDir.string() + " cannot be locked: " + std::strerror(error));
}

void Application::setFrameRate(double framesPerSecond)
{
    if (std::isnan(framesPerSecond))
        return;
    mFrameRate = std::clamp(framesPerSecond, MIN_FRAME_RATE, MAX_FRAME_RATE);
}

bool Application::removeListener(ListenerId id)
{
    return mActivate.remove(id) || mDeactivate.remove(id) || mSuspend.remove(id) || mClose.remove(id) ||
           mInvoke.remove(id) || mKey.remove(id) || mFrame.remove(id) || mFinger.remove(id) ||
           mRenderReset.remove(id) || mBeforeEvents.remove(id) || mNativeEvent.remove(id);
}

void Application::requestScreenshot(const std::filesystem::path& file) { mScreenshots.push_back(file); }

int Application::run()
{
    while (step()) {
    }
    return mExitCode;
}

void Application::launch()
{
    mLaunched = true;
    InvokeEvent launchEvent;
    mInvoke(launchEvent);
    setActive(true);
}

bool Application::step()
{
    if (mEnded)
        return false;
    if (!mLaunched)
        launch();

    if (isHeadless())
        mNowMs += 1000.0 / mFrameRate;
    else
        mNowMs = static_cast<double>(SDL_GetTicks64() - mStartTicks);

    mBeforeEvents();
    SDL_Event event;
    // Once exit is asked for, nothing more is handled: the handler that asked has already taken
    // down what later input would reach (a tap queued behind the back key plays a sound).
    while (!mEnded && !mExitRequested && SDL_PollEvent(&event))
        handleEvent(event);
    if (mExitRequested)
        mEnded = true;
    if (mEnded)
        return false;

    mAudio->poll();
    mAccelerometer.poll(mNowMs);
    const double dt = std::max(0.0, mNowMs - mLastFrameMs) / 1000.0;
    mLastFrameMs = mNowMs;
    mFrame(dt);
    ++mFrameCount;

    const bool drawn = !mScreenshots.empty() || (!isHeadless() && frameWanted());
    if (drawn) {
        mRedrawWanted = false;
        drawFrame();
        std::vector<std::filesystem::path> shots;
        shots.swap(mScreenshots);
        for (const auto& file : shots)
            writeScreenshot(file);
        if (!isHeadless())
            SDL_RenderPresent(mRenderer);
    }

    if (mExitRequested)
        mEnded = true;
    else if (mOptions.frames > 0 && mFrameCount >= mOptions.frames)
        close(0);
    if (mEnded)
        return false;
    if (!isHeadless())
        waitForNextFrame(drawn);
    return true;
}

bool Application::frameWanted()
{
    // The runtime's own splash is drawn natively, outside the display list.
    return mRedrawWanted || !mRedrawQuery || mNativeStage.numChildren() > 0 || mRedrawQuery();
}

void Application::waitForNextFrame(bool drawn)
{
    // With nothing scheduled and nothing to draw the loop waits for input (which stays queued
    // for the next frame), or at most IDLE_WAIT_MS.
    if (!drawn && nothingScheduled() && !mExitRequested) {
        SDL_WaitEventTimeout(nullptr, static_cast<int>(IDLE_WAIT_MS));
        return;
    }
    const double next = mNowMs + 1000.0 / mFrameRate;
    const double now = static_cast<double>(SDL_GetTicks64() - mStartTicks);
    if (next > now)
        SDL_Delay(static_cast<Uint32>(next - now));
}

void Application::requestExit(int exitCode)
{
    mExitCode = exitCode;
    mExitRequested = true;
}

void Application::close(int exitCode)
{
    if (mEnded || mEnding)
        return;
    mEnding = true;
    mExitCode = exitCode;
    setActive(false);
    mClose();
    mEnded = true;
}

void Application::setActive(bool active)
{
    if (active == mActive)
        return;
    mActive = active;
    if (active) {
        mActivate();
        return;
    }
    // A finger held while the application loses focus never sees its Up.
    std::vector<ActiveFinger> held;
    held.swap(mFingers);
    SDL_CaptureMouse(SDL_FALSE);
    for (const ActiveFinger& f : held)
        mFinger(FingerEvent{FingerEvent::Phase::Cancel, f.id, 0, 0});
    mDeactivate();
}

void Application::suspend()
{
    setActive(false);
    mSuspend();
}

void Application::pressKey(std::uint32_t keyCode)
{
    KeyEvent event(keyCode);
    mKey.dispatch([&] { return !event.isPropagationStopped(); }, event);
    if (keyCode == KeyEvent::BACK && !event.isDefaultPrevented()) {
        Trace::line("Runtime: back key not handled, leaving the application");
        close(0);
    }
}

bool Application::openURL(const std::string& url)
{
    if (!UrlPolicy::isOpenable(url)) {
        const std::string scheme = UrlPolicy::scheme(url);
        Trace::line("Runtime: refused to open a URL" +
                    (scheme.empty() ? std::string(" without a scheme") : " with the scheme \"" + scheme + "\""));
        return false;
    }
    if (mUrlOpener)
        return mUrlOpener(url);
    if (mOptions.headless) {
        // A script run never starts the desktop's browser; the trace shows what it would open.
        Trace::line(OPEN_URL_TRACE + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Trace::line(std::string("Runtime: the system could not open a URL: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Application::handleEvent(const SDL_Event& event)
{
    mNativeEvent(event);
    if (mAudio->handleEvent(event))
        return;
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        close(0);
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        setActive(false);
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        suspend();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        setActive(true);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            mRedrawWanted = true;
            break;
        default:
            break;
        }
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            setActive(true);
        else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            setActive(false);
        else if (event.window.event == SDL_WINDOWEVENT_CLOSE)
            close(0);
        else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            updatePlacement();
            Trace::line("Runtime: the window is now " + std::to_string(mOutputWidth) + "x" +
                        std::to_string(mOutputHeight) + " pixels");
        }
        break;
    case SDL_FINGERDOWN:
        handleFinger(event.tfinger, FingerEvent::Phase::Down);
        break;
    case SDL_FINGERMOTION:
        handleFinger(event.tfinger, FingerEvent::Phase::Move);
        break;
    case SDL_FINGERUP:
        handleFinger(event.tfinger, FingerEvent::Phase::Up);
        break;
    case SDL_MOUSEMOTION:
        // Motion of the pressed mouse moves its finger; without a button it hovers.
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            handleMouse(event.motion.state == 0 ? FingerEvent::Phase::Hover : FingerEvent::Phase::Move, event.motion.x,
                        event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
            handleMouse(event.type == SDL_MOUSEBUTTONDOWN ? FingerEvent::Phase::Down : FingerEvent::Phase::Up,
                        event.button.x, event.button.y);
        break;
    case SDL_KEYDOWN:
        if (!event.key.repeat)
            handleKeyDown(event.key);
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        mNativeStage.releaseTextures();
        mRenderReset();
        mRedrawWanted = true;
        break;
    default:
        break;
    }
}

void Application::handleFinger(const SDL_TouchFingerEvent& finger, FingerEvent::Phase phase)
{
    handlePointer(finger.touchId, finger.fingerId, phase, fingerToScreen(finger.x, finger.y));
}

void Application::handleMouse(FingerEvent::Phase phase, int windowX, int windowY)
{
    // SDL's window coordinates to renderer output pixels (the same unless the display scales).
    int w = mOutputWidth;
    int h = mOutputHeight;
    SDL_GetWindowSize(mWindow, &w, &h);
    const SDL_FPoint at = windowToScreen(
        static_cast<float>(windowX) * static_cast<float>(mOutputWidth) / static_cast<float>(std::max(1, w)),
        static_cast<float>(windowY) * static_cast<float>(mOutputHeight) / static_cast<float>(std::max(1, h)));
    if (phase == FingerEvent::Phase::Hover) {
        mFinger(FingerEvent{FingerEvent::Phase::Hover, FingerEvent::MOUSE_ID, at.x, at.y});
        return;
    }
    // While the button is held the mouse is captured, so a drag that leaves the window keeps
    // reporting where the pointer is and ends where the button is let go.
    if (phase == FingerEvent::Phase::Down)
        SDL_CaptureMouse(SDL_TRUE);
    else if (phase == FingerEvent::Phase::Up)
        SDL_CaptureMouse(SDL_FALSE);
    handlePointer(SDL_MOUSE_TOUCHID, 0, phase, at);
}

void Application::handlePointer(SDL_TouchID touch, SDL_FingerID finger, FingerEvent::Phase phase, SDL_FPoint at)
{
    auto it = std::find_if(mFingers.begin(), mFingers.end(),
                           [&](const ActiveFinger& f) { return f.touch == touch && f.finger == finger; });
    if (phase == FingerEvent::Phase::Down && it == mFingers.end()) {
        // A press on the bars beside the screen touches nothing.
        if (at.x < 0 || at.y < 0 || at.x >= static_cast<float>(mPixelWidth) || at.y >= static_cast<float>(mPixelHeight))
            return;
        if (mFingers.size() >= MAX_FINGERS)
            return;
        const std::int64_t id = touch == SDL_MOUSE_TOUCHID ? FingerEvent::MOUSE_ID : mNextFingerId++;
        mFingers.push_back({touch, finger, id});
        it = mFingers.end() - 1;
    } else if (it == mFingers.end()) {
        return; // a move or an up of a finger we never saw go down (it was cancelled)
    }
    const FingerEvent out{phase, it->id, at.x, at.y};
    if (phase == FingerEvent::Phase::Up)
        mFingers.erase(it);
    mFinger(out);
}

void Application::handleKeyDown(const SDL_KeyboardEvent& key)
{
    const SDL_Keycode sym = key.keysym.sym;
    if (mProfile.hasBackKey && (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK))
        pressKey(KeyEvent::BACK);
    else
        pressKey(static_cast<std::uint32_t>(sym));
}

void Application::drawFrame()
{
    updatePlacement();
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    SDL_RenderClear(mRenderer);
    mNativeStage.draw(mRenderer, mPlacement);
    if (mDrawHandler)
        mDrawHandler(mRenderer);
    // Whatever the display list drew beyond the screen's edges is covered by the bars.
    const auto left = static_cast<int>(std::floor(mPlacement.x));
    const auto top = static_cast<int>(std::floor(mPlacement.y));
    const auto right = static_cast<int>(std::ceil(mPlacement.x + static_cast<float>(mPixelWidth) * mPlacement.scale));
    const auto bottom = static_cast<int>(std::ceil(mPlacement.y + static_cast<float>(mPixelHeight) * mPlacement.scale));
    const SDL_Rect bars[] = {{0, 0, mOutputWidth, top},
                             {0, bottom, mOutputWidth, mOutputHeight - bottom},
                             {0, top, left, bottom - top},
                             {right, top, mOutputWidth - right, bottom - top}};
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    for (const SDL_Rect& bar : bars)
        if (bar.w > 0 && bar.h > 0)
            SDL_RenderFillRect(mRenderer, &bar);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_BLEND);
}

void Application::writeScreenshot(const std::filesystem::path& file)
{
    // Read and written a band of rows at a time: a whole copy of the screen would be the largest
    // block the process holds while it takes one.
    const int width = mOutputWidth;
    const auto readBand = [this, width](int y, int rows, std::uint8_t* out, std::string& error) {
        const SDL_Rect band{0, y, width, rows};
        if (SDL_RenderReadPixels(mRenderer, &band, SDL_PIXELFORMAT_RGB24, out, width * 3) == 0)
            return true;
        error = SDL_GetError();
        return false;
    };
    std::string error;
    if (!PngCodec::writeRgb(file, mOutputWidth, mOutputHeight, readBand, error))
        throw std::runtime_error("Cannot write the screenshot " + file.string() + ": " + error);
    Trace::line("Runtime: screenshot " + file.string());
}

} // namespace runtime
