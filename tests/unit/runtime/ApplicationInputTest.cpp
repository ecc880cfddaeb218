/*
 * Feeds touches, mouse events, shakes and render resets into the application and checks what its
 * callbacks receive. Input comes from the driver's gestures and scripts, or as raw SDL events
 * pushed onto the queue. It is delivered while frames run, so the tests queue input first, then
 * step the app, then inspect what was recorded. Gesture coordinates are in stage units except for
 * dragWindow, while received fingers are in window pixels.
 */
#include "HeadlessApp.h"

#include "platform/runtime/Script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using headless::HeadlessApp;
using runtime::FingerEvent;
using Phase = runtime::FingerEvent::Phase;

namespace {

// Keeps a reference to the vector, not a copy, so the vector has to stay alive while frames run.
void recordFingers(runtime::Application& app, std::vector<FingerEvent>& into)
{
    app.onFinger([&into](const FingerEvent& e) { into.push_back(e); });
}

} // namespace

TEST(Touch, TapGoesDownAndUpAtTheStagePointInPixels)
{
    // 540 pixels wide: one stage unit is 540 / 640 pixels on both axes.
    HeadlessApp h;
    std::vector<FingerEvent> fingers;
    recordFingers(h.app(), fingers);
    h.driver().tap(320, 480);
    ASSERT_TRUE(h.driver().runFrames(3));
    ASSERT_EQ(fingers.size(), 2u);
    EXPECT_EQ(fingers[0].phase, Phase::Down);
    EXPECT_EQ(fingers[1].phase, Phase::Up);
    EXPECT_EQ(fingers[0].id, fingers[1].id);
    EXPECT_NE(fingers[0].id, FingerEvent::MOUSE_ID);
    // 320 * 540 / 640 = 270 and 480 * 540 / 640 = 405; y uses the width's scale too.
    EXPECT_NEAR(fingers[0].x, 270, 0.01);
    EXPECT_NEAR(fingers[0].y, 405, 0.01);
}

TEST(Touch, DragMovesEveryFrameAndEndsAtItsTarget)
{
    HeadlessApp h;
    h.app().setFrameRate(10);
    std::vector<FingerEvent> fingers;
    recordFingers(h.app(), fingers);
    h.driver().drag(0, 0, 640, 0, 0.5);
    ASSERT_TRUE(h.driver().runSeconds(1));
    // Half a second at 10 frames a second spans about five frames, hence at least six events with
    // the press and the lift.
    ASSERT_GE(fingers.size(), 6u);
    EXPECT_EQ(fingers.front().phase, Phase::Down);
    EXPECT_EQ(fingers.back().phase, Phase::Up);
    EXPECT_NEAR(fingers.back().x, 540, 0.01);
    // Starts below zero so that a first move still at x 0 would pass the strict comparison. The
    // loop skips the first and last events, which are the press and the lift.
    float previous = -1;
    for (std::size_t i = 1; i + 1 < fingers.size(); ++i) {
        EXPECT_EQ(fingers[i].phase, Phase::Move);
        EXPECT_GT(fingers[i].x, previous);
        previous = fingers[i].x;
    }
}

TEST(Touch, ManyTapsAtOneTimeAllEndAndAGestureAmongThemGoesOn)
{
    HeadlessApp h;
    std::vector<FingerEvent> fingers;
    recordFingers(h.app(), fingers);
    // The drag comes first, so that its events are queued before the taps fill SDL's queue.
    std::string script = "at 0 drag 0 0 640 0 0.2\n";
    // These taps make 600000 presses and lifts, far more than the 65535 events SDL2 keeps queued,
    // so they cannot all be pushed at once.
    for (int i = 0; i < 300000; ++i)
        script += "at 0 tap 320 480\n";
    h.driver().add(runtime::Script::parse(script));
    ASSERT_TRUE(h.driver().runUntil([&] { return h.driver().idle(); }, 2));
    // Taps lift at x 270 and the drag at stage x 640, which is pixel 540, so the position tells
    // the drag's end from the taps' lifts.
    const auto dragEnd = std::count_if(fingers.begin(), fingers.end(), [](const FingerEvent& e) {
        return e.phase == Phase::Up && std::abs(e.x - 540) < 0.01f;
    });
    EXPECT_EQ(dragEnd, 1) << "the drag ends once, at its target";
}

