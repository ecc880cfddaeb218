// The numbers of start-up and the background: the frame-rate governor, the "easeOutBack2" curve
// and the background's tint arithmetic.
#include "BackgroundTint.h"
#include "FrameRateGovernor.h"
#include "Talvoro.h"
#include "platform/animation/Easing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FrameRateGovernor, TheInitialFourBecomesTwentyAtTheFirstFrameWhateverTheInterval)
{
    for (double nowMs : {0.0, 1.0, 250.0, 60000.0}) {
        FrameRateGovernor governor;
        EXPECT_EQ(governor.frame(nowMs, 4), 20) << "first frame at " << nowMs << " ms";
    }
}

TEST(FrameRateGovernor, MovesATenthOfTheWayAndStaysWithinTwentyAndThirty)
{
    struct Case {
        double rate;
        double dt;
        double next;
    };
    const std::vector<Case> cases = {
        {25, 1.0, 25 * 0.9 + 25 * 0.95 * 0.1}, // slow: falls by 0.5 %
        {25, 0.01, 25 * 0.9 + 25 * 1.1 * 0.1}, // fast: rises by 1 %
        {25, 1.2 / 25, 25.25},                 // exactly 1.2 / r counts as fast
        {25, 1.2 / 25 * 1.001, 24.875},        // a little slower is slow
        {25, 0, 25.25},                        // no time at all counts as fast
        {30, 0.001, 30},                       // held at the top
        {20, 10, 20},                          // held at the bottom
        {60, 0.001, 30},                       // any rate comes back into range
        {1, 10, 20},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(FrameRateGovernor::nextRate(c.rate, c.dt), c.next) << c.rate << " after " << c.dt << " s";
}

TEST(FrameRateGovernor, MeasuresEachFrameFromThePreviousOne)
{
    FrameRateGovernor governor;
    double rate = governor.frame(250, 4);
    // 30 ms apart is fast at 20 a second: the rate climbs by 1 % a frame up to 30.
    for (int frame = 1; frame <= 60; ++frame) {
        const double before = rate;
        rate = governor.frame(250 + 30.0 * frame, rate);
        EXPECT_GE(rate, before);
    }
    EXPECT_DOUBLE_EQ(rate, 30);
    // Then a second-long frame is slow.
    EXPECT_LT(governor.frame(250 + 30.0 * 60 + 1000, rate), 30);
}

TEST(EaseOutBack2, EndsExactlyAndOvershootsSlightly)
{
    Talvoro::registerEasings();
    ASSERT_TRUE(animation::Easing::has(Talvoro::EASE_OUT_BACK_2));
    const auto& ease = animation::Easing::get(Talvoro::EASE_OUT_BACK_2);
    EXPECT_EQ(ease(0), 0);
    EXPECT_EQ(ease(1), 1);
    EXPECT_NEAR(ease(0.5), 0.789, 0.001);
    double peak = 0, peakAt = 0;
    for (double p = 0; p <= 1; p += 0.001)
        if (ease(p) > peak) {
            peak = ease(p);
            peakAt = p;
        }
    EXPECT_NEAR(peak, 1.018, 0.001);
    EXPECT_NEAR(peakAt, 0.78, 0.03);
}

TEST(BackgroundTint, EachChannelMovesOnItsOwnAndDropsItsFraction)
{
    struct Case {
        std::uint32_t start, end;
        double progress;
        std::uint32_t expected;
    };
    const std::vector<Case> cases = {
        {0x95599E, 0xFCCA00, 1.0 / 48, 0x975B9A}, // blue 154.708 becomes 154
        {0x95599E, 0xFCCA00, 24.0 / 48, 0xC8914F}, {0x95599E, 0xFCCA00, 0, 0x95599E},
        {0x95599E, 0xFCCA00, 1, 0xFCCA00},         {0x641841, 0x641841, 0.7, 0x641841},
        {0x000000, 0xFFFFFF, 0.5, 0x7F7F7F},       {0xFFFFFF, 0x000000, 0.5, 0x7F7F7F}, // 127.5 downwards is 127 too
    };
    for (const Case& c : cases)
        EXPECT_EQ(BackgroundTint::at(c.start, c.end, c.progress), c.expected)
            << std::hex << c.start << " to " << c.end << " at " << c.progress;
}

TEST(BackgroundTint, TheSecondLayerHangsBackAndSweepsInAtTheEnd)
{
    const std::vector<std::pair<double, double>> shares = {
        {0, 0},       {0.1, 0.1652},  {0.17, 0.1841}, {0.25, 0.1734}, {0.36, 0.1605},
        {0.5, 0.175}, {0.75, 0.2953}, {0.9, 0.6090},  {1, 1},
    };
    for (const auto& [p, share] : shares)
        EXPECT_NEAR(BackgroundTint::layer2Share(p), share, 0.0001) << p;
    EXPECT_EQ(BackgroundTint::layer2At(0x000000, 0xFF0000, 0.5), 0x2C0000u) << "255 x 0.175 = 44.6";
    EXPECT_EQ(BackgroundTint::layer2At(0x95599E, 0xFCCA00, 1), 0xFCCA00u);
}

} // namespace
