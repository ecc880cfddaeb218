/*
 * Runs frames through a headless driver and compares the frame callback's dt, millis() and the
 * frame count with the frame rate that was set. Without a window, time moves by computed frame
 * lengths, so exact values can be expected. The last test switches headless off and measures
 * against SDL's tick counter instead.
 */
#include "HeadlessApp.h"

#include <gtest/gtest.h>

#include <vector>

using headless::HeadlessApp;

TEST(VirtualClock, AdvancesExactlyOneFrameAFrame)
{
    HeadlessApp h;
    h.app().setFrameRate(25);
    std::vector<double> dts;
    std::vector<double> times;
    h.app().onFrame([&](double dt) {
        dts.push_back(dt);
        times.push_back(h.app().millis());
    });
    ASSERT_TRUE(h.driver().runFrames(4));
    // At rate 25 a frame is 1000 / 25 = 40 ms. The first entry is 40, not 0, because the clock
    // moves before the callback runs.
    EXPECT_EQ(times, (std::vector<double>{40, 80, 120, 160}));
    EXPECT_EQ(dts, (std::vector<double>{0.04, 0.04, 0.04, 0.04}));
}

TEST(VirtualClock, FollowsTheFrameRateTheGameSetsEveryFrame)
{
    // A governor changes the rate inside a frame; the next frame lasts 1000 / new rate.
    HeadlessApp h;
    h.app().setFrameRate(4);
    std::vector<double> dts;
    h.app().onFrame([&](double dt) {
        dts.push_back(dt);
        // Rate 4 gives 250 ms, then 20 gives 50 ms, then 30 gives 33.3 ms.
        h.app().setFrameRate(h.app().frameRate() == 4 ? 20 : 30);
    });
    ASSERT_TRUE(h.driver().runFrames(3));
    ASSERT_EQ(dts.size(), 3u);
    EXPECT_DOUBLE_EQ(dts[0], 0.25);
    EXPECT_DOUBLE_EQ(dts[1], 0.05);
    EXPECT_DOUBLE_EQ(dts[2], 1.0 / 30);
    EXPECT_DOUBLE_EQ(h.app().millis(), 250 + 50 + 1000.0 / 30);
}

TEST(VirtualClock, StartsAtZeroAndDoesNotDependOnTheMachine)
{
    HeadlessApp h;
    EXPECT_EQ(h.app().millis(), 0);
    h.app().setFrameRate(30);
    ASSERT_TRUE(h.driver().runSeconds(10));
    // 10 s of 30 frames, however long the frames took to compute.
    EXPECT_EQ(h.app().frameCount(), 300u);
    EXPECT_NEAR(h.app().millis(), 10000, 1e-6);
}

TEST(FrameRate, IsHeldWithinSaneLimits)
{
    HeadlessApp h;
    struct Case {
        double set;
        double got;
    };
    for (const Case c : {Case{30, 30}, Case{0.5, 0.5}, Case{0, 0.01}, Case{-5, 0.01}, Case{1e9, 1000}}) {
        h.app().setFrameRate(c.set);
        EXPECT_DOUBLE_EQ(h.app().frameRate(), c.got) << c.set;
    }
    // Relies on the loop's last case having left the rate at its upper limit, 1000.
    h.app().setFrameRate(std::nan(""));
    EXPECT_DOUBLE_EQ(h.app().frameRate(), 1000) << "NaN leaves the rate as it was";
}

TEST(RealClock, RunsOnTheMachineClockInAWindow)
{
    // The tests' SDL uses the dummy video driver, so a "window" run works here too.
    auto options = HeadlessApp::defaultOptions();
    options.headless = false;
    HeadlessApp h(options);
    h.app().setFrameRate(50);
    const Uint64 start = SDL_GetTicks64();
    ASSERT_TRUE(h.driver().runFrames(5));
    const Uint64 elapsed = SDL_GetTicks64() - start;
    // Five frames at 50 take 100 ms nominally, so 70 leaves slack.
    EXPECT_GE(elapsed, 70u) << "the loop waits for the frame rate";
    EXPECT_GT(h.app().millis(), 0);
}
