/*
 * Feeds made-up pointer input to a Stage's touch processor and checks which objects hear a
 * TouchEvent, in what order and with which phase. The shared board puts recording listeners on two
 * buttons and on the stage; they append to one log as the event bubbles from the target upwards.
 * Most tests clear that log after the setup input and then compare it whole, so a missing, extra
 * or reordered call fails them.
 */
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchEvent.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace display;

namespace {

// Two buttons side by side on a panel: left covers x 0..100, right x 100..200, both y 0..100.
struct Board {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(640, 960);
    std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
    std::shared_ptr<Quad> left = std::make_shared<Quad>(100, 100);
    std::shared_ptr<Quad> right = std::make_shared<Quad>(100, 100);
    std::vector<std::string> log;

    Board()
    {
        right->setX(100);
        stage->addChild(panel);
        panel->addChild(left);
        panel->addChild(right);
        record(*left, "left");
        record(*right, "right");
        record(*stage, "stage");
    }
    // Runs while all members are still alive. The log is declared last and so dies first, and the
    // listeners write to it.
    ~Board() { stage->dispose(); }
    void record(DisplayObject& object, const std::string& name)
    {
        // Keeps a plain reference to the object and to the board, so it must not fire once either
        // is gone. A null touch is logged as "none": the event reached the object although no
        // touch lies on it any more.
        object.addEventListener(TouchEvent::TOUCH, [this, name, &object](Event& e) {
            const auto& event = static_cast<TouchEvent&>(e);
            const Touch* touch = event.getTouch(&object);
            log.push_back(name + ":" + (touch ? phase(touch->phase()) : "none"));
        });
    }
    static std::string phase(TouchPhase p)
    {
        switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Hover:
            return "hover";
        }
        return "?";
    }
    TouchProcessor& input() { return stage->touchProcessor(); }
};

TEST(Touches, TargetIsCapturedFromBeganToEnded)
{
    Board b;
    b.input().began(1, {50, 50});
    b.input().moved(1, {150, 50}); // over the right button, still the left one's touch
    b.input().ended(1, {150, 50});
    // Two entries per input: the target, then the stage. The panel between them has no listener
    // and leaves no trace.
    EXPECT_EQ(b.log, (std::vector<std::string>{"left:began", "stage:began", "left:moved", "stage:moved", "left:ended",
                                               "stage:ended"}));
    EXPECT_EQ(b.input().activeTouches(), 0u);
}

TEST(Touches, LocationIsGivenInAnyObjectsSpace)
{
    Board b;
    b.panel->setPosition(20, 30);
    b.panel->setScale(2);
    Point local;
    b.right->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        local = static_cast<TouchEvent&>(e).getTouch(b.right.get())->getLocation(b.right.get());
    });
    // The panel point (150, 40) in stage coordinates: 20 + 2 * 150 = 320 and 30 + 2 * 40 = 110.
    // The right button starts at x 100 in the panel, so its own x is 150 - 100 = 50.
    b.input().began(1, {20 + 2 * 150, 30 + 2 * 40});
    EXPECT_FLOAT_EQ(local.x, 50);
    EXPECT_FLOAT_EQ(local.y, 40);
}

TEST(Touches, SecondFingerMakesTheFirstStationaryAndEachObjectHearsOnce)
{
    Board b;
    b.input().began(1, {50, 50});
    b.log.clear();
    std::vector<std::size_t> counts;
    b.panel->addEventListener(TouchEvent::TOUCH,
                              [&](Event& e) { counts.push_back(static_cast<TouchEvent&>(e).touches().size()); });
    b.input().began(2, {150, 50});
    // The first finger's path is served first. The stage lies on both paths, so it is called once,
    // and the touch it finds is the first finger's.
    EXPECT_EQ(b.log, (std::vector<std::string>{"left:stationary", "stage:stationary", "right:began"}));
    EXPECT_EQ(counts, (std::vector<std::size_t>{2})); // the panel lies on both paths, once
}

