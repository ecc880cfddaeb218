// The frame clock of the whole game on the headless runtime: it follows every frame from
// start-up, a frame timer started in the game expires on the frame its delay is passed, and a
// counting timer keeps the frames coming while a game at rest lets the runtime wait for input.
#include "GameHarness.h"

#include "Utils/FrameTimer.h"
#include "Utils/Time.h"

#include <gtest/gtest.h>

using coretest::Game;

namespace {

TEST(FrameClock, FollowsEveryFrameFromStartUpAndATimerExpiresOnTime)
{
    headless::TempDir dir{"frame-clock"};
    const std::uint64_t before = Time::frames(); // the runs before this one in the process
    Game game("desktop", dir.path());
    ASSERT_TRUE(game.runToPlay());
    EXPECT_EQ(Time::frames() - before, game.app().frameCount()) << "counted from the first frame";
    EXPECT_EQ(Time::milliseconds(), game.app().millis());
    EXPECT_GT(Time::deltaTime(), 0);

    FrameTimer timer(2, 0.5);
    struct Expiry {
        double at, frameMs;
    };
    std::vector<Expiry> expiries;
    bool completed = false;
    timer.addEventListener(FrameTimer::TIMER, [&](display::Event&) {
        expiries.push_back({Time::milliseconds(), Time::deltaTime() * 1000});
    });
    timer.addEventListener(FrameTimer::TIMER_COMPLETE, [&](display::Event&) { completed = true; });
    double last = Time::milliseconds();
    timer.start();
    ASSERT_TRUE(game.driver().runUntil([&] { return completed; }, 3));
    ASSERT_EQ(expiries.size(), 2u);
    for (const Expiry& expiry : expiries) {
        // More than the delay has passed, and had not yet on the frame before.
        EXPECT_GT(expiry.at - last, 500);
        EXPECT_LE(expiry.at - last - expiry.frameMs, 500 + 1e-6);
        last = expiry.at;
    }
    EXPECT_TRUE(timer.paused());
}

TEST(FrameClock, ACountingTimerKeepsTheFramesComingAndAGameAtRestWaits)
{
    headless::TempDir dir{"frame-clock-idle"};
    Game game("desktop", dir.path());
    ASSERT_TRUE(game.runToPlay());
    // Deactivated, the display list stops and schedules nothing; the clock stays attached.
    game.app().setActive(false);
    ASSERT_TRUE(game.app().nothingScheduled()) << "the game at rest waits for input";

    FrameTimer timer(1, 0.5);
    timer.start();
    EXPECT_FALSE(game.app().nothingScheduled()) << "a counting timer is scheduled work";
    timer.pause();
    EXPECT_TRUE(game.app().nothingScheduled()) << "a paused timer schedules nothing";
    timer.start();
    game.driver().runSeconds(1);
    EXPECT_EQ(timer.currentLoopCount(), 1u) << "the clock runs on the runtime's frames, not the display list's";
    EXPECT_TRUE(game.app().nothingScheduled()) << "completed";
}

} // namespace
