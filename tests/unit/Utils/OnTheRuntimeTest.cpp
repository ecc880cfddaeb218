// Time and the storage file on a real (headless) runtime: its frames, its clock, its directories.

#include "HeadlessApp.h"
#include "Utils/FrameTimer.h"
#include "Utils/LocalStorage.h"
#include "Utils/Time.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

TEST(OnTheRuntimeTest, TheFrameClockFollowsTheRuntimesFrames)
{
    headless::HeadlessApp headless;
    runtime::Application& app = headless.app();
    // Each step now lasts 0.05 s.
    app.setFrameRate(20);
    for (int i = 0; i < 3; ++i)
        app.step(); // start-up frames before the clock is first used

    Time::attach(app);
    // With steps of 0.05 s the count passes 0.12 s on every third frame, at 0.15 s, and starts
    // again from zero. The two loops end on frames 3 and 6, and the seventh step finds the timer
    // paused.
    FrameTimer timer(2, 0.12);
    int expiries = 0;
    timer.addEventListener(FrameTimer::TIMER, [&](display::Event&) { ++expiries; });
    timer.start();
    app.step();
    EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-9) << "the first frame measures from attach, not from start-up";
    EXPECT_EQ(Time::frames(), 1u);
    for (int i = 0; i < 6; ++i)
        app.step();
    EXPECT_EQ(expiries, 2);
    EXPECT_TRUE(timer.paused());

    Time::reset();
    app.step();
    EXPECT_EQ(Time::frames(), 0u) << "detached from the runtime's frames";
}

TEST(OnTheRuntimeTest, DetachedTheClockLeavesTheRuntimeThatGoesAway)
{
    Time::reset();
    // Declared outside the block so that it outlives the first runtime. Its 10 s are far longer
    // than the few frames here, so it never expires.
    FrameTimer timer(0, 10);
    {
        headless::HeadlessApp first;
        Time::attach(first.app());
        first.app().step();
        headless::HeadlessApp other;
        Time::detach(other.app()); // not the one attached: nothing
        first.app().step();
        EXPECT_EQ(Time::frames(), 2u);
        timer.start();

        // Has to come before the block ends, because the clock must not stay attached to a runtime
        // that is destroyed there.
        Time::detach(first.app());
        EXPECT_FALSE(Time::isRunning());
        first.app().step();
        EXPECT_EQ(Time::frames(), 2u);
    }
    // The next run attaches its own runtime; the first is gone and is not touched again.
    headless::HeadlessApp next;
    Time::attach(next.app());
    next.app().step();
    // The frame count goes on from 2: neither detaching nor attaching clears it.
    EXPECT_EQ(Time::frames(), 3u);
    EXPECT_TRUE(Time::hasCountingTimers()) << "timers stay registered across runtimes";
    timer.stop();
    EXPECT_FALSE(Time::hasCountingTimers());
    Time::reset();
}

TEST(OnTheRuntimeTest, TheStorageFileLivesInTheDocumentsDirectory)
{
    headless::HeadlessApp headless;
    runtime::Application& app = headless.app();
    // There is no fixture here, so the test clears the static store itself, before and after its
    // use.
    LocalStorage::reset();
    LocalStorage::initialize(
        {"unknown", app.documentsDirectory(), app.applicationStorageDirectory(), app.applicationId()});
    EXPECT_FALSE(LocalStorage::loadData());
    LocalStorage::setItem("userData", {{"lastLevel", "1_0"}, {"hints", 5}});
    ASSERT_TRUE(LocalStorage::saveData());

    const auto file = headless.dataDir() / "data" / "talvoro" / "localstorage.file";
    EXPECT_EQ(LocalStorage::filePath(), file);
    // Read with a plain stream, so the check of the file does not depend on the store.
    std::ifstream in(file);
    EXPECT_EQ(nlohmann::json::parse(in)["userData"]["hints"], 5);
    LocalStorage::reset();
}

} // namespace
