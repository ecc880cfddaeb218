/*
 * Checks the time formatting and the frame clock. The clock is static state fed by a function the
 * caller supplies, so the test resets it before and after use.
 */
#include "Utils/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

TEST(TimeTest, FormatTimeString)
{
    struct Case {
        std::uint32_t seconds;
        const char* withSeconds;
        const char* withoutSeconds;
    };
    // Hours are padded to two digits but neither capped nor turned into days. The largest value is
    // 1193046 x 3600 s plus 1695 s, which is 28:15.
    const std::vector<Case> cases = {
        {0, "00:00:00", "00:00"},        {59, "00:00:59", "00:00"},
        {60, "00:01:00", "00:01"},       {75, "00:01:15", "00:01"},
        {3599, "00:59:59", "00:59"},     {3600, "01:00:00", "01:00"},
        {86399, "23:59:59", "23:59"},    {86400, "24:00:00", "24:00"},
        {360000, "100:00:00", "100:00"}, {4294967295u, "1193046:28:15", "1193046:28"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Time::formatTimeString(c.seconds), c.withSeconds) << c.seconds;
        EXPECT_EQ(Time::formatTimeString(c.seconds, false), c.withoutSeconds) << c.seconds;
    }
}

TEST(TimeTest, TheFirstFrameMeasuresFromTheClocksStart)
{
    Time::reset();
    double now = 5000; // start-up took five seconds before the clock was first used
    // The source refers to the local variable, so it must not be read after this test returns.
    Time::start([&now] { return now; });
    now += 40;
    Time::frame();
    EXPECT_DOUBLE_EQ(Time::deltaTime(), 0.04);
    now += 25;
    Time::frame();
    EXPECT_DOUBLE_EQ(Time::deltaTime(), 0.025);
    EXPECT_EQ(Time::frames(), 2u);
    // The time is the source's own reading, 5000 + 40 + 25, while the deltas count from start().
    EXPECT_DOUBLE_EQ(Time::milliseconds(), 5065);
    EXPECT_DOUBLE_EQ(Time::seconds(), 5.065);
    Time::reset();
    EXPECT_EQ(Time::frames(), 0u);
    EXPECT_DOUBLE_EQ(Time::milliseconds(), 0);
}

} // namespace