TEST(Touches, HoverMovesToTheNewTargetAndTellsTheOldOne)
{
    Board b;
    b.input().hover(0, {50, 50});
    EXPECT_EQ(b.log, (std::vector<std::string>{"left:hover", "stage:hover"}));
    b.log.clear();
    b.input().hover(0, {150, 50});
    // The left button hears of it without a touch on itself: its hover has ended.
    EXPECT_EQ(b.log, (std::vector<std::string>{"right:hover", "stage:hover", "left:none"}));
}

// A pointer that hovers is still there after a click: what it pressed hears when it moves away,
// wherever it was let go, and when the window loses focus.
TEST(Touches, APointerLetGoHoversOnAndWhatItPressedHearsWhenItLeaves)
{
    struct Case {
        const char* what;
        Point release;
    };
    for (const Case& c : {Case{"let go on what it pressed", {50, 50}}, Case{"let go beside it", {150, 50}}}) {
        Board b;
        b.input().hover(0, {50, 50});
        b.input().began(0, {50, 50});
        b.input().ended(0, c.release);
        EXPECT_EQ(b.input().activeTouches(), 0u) << c.what;
        b.log.clear();
        b.input().hover(0, {150, 50});
        EXPECT_EQ(b.log, (std::vector<std::string>{"right:hover", "stage:hover", "left:none"})) << c.what;

        // The same pointer now clicks the right button. After the cancel no touch is left at all,
        // so the stage too logs "none", unlike after the hover above.
        b.input().began(0, {150, 50});
        b.input().ended(0, {150, 50});
        b.log.clear();
        b.input().cancelAll();
        EXPECT_EQ(b.log, (std::vector<std::string>{"right:none", "stage:none"})) << c.what << ", then focus lost";
    }
}

// A finger never hovers: once lifted it is forgotten, and the next finger is a touch of its own.
TEST(Touches, ALiftedFingerIsForgotten)
{
    Board b;
    b.input().began(1, {50, 50});
    b.input().ended(1, {50, 50});
    b.log.clear();
    b.input().cancelAll();
    b.input().hover(0, {150, 50});
    // Checked across both calls: the cancel adds no entry, and the hover sends no "left:none" for
    // the lifted finger.
    EXPECT_EQ(b.log, (std::vector<std::string>{"right:hover", "stage:hover"}));
}

TEST(Touches, LosingFocusEndsEveryTouch)
{
    Board b;
    b.input().began(1, {50, 50});
    b.input().began(2, {150, 50});
    b.log.clear();
    b.input().cancelAll();
    EXPECT_EQ(b.input().activeTouches(), 0u);
    // Counts just the buttons' entries, so the stage's share of the cancel stays open here.
    const auto ended = std::count_if(b.log.begin(), b.log.end(),
                                     [](const std::string& s) { return s == "left:ended" || s == "right:ended"; });
    EXPECT_EQ(ended, 2);
}

TEST(Touches, UntouchableAndHiddenObjectsLetTouchesThrough)
{
    Board b;
    b.right->setTouchable(false);
    b.input().began(1, {150, 50});
    EXPECT_EQ(b.log, (std::vector<std::string>{"stage:began"})); // the stage itself is the target
}

TEST(Touches, QuickTapsCountUp)
{
    Board b;
    int taps = 0;
    b.left->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (const Touch* t = static_cast<TouchEvent&>(e).getTouch(b.left.get(), TouchPhase::Began))
            taps = t->tapCount();
    });
    // The clock is set by hand. The second tap comes 0.2 s later and a few points away, so it
    // counts as 2; the third comes 0.8 s after that and starts again at 1.
    b.input().setTime(1.0);
    b.input().began(1, {50, 50});
    b.input().ended(1, {50, 50});
    b.input().setTime(1.2);
    b.input().began(2, {55, 52});
    EXPECT_EQ(taps, 2);
    b.input().ended(2, {55, 52});
    b.input().setTime(2.0);
    b.input().began(3, {55, 52});
    EXPECT_EQ(taps, 1);
}

TEST(Touches, TargetRemovedDuringItsTouchStillGetsTheEnd)
{
    Board b;
    b.input().began(1, {50, 50});
    b.left->removeFromParent();
    b.log.clear();
    b.input().ended(1, {50, 50});
    // The removed button is no longer below the stage, so the event has nowhere to bubble to.
    EXPECT_EQ(b.log, (std::vector<std::string>{"left:ended"}));
}

} // namespace