// Ten fingers are down at the most: the eleventh press at one moment, and its lift, reach
// nothing; once a finger is lifted, a new press is seen again.
TEST(Touch, TenFingersAreDownAtTheMost)
{
    HeadlessApp h;
    std::vector<FingerEvent> fingers;
    recordFingers(h.app(), fingers);
    // The drags start together and last half a second, so no finger lifts to make room before the
    // eleventh press.
    for (int i = 0; i < 11; ++i)
        h.driver().drag(10 + 20 * i, 10, 10 + 20 * i, 100, 0.5);
    ASSERT_TRUE(h.driver().runFrames(3));
    const auto downs = [&] {
        return std::count_if(fingers.begin(), fingers.end(),
                             [](const FingerEvent& e) { return e.phase == Phase::Down; });
    };
    EXPECT_EQ(downs(), 10);
    ASSERT_TRUE(h.driver().runSeconds(1));
    EXPECT_EQ(std::count_if(fingers.begin(), fingers.end(), [](const FingerEvent& e) { return e.phase == Phase::Up; }),
              10);
    h.driver().tap(320, 480);
    ASSERT_TRUE(h.driver().runFrames(3));
    // The ten earlier presses plus this tap; the refused press is not delivered late.
    EXPECT_EQ(downs(), 11);
}

TEST(Touch, EachFingerHasItsOwnId)
{
    HeadlessApp h;
    std::vector<FingerEvent> fingers;
    recordFingers(h.app(), fingers);
    h.driver().drag(10, 10, 100, 100, 0.3);
    h.driver().drag(500, 500, 400, 400, 0.3);
    ASSERT_TRUE(h.driver().runSeconds(1));
    ASSERT_GE(fingers.size(), 4u);
    // Both drags begin at the same moment, so the two presses come before any move.
    EXPECT_EQ(fingers[0].phase, Phase::Down);
    EXPECT_EQ(fingers[1].phase, Phase::Down);
    EXPECT_NE(fingers[0].id, fingers[1].id);
}

TEST(Touch, DeactivationCancelsFingersThatAreDown)
{
    HeadlessApp h;
    std::vector<FingerEvent> fingers;
    recordFingers(h.app(), fingers);
    // Five seconds keeps the finger down when the app is suspended a few frames later.
    h.driver().drag(10, 10, 100, 100, 5);
    ASSERT_TRUE(h.driver().runFrames(3));
    h.driver().suspend();
    // Runs past the drag's planned end, so that a late move or lift after the cancel would be
    // recorded.
    ASSERT_TRUE(h.driver().runSeconds(6));
    ASSERT_FALSE(fingers.empty());
    const auto cancel =
        std::find_if(fingers.begin(), fingers.end(), [](const FingerEvent& e) { return e.phase == Phase::Cancel; });
    ASSERT_NE(cancel, fingers.end());
    EXPECT_EQ(cancel->id, fingers.front().id);
    EXPECT_EQ(cancel + 1, fingers.end()) << "nothing of that finger after its cancel";
}

TEST(Touch, MouseMotionWithoutAButtonHovers)
{
    HeadlessApp h;
    std::vector<FingerEvent> fingers;
    recordFingers(h.app(), fingers);
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = 0;
    motion.motion.state = 0;
    motion.motion.x = 100;
    motion.motion.y = 200;
    // SDL_PushEvent copies the event, so the same struct can be changed and pushed again.
    SDL_PushEvent(&motion);
    motion.motion.state = SDL_BUTTON_LMASK; // pressed motion arrives as a finger instead
    SDL_PushEvent(&motion);
    h.app().step();
    ASSERT_EQ(fingers.size(), 1u);
    EXPECT_EQ(fingers[0].phase, Phase::Hover);
    EXPECT_EQ(fingers[0].id, FingerEvent::MOUSE_ID);
    // Mouse motion is already in window pixels and passes through unscaled.
    EXPECT_FLOAT_EQ(fingers[0].x, 100);
    EXPECT_FLOAT_EQ(fingers[0].y, 200);
}

