#pragma once

#include "platform/runtime/Accelerometer.h"
#include "platform/runtime/ApplicationOptions.h"
#include "platform/runtime/DeviceProfile.h"
#include "platform/runtime/FingerEvent.h"
#include "platform/runtime/InvokeEvent.h"
#include "platform/runtime/KeyEvent.h"
#include "platform/runtime/ListenerList.h"
#include "platform/runtime/NativeStage.h"
#include "platform/runtime/ScreenFit.h"

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace audio {
class AudioDevice;
}

namespace runtime {

/// Thrown by the `Application` constructor when another game holds the data folder.
struct DataFolderInUse : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The application runtime: SDL, the portrait window (or the headless dummy window) and its
/// renderer, the native stage, the frame loop at a settable frame rate, the millisecond clock,
/// lifecycle notifications, keys, the device profile, directories, open-URL, the accelerometer
/// and sound. One per process; everything runs on the thread that made it.
///
/// A frame: the test driver's due actions → SDL events (lifecycle, keys, fingers) → frame
/// listeners with the elapsed time → drawing, when the frame's pixels are wanted (every frame in
/// a window; in a headless run only a frame that takes a screenshot) → present or capture.
class Application {
public:
    /// Locks the data folder for the run, starts SDL, opens the window and the renderer, opens
    /// sound (the dummy driver when there is no sound device). Throws `DataFolderInUse` (before
    /// anything else is touched) when another game runs on the same data folder, and
    /// std::runtime_error when SDL or the window cannot start.
    explicit Application(const ApplicationOptions& options);
    /// Shuts sound and SDL down. Whatever holds textures of `renderer()` (the display list)
    /// must be gone first.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // --- Running -------------------------------------------------------------------------

    /// Runs frames until the application ends; returns the exit code.
    int run();
    /// Runs one frame; false once the application has ended (then nothing more happens).
    /// The first call sends the launch notifications (activate, invoke) before its frame.
    bool step();
    /// Whether the application has ended.
    bool hasEnded() const { return mEnded; }
    /// The exit code the run ends with.
    int exitCode() const { return mExitCode; }
    /// Ends the run after the current frame without a close notification: the caller has done
    /// its own clean-up (the game's answer to the back key).
    void requestExit(int exitCode = 0);
    /// Ends the run as the system would: close notification, then the end (window closed,
    /// quit, the script's quit, the back key's default action).
    void close(int exitCode = 0);

    // --- Screen and drawing --------------------------------------------------------------

    /// The window's renderer.
    SDL_Renderer* renderer() const { return mRenderer; }
    /// The window.
    SDL_Window* window() const { return mWindow; }
    /// Full-screen width in pixels: the width of the screen the game lays out for, the largest
    /// of a supported shape in the window as it opened (`ScreenFit`); fixed for the run.
    int pixelWidth() const { return mPixelWidth; }
    /// Full-screen height in pixels.
    int pixelHeight() const { return mPixelHeight; }
    /// Where the screen is drawn in the window now (renderer output pixels): scaled to fit
    /// whatever size the window has, centred, with bars beside it.
    const ScreenFit::Placement& screenPlacement() const { return mPlacement; }
    /// The window's size in renderer output pixels, as last seen.
    int windowPixelWidth() const { return mOutputWidth; }
    /// The window's height in renderer output pixels.
    int windowPixelHeight() const { return mOutputHeight; }
    /// Converts a window point (renderer output pixels) to screen pixels.
    SDL_FPoint windowToScreen(float x, float y) const;
    /// Converts a screen point (pixels) to the window point it is drawn at.
    SDL_FPoint screenToWindow(float x, float y) const;
    /// Content scale: 1, the window's pixels are the screen's pixels.
    double contentScaleFactor() const { return 1.0; }
    /// The runtime's own stage, drawn before the display list.
    NativeStage& nativeStage() { return mNativeStage; }
    /// Sets what draws after the native stage in every drawn frame (the display list).
    void setDrawHandler(std::function<void(SDL_Renderer*)> handler) { mDrawHandler = std::move(handler); }
    /// Sets what tells a window run whether the display list changed since the last drawn frame;
    /// a frame in which neither it nor the window (exposed, resized, restored) asks for one is
    /// not drawn. Without a query every frame is drawn. A headless run draws only screenshots.
    void setRedrawQuery(std::function<bool()> query) { mRedrawQuery = std::move(query); }
    /// Sets what tells whether anything is scheduled (frame listeners, animations); when nothing
    /// is and nothing is to be drawn, a window run waits for input instead of running frames.
    void setIdleQuery(std::function<bool()> query) { mIdleQuery = std::move(query); }
    /// What the idle query says now: true when nothing is scheduled (false without a query).
    bool nothingScheduled() const { return mIdleQuery && mIdleQuery(); }
    /// Draws the next frame whatever the redraw query says.
    void requestRedraw() { mRedrawWanted = true; }
    /// Draws this frame and writes the window's pixels as a PNG at its end; throws
    /// std::runtime_error at that point when the file cannot be written.
    void requestScreenshot(const std::filesystem::path& file);

