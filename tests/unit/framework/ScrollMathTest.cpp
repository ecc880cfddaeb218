/*
 * Checks the arithmetic behind scrolling on plain numbers, with no container or stage. Rounding
 * snaps positions to whole units and to pages, ScrollVelocityTracker turns timed finger positions
 * into a fling speed, and ScrollGlide turns such a speed into a target and a duration. The
 * expected values are worked out by hand, so a change to a constant or to the treatment of halves
 * shows up here first.
 */
#include "UI/widgets/Rounding.h"
#include "UI/widgets/ScrollGlide.h"
#include "UI/widgets/ScrollVelocityTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

struct RoundCase {
    double value;
    double whole;
};

// Names the case in test listings.
void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.value; }

class RoundingWholeTest : public ::testing::TestWithParam<RoundCase> {};

// A half always goes to the higher neighbour, also below zero: -2.5 gives -2 and -0.5 gives 0,
// where std::round would give -3 and -1.
TEST_P(RoundingWholeTest, HalvesGoUpward) { EXPECT_DOUBLE_EQ(Rounding::toWhole(GetParam().value), GetParam().whole); }

INSTANTIATE_TEST_SUITE_P(Values, RoundingWholeTest,
                         ::testing::Values(RoundCase{2.5, 3}, RoundCase{-2.5, -2}, RoundCase{10.4, 10},
                                           RoundCase{-9.9, -10}, RoundCase{-0.5, 0}, RoundCase{116.42, 116}));

struct NearestCase {
    double number;
    double nearest;
    double result;
};

// Names the case in test listings.
void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.number << " to " << c.nearest; }

class RoundingNearestTest : public ::testing::TestWithParam<NearestCase> {};

