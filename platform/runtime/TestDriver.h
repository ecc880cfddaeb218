#pragma once

#include "platform/runtime/Application.h"
#include "platform/runtime/ScriptAction.h"

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace runtime {

/// Plays timed actions into a running application, through the same SDL events a device would
/// send: touches as SDL finger events (one id per finger), the back key as SDL's AC_BACK key,
/// suspend and resume as SDL's background and foreground events, quit as SDL_QUIT; a shake feeds
/// the accelerometer. Serves the `--script` option and the end-to-end tests, which run the game
/// in-process with this API.
///
/// Actions are due at their time on the runtime clock and run just before that frame's events
/// are read. A tap holds its finger down for one frame; a drag moves it a step every frame.
class TestDriver {
public:
    /// Attaches to the application; from now on its accelerometer counts as present.
    explicit TestDriver(Application& app);
    /// Detaches; fingers still down are left where they are.
    ~TestDriver();
    TestDriver(const TestDriver&) = delete;
    TestDriver& operator=(const TestDriver&) = delete;

    /// Schedules actions at their own times.
    void add(const std::vector<ScriptAction>& actions);
    /// Schedules one action at its own time.
    void add(const ScriptAction& action);
    /// When every action has run (and every finger is up), end the run with a close (a
    /// script run); off by default.
    void setEndWhenDone(bool end) { mEndWhenDone = end; }

    // Actions that happen at the next frame; coordinates in stage units (640 wide).
    /// Touches and releases one point.
    void tap(float x, float y);
    /// Moves a finger from one point to another over `seconds`.
    void drag(float x1, float y1, float x2, float y2, double seconds);
    /// Clicks the mouse at a window point (renderer output pixels, bars included).
    void tapWindow(float x, float y);
    /// Drags the mouse with its button held between two window points over `seconds`; the
    /// points may lie outside the window, as a captured mouse reports them.
    void dragWindow(float x1, float y1, float x2, float y2, double seconds);
    /// Presses the back key.
    void keyBack();
    /// Shakes the device (one strong reading on two axes).
    void shake();
    /// Sends the application to the background.
    void suspend();
    /// Brings it back to the foreground.
    void resume();
    /// Writes the window's pixels to a PNG at the next frame.
    void screenshot(const std::filesystem::path& file);
    /// Quits as the system would.
    void quit();
    /// Sends an invoke notification at once.
    void invoke(const InvokeEvent& event) { mApp.invoke(event); }
    /// Receives the words of the script's `service` actions (the service fakes of a script run);
    /// without one they are traced and ignored.
    void setServiceHandler(std::function<void(const std::vector<std::string>&)> handler)
    {
        mServiceHandler = std::move(handler);
    }

    /// Runs frames; false when the application ended on the way.
    bool runFrames(std::uint64_t frames);
    /// Runs frames until `seconds` have passed on the runtime clock.
    bool runSeconds(double seconds);
    /// Runs frames until `done` answers true (checked after each frame) or `maxSeconds` pass;
    /// returns whether `done` answered true.
    bool runUntil(const std::function<bool()>& done, double maxSeconds);
    /// Actions still to run.
    std::size_t pendingActions() const { return mActions.size(); }
    /// Whether no action is waiting and no finger is down.
    bool idle() const { return mActions.empty() && mGestures.empty(); }

    /// The SDL touch device id the driver's fingers report.
    static constexpr SDL_TouchID TOUCH_ID = 0x7a10;
    /// The stage's width in units.
    static constexpr float STAGE_WIDTH = 640;

private:
    struct Gesture {
        SDL_FingerID finger;
        float x1, y1, x2, y2;
        double startMs;
        double durationMs;
        bool down = false;
        float lastX = 0;
        float lastY = 0;
        // The mouse, at points in window pixels rather than stage units.
        bool inWindow = false;
    };

    void beforeEvents();
    void perform(const ScriptAction& action);
    void advanceGestures(double nowMs);
    void pushFinger(const Gesture& gesture, Uint32 type, float x, float y, float dx, float dy);
    void pushWindowFinger(Uint32 type, SDL_FingerID finger, float x, float y, float dx, float dy);
    void pushMouse(Uint32 fingerType, float x, float y);
    void pushType(Uint32 type);
    ScriptAction now(ScriptAction::Kind kind) const;

    Application& mApp;
    std::function<void(const std::vector<std::string>&)> mServiceHandler;
    ListenerId mListener;
    std::multimap<double, ScriptAction> mActions;
    std::vector<Gesture> mGestures;
    SDL_FingerID mNextFinger = 1;
    bool mEndWhenDone = false;
    bool mQuitSent = false;
};

} // namespace runtime