    // --- Time ----------------------------------------------------------------------------

    /// Frames a second the loop aims for (the game changes it every frame).
    double frameRate() const { return mFrameRate; }
    /// Sets the frame rate; values outside 0.01..1000 are held at those limits.
    void setFrameRate(double framesPerSecond);
    /// Milliseconds since start-up: real in a window; virtual in a headless run, where it
    /// advances by exactly 1000 / frameRate() a frame.
    double millis() const { return mNowMs; }
    /// Frames run so far.
    std::uint64_t frameCount() const { return mFrameCount; }
    /// Whether this is a headless run.
    bool isHeadless() const { return mOptions.headless; }

    // --- Device --------------------------------------------------------------------------

    /// The device profile of the run.
    const DeviceProfile& device() const { return mProfile; }
    /// Operating-system string of the profile.
    const std::string& osString() const { return mProfile.os; }
    /// Manufacturer string of the profile.
    const std::string& manufacturer() const { return mProfile.manufacturer; }
    /// Runtime version text of the profile.
    const std::string& runtimeVersion() const { return mProfile.version; }
    /// The density a screen that reports none is taken to have.
    static constexpr int DEFAULT_DPI = 160;
    /// Screen dots per inch: the profile's, else SDL's, else `DEFAULT_DPI`.
    int dpi() const { return mDpi; }
    /// The accelerometer.
    Accelerometer& accelerometer() { return mAccelerometer; }
    /// Sound playback (SDL_mixer, on the dummy driver when there is no sound device).
    audio::AudioDevice& audio() { return *mAudio; }

    // --- Directories ---------------------------------------------------------------------

    /// The application id (default "talvoro").
    const std::string& applicationId() const { return mOptions.applicationId; }
    /// The documents directory: `--data-dir`, else $XDG_DATA_HOME, else ~/.local/share.
    const std::filesystem::path& documentsDirectory() const { return mDocumentsDir; }
    /// The app-storage directory: `--data-dir`, else the documents directory / application id.
    const std::filesystem::path& applicationStorageDirectory() const { return mStorageDir; }

    // --- Outside world -------------------------------------------------------------------

    /// Opens an http or https URL in the browser (through SDL, never a shell): the one way the
    /// game opens a link. Anything else is refused and traced. A headless run opens nothing and
    /// writes "Runtime: open URL " and the URL to the trace instead; an opener that a test set
    /// takes the system's place. Returns whether the URL was handed on.
    bool openURL(const std::string& url);
    /// Replaces the system's browser for the URLs `openURL` lets through (empty: the system's
    /// again, or the trace in a headless run).
    void setUrlOpener(std::function<bool(const std::string&)> opener) { mUrlOpener = std::move(opener); }
    /// What a headless run writes to the trace before the URL it would open.
    static constexpr const char* OPEN_URL_TRACE = "Runtime: open URL ";

    // --- Notifications (listeners run in registration order) -----------------------------

    /// The application became active (launch, focus gained, foreground).
    ListenerId onActivate(std::function<void()> listener) { return mActivate.add(std::move(listener)); }
    /// The application became inactive (focus lost, background).
    ListenerId onDeactivate(std::function<void()> listener) { return mDeactivate.add(std::move(listener)); }
    /// The application went to the background (SDL's did-enter-background, the script's suspend).
    ListenerId onSuspend(std::function<void()> listener) { return mSuspend.add(std::move(listener)); }
    /// The application is closing (window closed, quit, terminating); the last notification.
    ListenerId onClose(std::function<void()> listener) { return mClose.add(std::move(listener)); }
    /// The application was invoked (at launch, or by the test driver).
    ListenerId onInvoke(std::function<void(const InvokeEvent&)> listener) { return mInvoke.add(std::move(listener)); }
    /// A key was pressed; a listener may cancel the default action or stop later listeners.
    ListenerId onKey(std::function<void(KeyEvent&)> listener) { return mKey.add(std::move(listener)); }
    /// Once a frame, after the events, with the seconds since the previous frame.
    ListenerId onFrame(std::function<void(double)> listener) { return mFrame.add(std::move(listener)); }
    /// Touches and the mouse, in screen pixels. A press on the bars beside the screen starts
    /// no touch; a touch that moves out of the screen (or the window) goes on following it.
    ListenerId onFinger(std::function<void(const FingerEvent&)> listener) { return mFinger.add(std::move(listener)); }
    /// The renderer lost its textures (device or targets reset): remake them.
    ListenerId onRenderReset(std::function<void()> listener) { return mRenderReset.add(std::move(listener)); }
    /// Once a frame before SDL's events are read (the test driver injects its actions here).
    ListenerId onBeforeEvents(std::function<void()> listener) { return mBeforeEvents.add(std::move(listener)); }
    /// Every raw SDL event, before the application handles it.
    ListenerId onNativeEvent(std::function<void(const SDL_Event&)> listener)
    {
        return mNativeEvent.add(std::move(listener));
    }
    /// Removes a listener of any notification; false when the id is unknown.
    bool removeListener(ListenerId id);

