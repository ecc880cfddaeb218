/*
 * Checks that a tween drives display properties chosen by name, rejects unknown names and stops
 * once its target is gone. One parameterized test runs for each row of a property table, advancing
 * a one-second tween in two halves and reading the value back through the row's getter. The
 * remaining tests cover the error text and the lifetime of the target.
 */
#include "platform/display/DisplayTween.h"
#include "platform/display/Quad.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace display;

namespace {

struct PropertyCase {
    const char* name;
    double end;
    std::function<float(const Quad&)> read;
};

class TweenedProperty : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(TweenedProperty, MovesHalfWayAtHalfTimeOnALinearTween)
{
    const PropertyCase& c = GetParam();
    auto quad = std::make_shared<Quad>(100, 50);
    // Read from the quad because the properties start at different values: width starts at 100, so
    // with an end of 200 the half-way value is 150.
    const float start = c.read(*quad);
    auto tween = DisplayTween::make(quad, 1.0);
    // No easing is chosen here, so the half-way check also relies on the default being linear.
    DisplayTween::animate(*tween, *quad, c.name, c.end);
    tween->advanceTime(0.5);
    EXPECT_NEAR(c.read(*quad), start + (c.end - start) / 2, 1e-4) << c.name;
    // The two halves add up to the full duration, where the value must have arrived at its end.
    tween->advanceTime(0.5);
    EXPECT_NEAR(c.read(*quad), c.end, 1e-4) << c.name;
}

// The width and height rows depend on the 100 by 50 quad made in the test. "scale" is read back
// through scaleY.
INSTANTIATE_TEST_SUITE_P(Properties, TweenedProperty,
                         ::testing::Values(PropertyCase{"x", 40, [](const Quad& q) { return q.x(); }},
                                           PropertyCase{"y", -40, [](const Quad& q) { return q.y(); }},
                                           PropertyCase{"scaleX", 3, [](const Quad& q) { return q.scaleX(); }},
                                           PropertyCase{"scaleY", 0, [](const Quad& q) { return q.scaleY(); }},
                                           PropertyCase{"scale", 2, [](const Quad& q) { return q.scaleY(); }},
                                           PropertyCase{"rotation", 1, [](const Quad& q) { return q.rotation(); }},
                                           PropertyCase{"alpha", 0, [](const Quad& q) { return q.alpha(); }},
                                           PropertyCase{"width", 200, [](const Quad& q) { return q.width(); }},
                                           PropertyCase{"height", 150, [](const Quad& q) { return q.height(); }},
                                           PropertyCase{"pivotX", 50, [](const Quad& q) { return q.pivotX(); }},
                                           PropertyCase{"pivotY", 25, [](const Quad& q) { return q.pivotY(); }}),
                         [](const ::testing::TestParamInfo<PropertyCase>& info) {
                             // GoogleTest builds the test name from this string, so a new row
                             // needs a unique name of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST(DisplayTween, UnknownPropertyIsAnErrorNamingIt)
{
    auto quad = std::make_shared<Quad>(1, 1);
    auto tween = DisplayTween::make(quad, 1.0);
    try {
        // The error comes when the property is named, before the tween has advanced.
        DisplayTween::animate(*tween, *quad, "colour", 1);
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(error.what(), DisplayTween::UNKNOWN_PROPERTY + "colour");
    }
}

TEST(DisplayTween, StopsWhenTheObjectIsDestroyed)
{
    auto quad = std::make_shared<Quad>(1, 1);
    auto tween = DisplayTween::make(quad, 1.0);
    DisplayTween::animate(*tween, *quad, "x", 10);
    bool completed = false;
    tween->onComplete([&] { completed = true; });
    // Drops the last outside reference. The tween must not keep the quad alive, or it would run on
    // and complete below.
    quad.reset();
    // Two seconds is past the one-second duration, so a tween whose target still lived would have
    // completed.
    tween->advanceTime(2.0); // no write through a dangling pointer
    EXPECT_FALSE(completed);
}

} // namespace
