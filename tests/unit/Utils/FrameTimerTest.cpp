/*
 * Drives FrameTimer through Time on a clock the test moves by hand, so that each expiry falls on a
 * known frame. A call of frames() moves the clock and then ticks Time, which advances the started
 * timers, and their listeners append letters to a string that the tests compare. Time is static
 * state shared by the whole process, so the fixture resets it before and after each test. The
 * clock counts milliseconds, while delays and counts of a timer are in seconds.
 */
#include "Utils/FrameTimer.h"
#include "Utils/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Time::reset();
        // The clock reads a member of this fixture, so TearDown has to reset Time before the
        // fixture is destroyed.
        Time::start([this] { return mNow; });
    }
    void TearDown() override { Time::reset(); }

    /// Runs frames `ms` apart.
    void frames(int count, double ms)
    {
        for (int i = 0; i < count; ++i) {
            // The clock moves before the tick, so the frame already sees the new time.
            mNow += ms;
            Time::frame();
        }
    }

    /// Records the events of a timer as "T" (expiry) and "C" (completion).
    void record(FrameTimer& timer)
    {
        timer.addEventListener(FrameTimer::TIMER, [this](display::Event&) { mEvents += "T"; });
        timer.addEventListener(FrameTimer::TIMER_COMPLETE, [this](display::Event&) { mEvents += "C"; });
    }

    double mNow = 0;
    std::string mEvents;
};

TEST_F(FrameTimerTest, ExpiresOnlyOnceMoreThanTheDelayHasPassed)
{
    FrameTimer timer(0, 1.0);
    record(timer);
    timer.start();
    frames(4, 250);
    EXPECT_EQ(mEvents, "") << "exactly 1 s is not yet more than the delay";
    frames(1, 250);
    EXPECT_EQ(mEvents, "T");
    EXPECT_DOUBLE_EQ(timer.currentCount(), 0);
}

// The 1.5 s beyond the delay neither cause a second expiry nor carry over into the next loop.
TEST_F(FrameTimerTest, ALongFrameGivesOneExpiryAndDropsTheExcess)
{
    FrameTimer timer(0, 1.0);
    record(timer);
    timer.start();
    frames(1, 2500);
    EXPECT_EQ(mEvents, "T");
    EXPECT_EQ(timer.currentLoopCount(), 1u);
    EXPECT_DOUBLE_EQ(timer.currentCount(), 0);
}

TEST_F(FrameTimerTest, CompletesAfterItsLoopsAndPauses)
{
    FrameTimer timer(3, 0.5);
    record(timer);
    timer.start();
    // At 0.4 s a frame, the 0.5 s delay is passed on every second frame: expiries on frames 2, 4
    // and 6, then six frames without an event.
    frames(12, 400);
    EXPECT_EQ(mEvents, "TTTC");
    EXPECT_TRUE(timer.paused());
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.currentLoopCount(), 3u);

    // Completion is a pause: started again, it completes again at its next expiry.
    mEvents.clear();
    timer.start();
    frames(2, 400);
    EXPECT_EQ(mEvents, "TC");
}

TEST_F(FrameTimerTest, ZeroLoopsRunsForEver)
{
    FrameTimer timer(0, 0.1);
    record(timer);
    timer.start();
    frames(100, 200);
    EXPECT_EQ(mEvents, std::string(100, 'T'));
    EXPECT_TRUE(timer.running());
}

TEST_F(FrameTimerTest, TheFirstFrameCountsFromTheTimersOwnStart)
{
    frames(1, 100);
    FrameTimer timer(0, 0.5);
    record(timer);
    // The last frame was at 100 ms and the start is at 1000 ms, so the frame at 1100 ms lasts 1.0
    // s, of which the timer may count 0.1 s. Counting the whole frame would pass its 0.5 s delay.
    mNow += 900; // started late in a long frame
    timer.start();
    frames(1, 100);
    EXPECT_DOUBLE_EQ(Time::deltaTime(), 1.0);
    EXPECT_EQ(mEvents, "") << "only 0.1 s of the frame came after the start";
    EXPECT_NEAR(timer.currentCount(), 0.1, 1e-9);
}

TEST_F(FrameTimerTest, PauseKeepsTheCountAndStopClearsIt)
{
    FrameTimer timer(0, 1.0);
    timer.start();
    frames(3, 250);
    timer.pause();
    frames(10, 250);
    EXPECT_DOUBLE_EQ(timer.currentCount(), 0.75);
    timer.start();
    // The count goes on from 0.75 s: 1.0 s is not yet more than the delay, 1.25 s is.
    frames(2, 250);
    EXPECT_EQ(timer.currentLoopCount(), 1u);
    frames(1, 250);
    timer.stop();
    EXPECT_FALSE(timer.running());
    EXPECT_DOUBLE_EQ(timer.currentCount(), 0);
    EXPECT_EQ(timer.currentLoopCount(), 0u);
}

TEST_F(FrameTimerTest, ListenersMayStopOrDestroyTimersDuringTheWalk)
{
    auto first = std::make_unique<FrameTimer>(0, 0.1);
    FrameTimer second(0, 0.1);
    FrameTimer third(0, 0.1);
    record(third);
    first->addEventListener(FrameTimer::TIMER, [&](display::Event&) {
        second.stop();
        first.reset(); // destroys the timer whose event this is
    });
    // The timers are visited in the order they were started, so the first one's listener runs
    // before the other two have their turn.
    first->start();
    second.start();
    third.start();

    frames(1, 200);
    EXPECT_EQ(first, nullptr);
    EXPECT_DOUBLE_EQ(second.currentCount(), 0) << "stopped before its turn: not advanced";
    EXPECT_EQ(mEvents, "T") << "a timer still registered is still visited";
    frames(1, 200);
    EXPECT_EQ(mEvents, "TT");
}

} // namespace
