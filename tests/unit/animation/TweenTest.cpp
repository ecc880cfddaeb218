/*
 * Drives tweens by hand with chosen time steps and checks the value they write and the callbacks
 * they fire. Each test that moves a value builds its tween through tweenX, which binds it to the x
 * of a shared Box, then calls advanceTime and reads the box back. No clock or Juggler takes part,
 * so the steps passed in are the whole passage of time. Delays, repeats, carried-over time,
 * cancelling and a vanished target are covered one by one.
 */
#include "platform/animation/Tween.h"
#include "platform/animation/Juggler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using animation::Juggler;
using animation::Tween;

namespace {

// A value with a setter, as a display object's x would be.
struct Box {
    double x = 0;
};

// The tween gets the shared box as its target, while the getter and setter capture a plain pointer
// to it. They must therefore not be called once the box is destroyed.
std::shared_ptr<Tween> tweenX(const std::shared_ptr<Box>& box, double duration, double end,
                              const std::string& easing = "linear")
{
    auto tween = std::make_shared<Tween>(box, duration, easing);
    Box* raw = box.get();
    tween->animate([raw] { return raw->x; }, [raw](double v) { raw->x = v; }, end);
    return tween;
}

TEST(Tween, MovesThroughItsEasingAndLandsExactly)
{
    auto box = std::make_shared<Box>();
    auto tween = tweenX(box, 1.0, 100, "easeOut");
    // Half way, the cubic ease-out gives 1 - 0.5 * 0.5 * 0.5 = 0.875, so x is 87.5.
    tween->advanceTime(0.5);
    EXPECT_DOUBLE_EQ(box->x, 87.5);
    // The total of 1.2 overshoots the duration of 1.0; x must still be exactly 100, hence the
    // exact comparison.
    tween->advanceTime(0.7);
    EXPECT_EQ(box->x, 100);
    EXPECT_TRUE(tween->isComplete());
}

TEST(Tween, ReadsItsStartValueWhenItStartsMovingAfterTheDelay)
{
    auto box = std::make_shared<Box>();
    auto tween = tweenX(box, 1.0, 100);
    tween->setDelay(0.5);
    int updates = 0;
    int starts = 0;
    tween->onStart([&] { ++starts; }).onUpdate([&] { ++updates; });
    tween->advanceTime(0.25);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(starts, 0);
    box->x = 50;              // moved by someone else during the delay
    // The first 0.25 uses up the rest of the delay and 0.5 is left for the run. Half way from 50
    // to 100 is 75; a start value read at creation would give 50.
    tween->advanceTime(0.75); // 0.5 into the run
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_DOUBLE_EQ(box->x, 75);
}

TEST(Tween, CompletesOnlyAfterTheValueSitsOnItsTarget)
{
    auto box = std::make_shared<Box>();
    auto tween = tweenX(box, 0.3, 0.3, "easeOutBounce");
    box->x = 0.1;
    double seen = -1;
    int completions = 0;
    tween->onComplete([&] {
        seen = box->x;
        ++completions;
    });
    // Twenty steps of 1/30 last about 0.67, well past the duration of 0.3, so any second
    // completion would be counted too.
    for (int i = 0; i < 20; ++i)
        tween->advanceTime(1.0 / 30);
    EXPECT_EQ(seen, 0.3);
    EXPECT_EQ(completions, 1);
}

TEST(Tween, RepeatsReversedWithARepeatDelay)
{
    auto box = std::make_shared<Box>();
    auto tween = tweenX(box, 1.0, 10);
    tween->setRepeatCount(3).setReverse(true).setRepeatDelay(0.5);
    int repeats = 0;
    int completions = 0;
    tween->onRepeat([&] { ++repeats; }).onComplete([&] { ++completions; });
    // Each pair is a time step and the x expected after it. Two repeat delays and three runs add
    // up to 4.0.
    const std::vector<std::pair<double, double>> steps = {
        {0.5, 5},              // first run, forwards
        {0.5, 10},             // end of the first run
        {0.5, 10},             // repeat delay: nothing moves
        {0.25, 7.5},           // second run goes back
        {0.75, 0},   {1.0, 5}, // repeat delay (0.5) then half of the third run, forwards again
        {0.5, 10},
    };
    for (const auto& [dt, expected] : steps) {
        tween->advanceTime(dt);
        EXPECT_DOUBLE_EQ(box->x, expected) << "after " << dt;
    }
    EXPECT_EQ(repeats, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween->isComplete());
}

TEST(Tween, CarriesTimeOverIntoTheNextRun)
{
    auto box = std::make_shared<Box>();
    auto tween = tweenX(box, 1.0, 10);
    tween->setRepeatCount(2);
    // The first run takes 1.0 and the other 0.5 goes into the second, which starts again from 0
    // and reaches 5.
    tween->advanceTime(1.5);
    EXPECT_DOUBLE_EQ(box->x, 5);
}

TEST(Tween, StopsSilentlyOnceItsTargetIsGone)
{
    auto box = std::make_shared<Box>();
    bool completed = false;
    auto tween = tweenX(box, 1.0, 10);
    tween->onComplete([&] { completed = true; });
    tween->advanceTime(0.5);
    // Drops the test's owning pointer half way, so the next advance would otherwise reach the end
    // and complete.
    box.reset();
    tween->advanceTime(1.0);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tween->isFinished());
}

TEST(Tween, CancelledInItsUpdateRunsNoFurtherCallback)
{
    auto box = std::make_shared<Box>();
    auto tween = tweenX(box, 0.1, 10);
    bool completed = false;
    tween->onUpdate([&] { tween->cancel(); }).onComplete([&] { completed = true; });
    // One step of 0.2 passes the whole duration of 0.1, so update and completion fall in the same
    // advance and the cancel has to take effect between them.
    tween->advanceTime(0.2);
    EXPECT_FALSE(completed);
}

TEST(Tween, UnknownEasingIsRefused) { EXPECT_THROW(Tween(nullptr, 1.0, "bouncy"), std::invalid_argument); }

TEST(Tween, ZeroDurationJumpsToTheEndAtItsFirstAdvance)
{
    auto box = std::make_shared<Box>();
    auto tween = tweenX(box, 0, 42);
    bool completed = false;
    tween->onComplete([&] { completed = true; });
    tween->advanceTime(0.01);
    EXPECT_EQ(box->x, 42);
    EXPECT_TRUE(completed);
}

} // namespace
