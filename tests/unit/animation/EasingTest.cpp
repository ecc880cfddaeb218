/*
 * Checks the easing curves by name, the registry that holds them, and the cubic Bezier curves
 * built from control points. Named curves are compared with values worked out by hand and at both
 * ends. The Bezier solver is held to a stricter rule: it must match a plain bisection, written out
 * here, bit for bit over many inputs.
 */
#include "platform/animation/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

using animation::Easing;

namespace {

struct EasingValue {
    const char* name;
    double t;
    double expected;
};

class EasingValues : public ::testing::TestWithParam<EasingValue> {};

TEST_P(EasingValues, GiveTheirFormula)
{
    const EasingValue& c = GetParam();
    EXPECT_NEAR(Easing::apply(c.name, c.t), c.expected, 1e-9) << c.name << " at " << c.t;
}

// The cubic cases can be done by hand: easeOut at 0.25 is 1 - 0.75^3 = 0.578125, and easeInOut at
// 0.25 is half of easeIn at 0.5, 0.0625. For back, bounce and elastic, the in and out values at
// 0.5 add up to 1, as one mirrors the other.
INSTANTIATE_TEST_SUITE_P(
    Builtins, EasingValues,
    ::testing::Values(EasingValue{"linear", 0.3, 0.3}, EasingValue{"easeIn", 0.5, 0.125},
                      EasingValue{"easeOut", 0.5, 0.875}, EasingValue{"easeOut", 0.25, 0.578125},
                      EasingValue{"easeInOut", 0.25, 0.0625}, EasingValue{"easeInOut", 0.5, 0.5},
                      EasingValue{"easeOutIn", 0.25, 0.4375}, EasingValue{"easeInBack", 0.5, -0.0876975},
                      EasingValue{"easeOutBack", 0.5, 1.0876975}, EasingValue{"easeOutBounce", 0.5, 0.765625},
                      EasingValue{"easeInBounce", 0.5, 0.234375}, EasingValue{"easeOutElastic", 0.5, 1.015625},
                      EasingValue{"easeInElastic", 0.5, -0.015625}),
    [](const ::testing::TestParamInfo<EasingValue>& info) {
        // The index keeps the names unique, which GoogleTest requires; easeOut, for one, appears
        // twice.
        return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

TEST(Easing, EveryBuiltinStartsAtZeroAndEndsAtOne)
{
    for (const std::string& name : Easing::names()) {
        EXPECT_NEAR(Easing::apply(name, 0.0), 0.0, 1e-9) << name;
        EXPECT_NEAR(Easing::apply(name, 1.0), 1.0, 1e-9) << name;
    }
    for (const char* name : {"easeInOutBack", "easeInOutElastic", "easeInOutBounce", "easeOutInBack"})
        EXPECT_TRUE(Easing::has(name)) << name;
}

TEST(Easing, UnknownNameIsAnErrorNamingIt)
{
    try {
        Easing::get("easeSideways");
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(error.what(), Easing::UNKNOWN_EASING + "easeSideways");
    }
}

TEST(Easing, RegisteredCurveIsFoundByName)
{
    // The registry is static, so this entry stays for later tests in the process. Its curve runs
    // from 0 to 1 and so also fits the endpoint check above.
    Easing::registerEasing("testSquare", [](double t) { return t * t; });
    EXPECT_DOUBLE_EQ(Easing::apply("testSquare", 0.5), 0.25);
}

TEST(Easing, CubicBezierOvershootsLikeTheTileCurve)
{
    const auto curve = Easing::cubicBezier(0.75, 1.18, 0.58, 1.02);
    // The ends must be exact, not merely near, so an animation finishes on its target value.
    EXPECT_EQ(curve(0.0), 0.0);
    EXPECT_EQ(curve(1.0), 1.0);
    EXPECT_NEAR(curve(0.5), 0.789, 0.001);
    // The first control point's y of 1.18 lifts the curve above 1. Scanning in steps of 0.001
    // finds how high it goes and when.
    double highest = 0;
    double where = 0;
    for (int i = 1; i < 1000; ++i) {
        const double y = curve(i / 1000.0);
        if (y > highest) {
            highest = y;
            where = i / 1000.0;
        }
    }
    EXPECT_NEAR(highest, 1.018, 0.001);
    EXPECT_NEAR(where, 0.78, 0.02);
}

// The curve solved by plain bisection, every round evaluating x: the answers the tile forces were
// tuned on. The solver may take shortcuts, but must land on these very bits.
double bisected(double x1, double y1, double x2, double y2, double t)
{
    // The end points 0 and 1 are built in, so one formula serves for x and for y.
    auto bezier = [](double s, double p1, double p2) {
        const double inv = 1.0 - s;
        return 3.0 * inv * inv * s * p1 + 3.0 * inv * s * s * p2 + s * s * s;
    };
    if (t <= 0.0 || t >= 1.0)
        return t <= 0.0 ? 0.0 : 1.0;
    double low = 0.0;
    double high = 1.0;
    double s = t;
    // Halving works because x never falls as s grows while x1 and x2 lie within 0 to 1. The search
    // starts at s = t and stops within 1e-12, so for t = 1e-300 the first round already ends it.
    // Start, tolerance and round count all decide which s comes out, and with it the final bits.
    for (int i = 0; i < 60; ++i) {
        const double x = bezier(s, x1, x2);
        if (std::abs(x - t) < 1e-12)
            break;
        const bool below = x < t;
        low = below ? s : low;
        high = below ? high : s;
        s = 0.5 * (low + high);
    }
    return bezier(s, y1, y2);
}

// Comparing bytes also tells 0.0 from -0.0, which == treats as equal.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Easing, CubicBezierGivesTheBitsOfPlainBisection)
{
    struct Curve {
        double x1, y1, x2, y2;
    };
    // The tile curve, the standard ones, and curves that flatten out at an end or in the middle.
    const Curve curves[] = {{0.75, 1.18, 0.58, 1.02}, {0.25, 0.1, 0.25, 1.0}, {0.42, 0.0, 1.0, 1.0},
                            {0.0, 0.0, 0.58, 1.0},    {0.0, 0.0, 1.0, 1.0},   {1.0, 0.0, 0.0, 1.0},
                            {0.5, -0.6, 0.5, 1.6},    {0.0, 1.0, 0.0, 1.0},   {1.0, 0.0, 1.0, 0.0}};
    // The fixed seed repeats the same inputs on each run with the same library.
    std::mt19937_64 random(47);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // These values sit close to 0 and 1 and around the solver's 1e-12 tolerance, where a shortcut
    // is likeliest to stop in a different round.
    std::vector<double> ts = {1e-300,
                              1e-17,
                              1e-12,
                              2e-12,
                              3e-12,
                              1e-9,
                              0.5,
                              0.78,
                              1 - 1e-12,
                              1 - 1e-16,
                              std::nextafter(1.0, 0.0),
                              std::nextafter(0.0, 1.0)};
    for (int i = 0; i < 20000; ++i)
        ts.push_back(unit(random));
    // A random exponent spreads the inputs evenly over the magnitudes from 1e-15 to 1; the next
    // loop mirrors them towards 1.
    for (int i = 0; i < 2000; ++i)
        ts.push_back(std::pow(10.0, -15.0 * unit(random)));
    for (int i = 0; i < 2000; ++i)
        ts.push_back(1.0 - std::pow(10.0, -15.0 * unit(random)));
    for (const Curve& c : curves) {
        const auto curve = Easing::cubicBezier(c.x1, c.y1, c.x2, c.y2);
        // All mismatches are counted, but just the first three per curve are printed.
        int differing = 0;
        for (double t : ts)
            if (!sameBits(curve(t), bisected(c.x1, c.y1, c.x2, c.y2, t)) && ++differing <= 3)
                ADD_FAILURE() << "curve (" << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2 << ") at t = " << t;
        EXPECT_EQ(differing, 0);
    }
}

} // namespace