TEST(Touch, TheMouseIsOneMoreFinger)
{
    HeadlessApp h;
    std::vector<FingerEvent> fingers;
    recordFingers(h.app(), fingers);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // SDL marks touches it makes from the mouse with this touch id. The app must then report
    // MOUSE_ID, not the event's own finger id of 0.
    finger.tfinger.touchId = SDL_MOUSE_TOUCHID;
    finger.tfinger.fingerId = 0;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    SDL_PushEvent(&finger);
    finger.type = SDL_FINGERUP;
    SDL_PushEvent(&finger);
    h.app().step();
    ASSERT_EQ(fingers.size(), 2u);
    EXPECT_EQ(fingers[0].id, FingerEvent::MOUSE_ID);
    // SDL touch positions are fractions of the window: 0.5 * 540 = 270 and 0.25 * 960 = 240.
    EXPECT_FLOAT_EQ(fingers[0].x, 270);
    EXPECT_FLOAT_EQ(fingers[0].y, 240);
}

TEST(Touch, AMouseDragThatLeavesTheWindowFollowsThePointerAndEndsWhereItIsLetGo)
{
    HeadlessApp h; // 540 x 960
    std::vector<FingerEvent> fingers;
    recordFingers(h.app(), fingers);
    // Takes window pixels, and the target lies 130 left of the window and 140 below it.
    h.driver().dragWindow(270, 480, -130, 1100, 0.5);
    ASSERT_TRUE(h.driver().runSeconds(1));
    ASSERT_GE(fingers.size(), 3u);
    EXPECT_EQ(fingers.front().phase, Phase::Down);
    EXPECT_EQ(fingers.front().id, FingerEvent::MOUSE_ID);
    const FingerEvent& up = fingers.back();
    EXPECT_EQ(up.phase, Phase::Up);
    EXPECT_FLOAT_EQ(up.x, -130) << "not held at the window's edge";
    EXPECT_FLOAT_EQ(up.y, 1100);
    for (std::size_t i = 1; i < fingers.size(); ++i) {
        EXPECT_EQ(fingers[i].id, FingerEvent::MOUSE_ID);
        // The whole path is about 738 pixels long. A pointer held at the corner (0, 960) until the
        // lift would jump about 191 pixels to (-130, 1100) and fail here.
        EXPECT_LT(std::hypot(fingers[i].x - fingers[i - 1].x, fingers[i].y - fingers[i - 1].y), 100)
            << "a step of the pointer, never a jump";
    }
}

TEST(Accelerometer, ShakeFeedsOneReadingStrongOnTwoAxes)
{
    HeadlessApp h;
    auto& accelerometer = h.app().accelerometer();
    EXPECT_TRUE(accelerometer.isSupported()) << "the driver can shake at any time";
    accelerometer.setRequestedUpdateInterval(100);
    std::vector<runtime::AccelerometerReading> readings;
    accelerometer.onReading([&](const runtime::AccelerometerReading& r) { readings.push_back(r); });
    h.driver().add(runtime::Script::parse("at 0.5 shake\n"));
    ASSERT_TRUE(h.driver().runSeconds(1));
    ASSERT_EQ(readings.size(), 1u);
    const auto& r = readings[0];
    // Adds up three booleans, giving the number of axes beyond 0.95 in either direction.
    const int strong = (std::abs(r.x) > 0.95) + (std::abs(r.y) > 0.95) + (std::abs(r.z) > 0.95);
    EXPECT_GE(strong, 2);
    // The small tolerance allows for rounding in the summed frame lengths.
    EXPECT_GE(r.timeMs, 500 - 1e-6);
}

TEST(Accelerometer, ADesktopWithoutSensorHasNone)
{
    // Created on its own, with no driver behind it that could shake, unlike the one taken from the
    // app above.
    runtime::Accelerometer accelerometer;
    EXPECT_FALSE(accelerometer.isSupported());
}

TEST(RenderReset, DeviceAndTargetResetsAreReported)
{
    HeadlessApp h;
    int resets = 0;
    h.app().onRenderReset([&] { ++resets; });
    for (Uint32 type : {SDL_RENDER_DEVICE_RESET, SDL_RENDER_TARGETS_RESET}) {
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    }
    // One step handles both queued events, and each must reach the callback separately.
    h.app().step();
    EXPECT_EQ(resets, 2);
}
