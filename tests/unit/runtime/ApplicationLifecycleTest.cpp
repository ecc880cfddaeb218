/*
 * Drives a headless application through launch, focus changes, suspend, quit and key presses, and
 * checks which notifications arrive and in what order. A test builds a HeadlessApp, registers
 * listeners on app(), then moves time on with step() or run(), or through driver(), which can also
 * play a timed script. Listeners go in before the first step, because that step sends the launch
 * notifications. The BackKey tests cover a key's default action, which ends the application on
 * Android-like devices unless a listener cancels it.
 */
#include "HeadlessApp.h"

#include "platform/runtime/KeyEvent.h"
#include "platform/runtime/Script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using headless::HeadlessApp;
using runtime::Application;
using runtime::KeyEvent;

namespace {

// Records every lifecycle notification in the order it arrives.
struct LifecycleLog {
    std::vector<std::string> events;

    // Each listener captures this, so the log must stay at its address, and exist, for as long as
    // the application can still notify it. A copy would stay empty while the listeners went on
    // writing to the original.
    explicit LifecycleLog(Application& app)
    {
        app.onInvoke([this](const runtime::InvokeEvent& e) { events.push_back("invoke:" + e.reason); });
        app.onActivate([this] { events.push_back("activate"); });
        app.onDeactivate([this] { events.push_back("deactivate"); });
        app.onSuspend([this] { events.push_back("suspend"); });
        app.onClose([this] { events.push_back("close"); });
        app.onFrame([this](double) {
            // A run of frames is stored as one "frame", so expected lists don't depend on how many
            // frames pass between two other events.
            if (events.empty() || events.back() != "frame")
                events.push_back("frame");
        });
    }
};

} // namespace

TEST(ApplicationLifecycle, LaunchNotifiesBeforeTheFirstFrame)
{
    HeadlessApp h;
    LifecycleLog log(h.app());
    ASSERT_TRUE(h.app().step());
    EXPECT_EQ(log.events, (std::vector<std::string>{"invoke:standard", "activate", "frame"}));
    EXPECT_TRUE(h.app().isActive());
}

TEST(ApplicationLifecycle, SuspendResumeAndQuitArriveInOrder)
{
    HeadlessApp h;
    LifecycleLog log(h.app());
    // The script's times are in seconds. The expected list shows that frames go on between suspend
    // and resume, that resume sends just "activate", and that quit sends "deactivate" before
    // "close".
    h.driver().add(runtime::Script::parse("at 0.1 suspend\nat 0.2 resume\nat 0.3 quit\n"));
    EXPECT_EQ(h.app().run(), 0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"invoke:standard", "activate", "frame", "deactivate", "suspend",
                                                    "frame", "activate", "frame", "deactivate", "close"}));
    EXPECT_TRUE(h.app().hasEnded());
    // Once the application has ended, a further step() reports false instead of starting it again.
    EXPECT_FALSE(h.app().step());
}

TEST(ApplicationLifecycle, ListenersRunInRegistrationOrderAndCanBeRemoved)
{
    HeadlessApp h;
    std::string order;
    h.app().onActivate([&] { order += "a"; });
    const auto second = h.app().onActivate([&] { order += "b"; });
    h.app().onActivate([&] { order += "c"; });
    // The first removal finds the listener and the second finds nothing, so the result tells
    // whether the id was still registered. Launch then calls the remaining two in the order they
    // were added.
    EXPECT_TRUE(h.app().removeListener(second));
    EXPECT_FALSE(h.app().removeListener(second));
    h.app().step();
    EXPECT_EQ(order, "ac");
}

TEST(ApplicationLifecycle, FocusChangesAreReportedOnceEach)
{
    HeadlessApp h;
    LifecycleLog log(h.app());
    h.app().step();
    // The launch step has already made the application active and logged that. Clearing the log
    // leaves just the four calls below, of which the first and third change the state and the
    // repeats are silent.
    log.events.clear();
    h.app().setActive(false);
    h.app().setActive(false);
    h.app().setActive(true);
    h.app().setActive(true);
    EXPECT_EQ(log.events, (std::vector<std::string>{"deactivate", "activate"}));
}

TEST(ApplicationLifecycle, RequestExitEndsWithoutCloseNotification)
{
    HeadlessApp h;
    LifecycleLog log(h.app());
    // The value given to requestExit() becomes the result of run(). This way out sends neither
    // "deactivate" nor "close", unlike the script's quit.
    h.app().onFrame([&](double) { h.app().requestExit(3); });
    EXPECT_EQ(h.app().run(), 3);
    EXPECT_EQ(log.events, (std::vector<std::string>{"invoke:standard", "activate", "frame"}));
}