TEST_P(RoundingNearestTest, RoundsToTheNearestMultiple)
{
    EXPECT_DOUBLE_EQ(Rounding::toNearest(GetParam().number, GetParam().nearest), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Values, RoundingNearestTest,
                         ::testing::Values(NearestCase{50, 400, 0}, NearestCase{200, 400, 400},
                                           NearestCase{-200, 400, 0}, NearestCase{599, 400, 400},
                                           NearestCase{12.3, 0, 12.3},
                                           // 0.15 / 0.1 is 1.4999999999999998 in binary: still a half.
                                           NearestCase{0.15, 0.1, 0.2}));

TEST(RoundingTest, ToPrecisionRoundsHalvesUpward)
{
    // 0.125 is exact in binary, so this is a true half: 12.5 becomes 13, and -12.5 becomes -12 on
    // the next line.
    EXPECT_DOUBLE_EQ(Rounding::toPrecision(0.125, 2), 0.13);
    EXPECT_DOUBLE_EQ(Rounding::toPrecision(-0.125, 2), -0.12);
}

// A throw from a position with a finger velocity in units per millisecond, the limits around it,
// and the expected target and duration in seconds. A positive velocity lowers the position,
// because the content follows the finger.
struct GlideCase {
    const char* name;
    double position;
    double velocity;
    double lower;
    double upper;
    bool elastic;
    double target;
    double duration;
    double durationTolerance;
};

// Names the case in test listings.
void PrintTo(const GlideCase& c, std::ostream* os) { *os << c.name; }

class ScrollGlideTest : public ::testing::TestWithParam<GlideCase> {};

TEST_P(ScrollGlideTest, ThrowEndsWhereFrictionStopsIt)
{
    const GlideCase& c = GetParam();
    const auto glide = ScrollGlide::forThrow(c.position, c.velocity, c.lower, c.upper, c.elastic);
    // Stops the test here when no glide was made, since the lines below read through the optional.
    ASSERT_TRUE(glide.has_value());
    EXPECT_NEAR(glide->target, c.target, 0.01);
    EXPECT_NEAR(glide->duration, c.duration, c.durationTolerance);
}

// The first three throws come to rest inside their limits. The last two start 50 units from the
// upper limit of 100: an elastic edge lets the glide run 16.42 past it, a hard edge stops it at
// 100 and shortens the duration to match.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollGlideTest,
                         ::testing::Values(GlideCase{"plusOne", 1000, 1, 0, 2000, true, 1000 - 489.51, 1.954, 0.001},
                                           GlideCase{"minusOne", 1000, -1, 0, 2000, true, 1000 + 509.49, 1.954, 0.001},
                                           GlideCase{"steadyHalf", 1000, 0.6945, 0, 2000, true, 1000 - 336.91, 1.772,
                                                     0.001},
                                           GlideCase{"elasticEdge", 50, -1, 0, 100, true, 116.42, 0.124, 1e-9},
                                           GlideCase{"hardEdge", 50, -1, 0, 100, false, 100, 0.053, 1e-9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScrollGlideTest, ThrowAtOrBelowTheMinimumSpeedDoesNotGlide)
{
    // The minimum itself is not enough: 0.02 gives no glide and 0.021 does. Callers have to be
    // ready for an empty result.
    EXPECT_FALSE(ScrollGlide::forThrow(50, 0.02, 0, 100, true).has_value());
    EXPECT_FALSE(ScrollGlide::forThrow(50, -0.01, 0, 100, true).has_value());
    EXPECT_FALSE(ScrollGlide::forThrow(50, 0, 0, 100, true).has_value());
    EXPECT_TRUE(ScrollGlide::forThrow(50, 0.021, 0, 100, true).has_value());
}

TEST(ScrollVelocityTrackerTest, SteadyFingerFlingsAboutOnePointFourTimesItsSpeed)
{
    ScrollVelocityTracker tracker;
    tracker.reset(0, 0, 0);
    for (int frame = 1; frame <= 6; ++frame)
        tracker.sample(frame * 33, 16.5 * frame, -33.0 * frame);
    // Six frames were measured but only four earlier velocities are kept beside the current one,
    // so older movement drops out.
    EXPECT_EQ(tracker.savedCountX(), 4);
    EXPECT_DOUBLE_EQ(tracker.velocityX(), 0.5);
    // The current velocity's weight of 2.33 counts in the sum but not in the divisor: 0.5 × (5.99
    // + 2.33) / 5.99 = 0.6945. This is why a steady finger flings faster than it moves.
    EXPECT_NEAR(tracker.flingSpeedX(), 0.6945, 1e-4);
    EXPECT_NEAR(tracker.flingSpeedY(), -1.389, 1e-3);
}

TEST(ScrollVelocityTrackerTest, FingerHeldStillForFiveFramesFlingsAtZero)
{
    ScrollVelocityTracker tracker;
    tracker.reset(0, 0, 0);
    tracker.sample(33, 40, 0);
    // Five still frames are just enough: four zeros fill the history, the fifth is the current
    // velocity, and the quick first frame has been pushed out.
    for (int frame = 2; frame <= 6; ++frame)
        tracker.sample(frame * 33, 40, 0);
    EXPECT_DOUBLE_EQ(tracker.flingSpeedX(), 0);
}

TEST(ScrollVelocityTrackerTest, NoMeasuredFrameFlingsAtZeroAndAnEmptyFrameChangesNothing)
{
    ScrollVelocityTracker tracker;
    tracker.reset(100, 0, 0);
    EXPECT_DOUBLE_EQ(tracker.flingSpeedX(), 0);
    // No time has passed since the reset, so there is no velocity to compute and the sample is
    // dropped whole, position included. The next one therefore measures all 50 units over 10 ms,
    // which gives 5.
    tracker.sample(100, 50, 0);
    EXPECT_EQ(tracker.savedCountX(), 0);
    tracker.sample(110, 50, 0);
    EXPECT_EQ(tracker.savedCountX(), 1);
    EXPECT_DOUBLE_EQ(tracker.velocityX(), 5);
    // One saved velocity (0) with weight 2 and the current one (5) with 2.33.
    EXPECT_DOUBLE_EQ(tracker.flingSpeedX(), 2.33 * 5 / 2);
}

} // namespace