    /// Sends an invoke notification (the test driver, a notification opening the app).
    void invoke(const InvokeEvent& event) { mInvoke(event); }
    /// Delivers a key press to the key listeners, then runs its default action unless cancelled.
    void pressKey(std::uint32_t keyCode);
    /// The window lost or got focus (also SDL's background/foreground events).
    void setActive(bool active);
    /// Sends the suspend notification (the application went to the background).
    void suspend();
    /// Whether the application is active.
    bool isActive() const { return mActive; }

    /// Converts an SDL finger event's normalised window position to screen pixels.
    SDL_FPoint fingerToScreen(float normalisedX, float normalisedY) const;

private:
    void startSdl();
    void openWindow();
    void chooseDirectories();
    void lockDataFolder();
    void launch();
    void handleEvent(const SDL_Event& event);
    void handleFinger(const SDL_TouchFingerEvent& finger, FingerEvent::Phase phase);
    void handleMouse(FingerEvent::Phase phase, int windowX, int windowY);
    void handlePointer(SDL_TouchID touch, SDL_FingerID finger, FingerEvent::Phase phase, SDL_FPoint at);
    void handleKeyDown(const SDL_KeyboardEvent& key);
    void updatePlacement();
    void drawFrame();
    void writeScreenshot(const std::filesystem::path& file);
    void waitForNextFrame(bool drawn);
    bool frameWanted();

    ApplicationOptions mOptions;
    DeviceProfile mProfile;
    int mDpi = DEFAULT_DPI;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    int mPixelWidth = 0;
    int mPixelHeight = 0;
    int mOutputWidth = 0;
    int mOutputHeight = 0;
    ScreenFit::Placement mPlacement;
    std::filesystem::path mDocumentsDir;
    std::filesystem::path mStorageDir;
    /// The open data folder, whose advisory lock says the folder is this run's (-1: none).
    int mDataFolderLock = -1;
    NativeStage mNativeStage;
    Accelerometer mAccelerometer;
    std::unique_ptr<audio::AudioDevice> mAudio;
    std::function<void(SDL_Renderer*)> mDrawHandler;
    std::function<bool(const std::string&)> mUrlOpener;
    std::function<bool()> mRedrawQuery;
    std::function<bool()> mIdleQuery;
    bool mRedrawWanted = true;

    double mFrameRate = 30;
    double mNowMs = 0;
    std::uint64_t mStartTicks = 0;
    std::uint64_t mFrameCount = 0;
    std::vector<std::filesystem::path> mScreenshots;
    bool mLaunched = false;
    bool mActive = false;
    bool mEnded = false;
    bool mEnding = false;
    bool mExitRequested = false;
    double mLastFrameMs = 0;
    int mExitCode = 0;

    // Maps SDL's (touch device, finger) pairs to our finger ids while the finger is down. A
    // screen tracks ten fingers at the most; a press beyond them touches nothing, so no flood of
    // fingers (a script's thousands of taps at one moment) makes touch handling quadratic.
    static constexpr std::size_t MAX_FINGERS = 10;
    struct ActiveFinger {
        SDL_TouchID touch;
        SDL_FingerID finger;
        std::int64_t id;
    };
    std::vector<ActiveFinger> mFingers;
    std::int64_t mNextFingerId = 1;

    ListenerList<> mActivate;
    ListenerList<> mDeactivate;
    ListenerList<> mSuspend;
    ListenerList<> mClose;
    ListenerList<const InvokeEvent&> mInvoke;
    ListenerList<KeyEvent&> mKey;
    ListenerList<double> mFrame;
    ListenerList<const FingerEvent&> mFinger;
    ListenerList<> mRenderReset;
    ListenerList<> mBeforeEvents;
    ListenerList<const SDL_Event&> mNativeEvent;
};

} // namespace runtime
