/*
 * Plays actions by pushing SDL events just before the application reads them. Scheduled actions
 * wait in a map ordered by due time; the beforeEvents listener hands the due ones to perform,
 * which pushes events, calls the application or starts a gesture, and then advanceGestures moves
 * every finger one step. Helpers such as tap and drag stamp an action with the current clock and
 * use the same map, so nothing happens until frames run, while dragWindow adds its gesture
 * directly. The run methods step the application until their condition is met or it ends.
 */
#include "platform/runtime/TestDriver.h"

#include "platform/runtime/Trace.h"

#include <algorithm>
#include <cmath>

namespace runtime {

TestDriver::TestDriver(Application& app) : mApp(app)
{
    mApp.accelerometer().setSimulated(true);
    // The listener holds this, so the destructor has to remove it, and the application must
    // outlive the driver.
    mListener = mApp.onBeforeEvents([this] { beforeEvents(); });
}

TestDriver::~TestDriver() { mApp.removeListener(mListener); }

void TestDriver::add(const std::vector<ScriptAction>& actions)
{
    for (const ScriptAction& action : actions)
        add(action);
}

// Keys are milliseconds while actions carry seconds: 1.5 is stored under 1500. A multimap keeps
// equal keys in insertion order, so actions due together run in the order they were added.
void TestDriver::add(const ScriptAction& action) { mActions.emplace(action.time * 1000.0, action); }

// Dividing by 1000 here and multiplying again in add can land a hair above the clock; the
// tolerance in beforeEvents absorbs that.
ScriptAction TestDriver::now(ScriptAction::Kind kind) const
{
    ScriptAction action;
    action.kind = kind;
    action.time = mApp.millis() / 1000.0;
    return action;
}

void TestDriver::tap(float x, float y)
{
    ScriptAction action = now(ScriptAction::Kind::Tap);
    action.x1 = x;
    action.y1 = y;
    add(action);
}

void TestDriver::drag(float x1, float y1, float x2, float y2, double seconds)
{
    ScriptAction action = now(ScriptAction::Kind::Drag);
    action.x1 = x1;
    action.y1 = y1;
    action.x2 = x2;
    action.y2 = y2;
    action.seconds = std::max(0.0, seconds);
    add(action);
}

// A drag with no distance and no duration: pressed in one frame, released in the next.
void TestDriver::tapWindow(float x, float y) { dragWindow(x, y, x, y, 0); }

void TestDriver::dragWindow(float x1, float y1, float x2, float y2, double seconds)
{
    // Goes straight into mGestures, so it keeps idle() false but is not counted by
    // pendingActions().
    Gesture gesture{mNextFinger++, x1, y1, x2, y2, mApp.millis(), std::max(0.0, seconds) * 1000.0};
    gesture.inWindow = true;
    mGestures.push_back(gesture);
}

void TestDriver::keyBack() { add(now(ScriptAction::Kind::KeyBack)); }
void TestDriver::shake() { add(now(ScriptAction::Kind::Shake)); }
void TestDriver::suspend() { add(now(ScriptAction::Kind::Suspend)); }
void TestDriver::resume() { add(now(ScriptAction::Kind::Resume)); }
void TestDriver::quit() { add(now(ScriptAction::Kind::Quit)); }

void TestDriver::screenshot(const std::filesystem::path& file)
{
    ScriptAction action = now(ScriptAction::Kind::Screenshot);
    action.file = file;
    add(action);
}

bool TestDriver::runFrames(std::uint64_t frames)
{
    for (std::uint64_t i = 0; i < frames; ++i)
        if (!mApp.step())
            return false;
    return true;
}

bool TestDriver::runSeconds(double seconds)
{
    const double end = mApp.millis() + seconds * 1000.0;
    // The tolerance avoids an extra frame when rounding leaves the clock a hair short of the end.
    while (mApp.millis() < end - 1e-6)
        if (!mApp.step())
            return false;
    return true;
}

bool TestDriver::runUntil(const std::function<bool()>& done, double maxSeconds)
{
    const double end = mApp.millis() + maxSeconds * 1000.0;
    while (!done()) {
        // done is asked again here because the step that ended the application may still have made
        // it true.
        if (mApp.millis() >= end - 1e-6 || !mApp.step())
            return done();
    }
    return true;
}

void TestDriver::beforeEvents()
{
    const double nowMs = mApp.millis();
    // Tested before this frame's actions run, so the close comes at the earliest one frame after
    // the last finger went up. mQuitSent keeps it to a single SDL_QUIT, also when the script had
    // its own quit.
    if (mEndWhenDone && idle() && !mQuitSent) {
        Trace::line("Test driver: the script has run to its end");
        pushType(SDL_QUIT);
        mQuitSent = true;
        return;
    }
    // A small tolerance, since times in seconds and frames of 1000/rate ms rarely meet exactly.
    while (!mActions.empty() && mActions.begin()->first <= nowMs + 1e-6) {
        // Copied and erased before it runs, since erasing destroys the map's element and a service
        // handler may add actions meanwhile. The loop looks at begin() afresh each time, so an
        // added action that is already due runs in this same pass.
        const ScriptAction action = mActions.begin()->second;
        mActions.erase(mActions.begin());
        perform(action);
    }
    // Comes after the actions, so a gesture started in this frame also presses its finger in this
    // frame.
    advanceGestures(nowMs);
}

void TestDriver::perform(const ScriptAction& action)
{
    switch (action.kind) {
    case ScriptAction::Kind::Tap:
        // The end equals the start and the duration is 0, so the gesture finishes on its second
        // advance.
        mGestures.push_back({mNextFinger++, action.x1, action.y1, action.x1, action.y1, mApp.millis(), 0});
        break;
    case ScriptAction::Kind::Drag:
        mGestures.push_back(
            {mNextFinger++, action.x1, action.y1, action.x2, action.y2, mApp.millis(), action.seconds * 1000.0});
        break;
    case ScriptAction::Kind::KeyBack: {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(mApp.window());
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        event.key.keysym.sym = SDLK_AC_BACK;
        // SDL copies the event into its queue, so the same variable can be changed and pushed
        // again as the release.
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        SDL_PushEvent(&event);
        break;
    }
    case ScriptAction::Kind::Shake:
        mApp.accelerometer().feed(1.6, -1.3, 0.2);
        break;
    case ScriptAction::Kind::Suspend:
        pushType(SDL_APP_WILLENTERBACKGROUND);
        pushType(SDL_APP_DIDENTERBACKGROUND);
        break;
    case ScriptAction::Kind::Resume:
        pushType(SDL_APP_WILLENTERFOREGROUND);
        pushType(SDL_APP_DIDENTERFOREGROUND);
        break;
    case ScriptAction::Kind::Screenshot:
        mApp.requestScreenshot(action.file);
        break;
    case ScriptAction::Kind::Quit:
        pushType(SDL_QUIT);
        // Stops beforeEvents from sending a second SDL_QUIT when the run is also set to end when
        // done.
        mQuitSent = true;
        break;
    case ScriptAction::Kind::Service:
        if (mServiceHandler)
            mServiceHandler(action.words);
        else
            Trace::line("Test driver: a service action without service fakes, ignored");
        break;
    }
}

void TestDriver::advanceGestures(double nowMs)
{
    // Gestures that end are dropped by moving the others forward in the same pass, so a frame
    // costs the same for each gesture however many end in it.
    auto ended = [&](Gesture& g) {
        // The first visit only presses the finger, at the start point; movement and release wait
        // for a later frame, even with a duration of 0.
        if (!g.down) {
            pushFinger(g, SDL_FINGERDOWN, g.x1, g.y1, 0, 0);
            g.down = true;
            g.lastX = g.x1;
            g.lastY = g.y1;
            return false;
        }
        // The share of the way covered: 125 ms into a 500 ms drag from x 100 to 300, t is 0.25 and
        // x is 150. A duration of 0 counts as complete, which avoids dividing by zero, and the cap
        // at 1 stops a late frame from overshooting the end.
        const double t = g.durationMs <= 0 ? 1.0 : std::min(1.0, (nowMs - g.startMs) / g.durationMs);
        const float x = g.x1 + static_cast<float>(t) * (g.x2 - g.x1);
        const float y = g.y1 + static_cast<float>(t) * (g.y2 - g.y1);
        // A finger that stays put sends no motion, so a tap is just a press and a release.
        if (x != g.lastX || y != g.lastY)
            pushFinger(g, SDL_FINGERMOTION, x, y, x - g.lastX, y - g.lastY);
        g.lastX = x;
        g.lastY = y;
        if (t < 1.0)
            return false;
        // Released at the point of the last motion, in the same frame as that motion.
        pushFinger(g, SDL_FINGERUP, x, y, 0, 0);
        return true;
    };
    // Number of gestures kept so far, and the slot for the next one. If the first of three ends,
    // the other two move to slots 0 and 1 and the last slot is erased, with their order unchanged.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < mGestures.size(); ++i) {
        if (ended(mGestures[i]))
            continue;
        if (kept != i)
            mGestures[kept] = mGestures[i];
        ++kept;
    }
    mGestures.erase(mGestures.begin() + static_cast<std::ptrdiff_t>(kept), mGestures.end());
}