TEST(ApplicationLifecycle, FramesOptionEndsTheRunWithClose)
{
    auto options = HeadlessApp::defaultOptions();
    options.frames = 7;
    HeadlessApp h(options);
    LifecycleLog log(h.app());
    EXPECT_EQ(h.app().run(), 0);
    EXPECT_EQ(h.app().frameCount(), 7u);
    EXPECT_EQ(log.events.back(), "close");
}

TEST(ApplicationLifecycle, TheDriverSendsInvokeWithArguments)
{
    HeadlessApp h;
    runtime::InvokeEvent got;
    h.app().onInvoke([&](const runtime::InvokeEvent& e) { got = e; });
    runtime::InvokeEvent sent;
    sent.reason = runtime::InvokeEvent::REASON_NOTIFICATION;
    sent.arguments.push_back({{"link", "https://example.org/news"}});
    // No step() follows: invoke() reaches the listener before it returns, so got can be checked at
    // once.
    h.driver().invoke(sent);
    EXPECT_EQ(got.reason, "notification");
    ASSERT_EQ(got.arguments.size(), 1u);
    EXPECT_EQ(got.arguments[0]["link"], "https://example.org/news");
}

// --- The back key -------------------------------------------------------------------------

TEST(BackKey, UnhandledBackKeyLeavesAnAndroidApplication)
{
    auto h = HeadlessApp::asDevice("android");
    LifecycleLog log(h->app());
    std::vector<std::uint32_t> keys;
    h->app().onKey([&](KeyEvent& e) { keys.push_back(e.keyCode()); });
    // The quit at 5 s is a backstop that ends the run even if the back key does not. The clock
    // check below tells the two apart, as the key at 0.1 s must end the run before 1000 ms.
    h->driver().add(runtime::Script::parse("at 0.1 key back\nat 5 quit\n"));
    EXPECT_EQ(h->app().run(), 0);
    EXPECT_EQ(keys, std::vector<std::uint32_t>{KeyEvent::BACK});
    EXPECT_EQ(log.events.back(), "close");
    EXPECT_LT(h->app().millis(), 1000.0) << "the back key, not the script's quit, ended the run";
}

TEST(BackKey, CancelledDefaultKeepsTheApplicationRunning)
{
    auto h = HeadlessApp::asDevice("kindle");
    int pressed = 0;
    h->app().onKey([&](KeyEvent& e) {
        if (e.keyCode() == KeyEvent::BACK) {
            ++pressed;
            e.preventDefault();
        }
    });
    h->driver().keyBack();
    EXPECT_TRUE(h->driver().runSeconds(1));
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(h->app().hasEnded());
}

TEST(BackKey, StoppedPropagationSkipsLaterListenersOnly)
{
    auto h = HeadlessApp::asDevice("nook");
    std::string order;
    h->app().onKey([&](KeyEvent& e) {
        order += "1";
        // Cancelling the default and stopping propagation are separate effects. The second
        // listener is skipped, yet the cancellation still holds and the application stays open.
        e.preventDefault();
        e.stopImmediatePropagation();
    });
    h->app().onKey([&](KeyEvent&) { order += "2"; });
    h->app().pressKey(KeyEvent::BACK);
    EXPECT_EQ(order, "1");
    EXPECT_FALSE(h->app().hasEnded());
}

TEST(BackKey, EscapeIsTheBackKeyOnlyOnAndroidLikeProfiles)
{
    struct Case {
        const char* device;
        std::uint32_t expected;
    };
    for (const Case c : {Case{"android", KeyEvent::BACK}, Case{"kindle", KeyEvent::BACK}, Case{"nook", KeyEvent::BACK},
                         Case{"desktop", static_cast<std::uint32_t>(SDLK_ESCAPE)},
                         Case{"ios", static_cast<std::uint32_t>(SDLK_ESCAPE)}}) {
        auto h = HeadlessApp::asDevice(c.device);
        // Zero is none of the expected codes, so a key event that never arrives fails the
        // comparison.
        std::uint32_t got = 0;
        h->app().onKey([&](KeyEvent& e) {
            got = e.keyCode();
            // Without this, Escape would act as an unhandled back key on the Android-like devices
            // and end the application, failing the last check.
            e.preventDefault();
        });
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = SDLK_ESCAPE;
        // SDL copies the event into its queue, and the following step() takes it from there, so
        // the translation from Escape to the back key is tested on the path of real input.
        SDL_PushEvent(&key);
        h->app().step();
        EXPECT_EQ(got, c.expected) << c.device;
        EXPECT_FALSE(h->app().hasEnded()) << c.device;
    }
}
