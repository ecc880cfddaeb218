/*
 * Checks how a Juggler drives tweens, delayed calls and nested jugglers, and how a
 * CancellationScope ends callbacks along with their owner. Time moves only through advanceTime(),
 * in seconds, so each test decides what falls due. Much of it concerns changes made while an
 * advance is running, when callbacks remove, add or purge entries of the very juggler that called
 * them.
 */
#include "platform/animation/Juggler.h"
#include "platform/animation/CancellationScope.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using animation::CancellationScope;
using animation::DelayedCall;
using animation::Juggler;
using animation::Tween;

namespace {

TEST(Juggler, DropsTweensWhenTheyComplete)
{
    Juggler juggler;
    auto target = std::make_shared<int>(0);
    double value = 0;
    juggler.tween(target, 0.5)->animate([&] { return value; }, [&](double v) { value = v; }, 1);
    EXPECT_EQ(juggler.size(), 1u);
    // The step overshoots the 0.5 second tween, yet the value must land on exactly 1.
    juggler.advanceTime(0.6);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(Juggler, ObjectsMayRemoveThemselvesAndOthersAndAddNewOnesWhileItAdvances)
{
    Juggler juggler;
    std::vector<std::string> calls;
    // Declared ahead of the first call, whose callback refers to it, and filled in before the
    // clock moves.
    std::shared_ptr<DelayedCall> second;
    std::shared_ptr<DelayedCall> first = std::make_shared<DelayedCall>(
        [&] {
            calls.push_back("first");
            juggler.remove(second.get());
            juggler.delayCall([&] { calls.push_back("added"); }, 0.0);
        },
        0.1);
    second = std::make_shared<DelayedCall>([&] { calls.push_back("second"); }, 0.1);
    juggler.add(first);
    juggler.add(second);
    // Both calls are due in this step. The first removes the second before its turn, and the call
    // it adds has to wait even with a delay of 0.
    juggler.advanceTime(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"})); // the new call waits for the next advance
    juggler.advanceTime(0.1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(Juggler, RemoveTweensTakesOnlyThoseOfTheTarget)
{
    Juggler juggler;
    auto a = std::make_shared<int>(1);
    auto b = std::make_shared<int>(2);
    double x = 0, y = 0;
    juggler.tween(a, 1)->animate([&] { return x; }, [&](double v) { x = v; }, 10);
    juggler.tween(b, 1)->animate([&] { return y; }, [&](double v) { y = v; }, 10);
    // Found whatever pointer type the caller holds.
    juggler.removeTweens(std::shared_ptr<const void>(a));
    EXPECT_FALSE(juggler.containsTweens(a));
    EXPECT_TRUE(juggler.containsTweens(b));
    juggler.advanceTime(0.5);
    EXPECT_EQ(x, 0);
    // Halfway through its second, the remaining tween has gone from 0 to 5, while the removed one
    // never wrote its value.
    EXPECT_EQ(y, 5);
}

TEST(Juggler, ChildClockRunsInsideItsParent)
{
    Juggler parent;
    auto child = std::make_shared<Juggler>();
    int calls = 0;
    child->delayCall([&] { ++calls; }, 0.2);
    parent.add(child);
    parent.advanceTime(0.1);
    EXPECT_EQ(calls, 0);
    parent.advanceTime(0.1);
    EXPECT_EQ(calls, 1);
    // The child has no calls left but stays in the parent: an empty juggler does not count as
    // finished.
    EXPECT_TRUE(parent.contains(child.get()));
}

TEST(Juggler, PurgeForgetsEverythingEvenDuringAnAdvance)
{
    Juggler juggler;
    int later = 0;
    // The purge runs in the middle of the advance, so the second call, due in the same step, must
    // be skipped.
    juggler.delayCall([&] { juggler.purge(); }, 0.1);
    juggler.delayCall([&] { ++later; }, 0.1);
    juggler.advanceTime(0.1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(DelayedCall, RepeatsItsCountThenStops)
{
    Juggler juggler;
    int calls = 0;
    juggler.delayCall([&] { ++calls; }, 0.25)->setRepeatCount(3);
    // Twenty steps make 2 seconds, room for far more than three periods of 0.25, so the repeat
    // count is what ends the calls.
    for (int i = 0; i < 20; ++i)
        juggler.advanceTime(0.1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(CancellationScope, CancelsEveryCallbackOfItsOwnerWhenItGoesAway)
{
    Juggler juggler;
    int calls = 0;
    double value = 0;
    {
        // The inner block ends the scope's life while the juggler lives on, as when an owner goes
        // away with work still pending.
        CancellationScope scope;
        juggler.add(scope.add(std::make_shared<DelayedCall>([&] { ++calls; }, 0.5)));
        auto tween = std::make_shared<Tween>(nullptr, 1.0);
        tween->animate([&] { return value; }, [&](double v) { value = v; }, 1).onComplete([&] { ++calls; });
        juggler.add(scope.add(tween));
        // A quarter of a second leaves both unfinished: the call is due at 0.5 and the tween ends
        // at 1.
        juggler.advanceTime(0.25);
        EXPECT_EQ(scope.size(), 2u);
    }
    const double valueAtCancel = value;
    // Enough time for both to have finished, had they not been cancelled. The value must stay
    // where it stood, and neither callback may count.
    juggler.advanceTime(2.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(value, valueAtCancel);
    EXPECT_EQ(juggler.size(), 0u);
}

TEST(CancellationScope, CanBeCancelledAndUsedAgain)
{
    Juggler juggler;
    CancellationScope scope;
    int calls = 0;
    juggler.add(scope.add(std::make_shared<DelayedCall>([&] { ++calls; }, 0.1)));
    scope.cancelAll();
    juggler.add(scope.add(std::make_shared<DelayedCall>([&] { calls += 10; }, 0.1)));
    juggler.advanceTime(0.2);
    // The sum tells the calls apart: 11 would mean the cancelled one ran too, and 0 that
    // cancelling had closed the scope for good.
    EXPECT_EQ(calls, 10);
}

} // namespace