void TestDriver::pushFinger(const Gesture& gesture, Uint32 type, float x, float y, float dx, float dy)
{
    // Window gestures become mouse events, which are filled from the position alone; the deltas
    // are dropped.
    if (gesture.inWindow) {
        pushMouse(type, x, y);
        return;
    }
    const SDL_FingerID finger = gesture.finger;
    // Stage units to screen pixels (one scale for both axes, since the stage is 640 wide and as
    // tall as the screen's shape makes it), then to the window point the screen is drawn at, as
    // SDL's normalised window coordinates.
    const float unit = static_cast<float>(mApp.pixelWidth()) / STAGE_WIDTH;
    // On a screen 1280 pixels wide, unit is 2, so stage point (320, 480) is screen pixel (640,
    // 960) before it is placed in the window.
    const SDL_FPoint at = mApp.screenToWindow(x * unit, y * unit);
    // The deltas take only the scale: an offset cancels out in the difference between two points.
    pushWindowFinger(type, finger, at.x, at.y, dx * unit * mApp.screenPlacement().scale,
                     dy * unit * mApp.screenPlacement().scale);
}

void TestDriver::pushWindowFinger(Uint32 type, SDL_FingerID finger, float x, float y, float dx, float dy)
{
    const auto w = static_cast<float>(mApp.windowPixelWidth());
    const auto h = static_cast<float>(mApp.windowPixelHeight());
    SDL_Event event{};
    event.type = type;
    event.tfinger.timestamp = SDL_GetTicks();
    event.tfinger.touchId = TOUCH_ID;
    event.tfinger.fingerId = finger;
    // SDL expects a fraction of the window: 640 of 1280 pixels gives 0.5. Nothing is clamped, so
    // points outside the window fall below 0 or above 1.
    event.tfinger.x = x / w;
    event.tfinger.y = y / h;
    event.tfinger.dx = dx / w;
    event.tfinger.dy = dy / h;
    event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
    event.tfinger.windowID = SDL_GetWindowID(mApp.window());
    SDL_PushEvent(&event);
}

void TestDriver::pushMouse(Uint32 fingerType, float x, float y)
{
    // Renderer output pixels to SDL's window coordinates, as the mouse reports them.
    int w = mApp.windowPixelWidth();
    int h = mApp.windowPixelHeight();
    // Window units can be coarser than pixels on high-density displays: with an 800 unit window
    // drawn at 1600 pixels, x 400 becomes 200.
    SDL_GetWindowSize(mApp.window(), &w, &h);
    const auto wx =
        static_cast<int>(std::lround(x * static_cast<float>(w) / static_cast<float>(mApp.windowPixelWidth())));
    const auto wy =
        static_cast<int>(std::lround(y * static_cast<float>(h) / static_cast<float>(mApp.windowPixelHeight())));
    SDL_Event event{};
    if (fingerType == SDL_FINGERMOTION) {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(mApp.window());
        // The left button is reported as held because a gesture moves only between its press and
        // its release.
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = wx;
        event.motion.y = wy;
    } else {
        event.type = fingerType == SDL_FINGERDOWN ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(mApp.window());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = fingerType == SDL_FINGERDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = wx;
        event.button.y = wy;
    }
    SDL_PushEvent(&event);
}

void TestDriver::pushType(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

} // namespace runtime
