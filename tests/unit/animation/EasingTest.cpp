#include "platform/animation/Easing.h"

#include <gtest/gtest.h>

#include <stdexcept>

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
    Easing::registerEasing("testSquare", [](double t) { return t * t; });
    EXPECT_DOUBLE_EQ(Easing::apply("testSquare", 0.5), 0.25);
}

TEST(Easing, CubicBezierOvershootsLikeTheTileCurve)
{
    const auto curve = Easing::cubicBezier(0.75, 1.18, 0.58, 1.02);
    EXPECT_EQ(curve(0.0), 0.0);
    EXPECT_EQ(curve(1.0), 1.0);
    EXPECT_NEAR(curve(0.5), 0.789, 0.001);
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

} // namespace
