/*
 * Drives S_UIScrollContainer with simulated fingers and checks what dragging, releasing and
 * catching a glide do to its position, page index, drag flag and callbacks. Tests put a list or
 * pager on the stage, then use press, drag and lift, which feed the stage's touch processor and
 * share the finger's last point. A drag begins only after the finger has passed a distance
 * threshold that depends on screen density and content scale. On release the container throws on,
 * snaps back to a limit, settles on a page or finishes on the spot, and the names in calls tell
 * these outcomes apart.
 */
#include "FrameworkFixture.h"

#include "ScrollFixture.h"
#include "Utils/DeviceCapabilities.h"

#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

/// A container at the stage's origin with a finger driven frame by frame: each frame of 33 ms
/// moves the finger by a step, then the display frame runs.
class ScrollDraggingTest : public FrameworkFixture {
protected:
    void SetUp() override
    {
        FrameworkFixture::SetUp();
        // At 160 dpi and a scale of 1 the drag threshold is 0.04 × 160 = 6.4 units. That is why
        // most tests open with a step of 8, which crosses it, and treat 4.8 or 3 as too small.
        DeviceCapabilities::setDpi(160);
    }

    void TearDown() override
    {
        // The density is static state shared by the whole test program, so it must not leak into
        // the next test.
        DeviceCapabilities::reset();
        FrameworkFixture::TearDown();
    }

    /// A vertical list 400 × 600 over content 400 × 4000 (limits 0 and 3400).
    std::shared_ptr<S_UIScrollContainer> makeList()
    {
        auto list = std::make_shared<S_UIScrollContainer>(nullptr, 400, 600, S_UIScrollContainer::Margins{});
        list->setVerticalScrollPolicy(S_UIScrollContainer::SCROLL_POLICY_ON);
        item = std::make_shared<display::Quad>(400, 4000);
        list->viewPort()->addChild(item);
        // Has to follow the adding of the item, since the limits come from the content: 4000 - 600
        // = 3400.
        list->updateLimits();
        watch(*list);
        stage->addChild(list);
        return list;
    }

    /// The pager of the examples (ScrollFixture.h) on the stage.
    std::shared_ptr<S_UIScrollContainer> makePager()
    {
        // Only the pager is kept here; its items live on as children of its viewPort.
        auto pager = makeExamplePager().pager;
        watch(*pager);
        stage->addChild(pager);
        return pager;
    }

    void watch(S_UIScrollContainer& container) { recordScrollCallbacks(container, calls); }

    // Remembers where the finger went down, because drag and lift work from fingerX and fingerY.
    // The container lies at the stage's origin, so stage and container coordinates agree.
    void press(float x, float y, std::int64_t id = 1)
    {
        fingerX = x;
        fingerY = y;
        stage->touchProcessor().began(id, {x, y});
    }
    /// Moves the finger by (dx, dy) in each of `frames` frames of 33 ms.
    void drag(float dx, float dy, int frames = 1, std::int64_t id = 1)
    {
        for (int i = 0; i < frames; ++i) {
            fingerX += dx;
            fingerY += dy;
            // The move is reported before the frame runs, so the container has the new finger
            // position when that frame is processed.
            stage->touchProcessor().moved(id, {fingerX, fingerY});
            frame();
        }
    }
    void frame() { advance(0.033, 0.033); }
    // Ends the touch at the last point and runs no frame. What a test sees right after it was done
    // during the release itself.
    void lift(std::int64_t id = 1) { stage->touchProcessor().ended(id, {fingerX, fingerY}); }

    /// A steady downward drag from position 2000 at 0.5 units per millisecond, released.
    void fling(S_UIScrollContainer& list)
    {
        list.setVerticalScrollPosition(2000);
        press(200, 100);
        // The first step only crosses the threshold and does not move the content. The six that
        // follow move it by 99, from 2000 to 1901.
        drag(0, 8);
        drag(0, 16.5f, 6);
        lift();
    }

    /// A fling, then half a second of its glide; the callbacks so far are forgotten. Gives the
    /// position the glide has reached.
    double flingAndWait(S_UIScrollContainer& list)
    {
        fling(list);
        // The glide of this fling takes about 1.77 s, so after half a second it is still well
        // under way and can be caught.
        advance(0.5);
        calls.clear();
        return list.verticalScrollPosition();
    }

    std::vector<std::string> calls;
    display::QuadPtr item;
    float fingerX = 0;
    float fingerY = 0;
};

// One density and scale with a finger step, and whether that step starts a drag. The threshold in
// units is 0.04 × dpi / scale, so 320 dpi at a scale of 1 needs 12.8 units and a step of 8 is too
// short.
struct ThresholdCase {
    int dpi;
    float scale;
    float moveUnits;
    bool drags;
};

// Names the case in test listings.
void PrintTo(const ThresholdCase& c, std::ostream* os)
{
    *os << c.dpi << " dpi at scale " << c.scale << ", " << c.moveUnits << " units";
}

class ScrollThresholdTest : public ScrollDraggingTest, public ::testing::WithParamInterface<ThresholdCase> {
protected:
    // The scale reaches the container through the services, so it is put in before they are passed
    // on to the fixture. The density is set in the test body instead.
    void installServices(TalvoroGame::Services services) override
    {
        services.contentScaleFactor = GetParam().scale;
        ScrollDraggingTest::installServices(std::move(services));
    }
};

TEST_P(ScrollThresholdTest, AxisDragsOnceTheFingerHasMovedFourHundredthsOfAnInch)
{
    // Replaces the 160 from SetUp before the container is built or touched.
    DeviceCapabilities::setDpi(GetParam().dpi);
    const auto list = makeList();
    press(200, 300);
    drag(0, -GetParam().moveUnits);

    EXPECT_EQ(list->isDragging(), GetParam().drags);
    EXPECT_EQ(calls, GetParam().drags ? std::vector<std::string>{"vDrag"} : std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0) << "the content starts where the threshold was crossed";

    // Where the first step was too short, this one crosses the threshold (4.8 + 20 = 24.8) and so
    // only starts the drag, leaving the content at 0. Where the drag was already on, the content
    // follows by the full 20.
    drag(0, -20);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), GetParam().drags ? 20 : 0);
    EXPECT_FALSE(std::isnan(list->verticalScrollPosition()));
}

// 0.04 inch is 6.4 units at 160 dpi and a scale of 1; 320 dpi at a scale of 2 is the same
// inch; a density of 0 is taken as 160.
INSTANTIATE_TEST_SUITE_P(Densities, ScrollThresholdTest,
                         ::testing::Values(ThresholdCase{160, 1, 4.8f, false}, ThresholdCase{160, 1, 8, true},
                                           ThresholdCase{320, 2, 4.8f, false}, ThresholdCase{320, 2, 8, true},
                                           ThresholdCase{320, 1, 8, false}, ThresholdCase{0, 1, 4.8f, false},
                                           ThresholdCase{0, 1, 8, true}));

TEST_F(ScrollDraggingTest, SmallMoveAndLiftIsATapWithoutCallbacksAndTheContentSeesNoDrag)
{
    const auto list = makeList();
    std::vector<bool> draggingSeenOnTap;
    item->addEventListener(display::TouchEvent::TOUCH, [&](display::Event& event) {
        const auto& touchEvent = static_cast<display::TouchEvent&>(event);
        // The listener also hears the touch begin and move; only the ended phase is recorded, so
        // one lift gives one entry.
        if (touchEvent.getTouch(item.get(), display::TouchPhase::Ended))
            draggingSeenOnTap.push_back(list->isDragging());
    });
    press(200, 300);
    drag(0, -4.8f);
    lift();
    advance(1.0);

    EXPECT_TRUE(calls.empty());
    EXPECT_THAT(draggingSeenOnTap, ElementsAre(false));
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
}

TEST_F(ScrollDraggingTest, ContentSeesTheDragWhenTheFingerLiftsAfterDragging)
{
    const auto list = makeList();
    list->setVerticalScrollPosition(1000);
    std::vector<bool> draggingSeenOnTap;
    item->addEventListener(display::TouchEvent::TOUCH, [&](display::Event& event) {
        if (static_cast<display::TouchEvent&>(event).getTouch(item.get(), display::TouchPhase::Ended))
            draggingSeenOnTap.push_back(list->isDragging());
    });
    press(200, 300);
    // Content can ask isDragging() when the touch ends to tell a drag from a tap: these steps of
    // 10 pass the threshold of 6.4, while the 4.8 in the tap test does not.
    drag(0, -10, 3);
    lift();
    EXPECT_THAT(draggingSeenOnTap, ElementsAre(true));
}

TEST_F(ScrollDraggingTest, DraggingPastTheLowerLimitShowsAThirdOfTheOvershoot)
{
    const auto list = makeList();
    press(200, 300);
    drag(0, 8);
    // The finger is now 30 units past the lower limit, and the elasticity of 0.33 shows 30 × 0.33
    // = 9.9 of them.
    drag(0, 30);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), -10) << "-9.9 snapped to a whole unit";

    list->setHasElasticEdges(false);
    // The changed setting shows with the next move: the finger is 31 units past the limit, and
    // without elastic edges the position is cut to 0.
    drag(0, 1);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
}

TEST_F(ScrollDraggingTest, ReleaseBeyondALimitSnapsBackInTheElasticDuration)
{
    const auto list = makeList();
    press(200, 300);
    drag(0, 8);
    drag(0, 30);
    lift();
    // The single vGlide is the snap back. The finger was still moving fast at the lift, but beyond
    // a limit no throw is started.
    EXPECT_THAT(calls, ElementsAre("vDrag", "vGlide"));
    EXPECT_FALSE(list->isDragging()) << "the finish that starts the snap ends the drag";
    // From -10 the eased-out snap is at -2 after 0.1 s; the rounded position reads 0 well before
    // the 0.24 s are over, so the end shows only in the complete callback.
    advance(0.1);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), -2);
    advance(0.1);
    EXPECT_THAT(calls, ElementsAre("vDrag", "vGlide")) << "0.2 s: the snap has not finished";

    advance(0.05);

    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    EXPECT_THAT(calls, ElementsAre("vDrag", "vGlide", "vComplete"));
}

TEST_F(ScrollDraggingTest, SteadyFingerThrowsTheListOnWithFriction)
{
    const auto list = makeList();
    list->setVerticalScrollPosition(2000);
    press(200, 100);
    drag(0, 8);        // crosses the threshold
    drag(0, 16.5f, 6); // 0.5 units per millisecond, six frames of 33 ms
    const double released = list->verticalScrollPosition();
    lift();

    // Fling speed 0.5 × 8.32 / 5.99 = 0.6945: 336.91 units further in about 1.772 s.
    advance(1.70);
    // The drag flag stays up through the glide and falls only when it completes, so a finger can
    // catch the list in between.
    EXPECT_TRUE(list->isDragging());
    advance(0.10);
    // The release is at 1901, so the target is 1901 - 336.91 = 1564.09, which the snapping to
    // whole units turns into 1564.
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), std::floor(released - 336.91 + 0.5));
    EXPECT_FALSE(list->isDragging());
    EXPECT_THAT(calls, ElementsAre("vDrag", "vGlide", "vComplete"));
}

TEST_F(ScrollDraggingTest, FingerHeldStillBeforeLiftingFinishesWhereTheContentIs)
{
    const auto list = makeList();
    list->setVerticalScrollPosition(1000);
    press(200, 300);
    drag(0, -8);
    drag(0, -30, 2);
    // Five still frames push the earlier movement out of the velocity history. With fewer, the
    // release could still start a throw.
    drag(0, 0, 5);
    const double held = list->verticalScrollPosition();
    lift();

    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), held);
    EXPECT_FALSE(list->isDragging());
    // No vGlide between the two: the release completes at once, without gliding.
    EXPECT_THAT(calls, ElementsAre("vDrag", "vComplete"));
}

TEST_F(ScrollDraggingTest, FingerCatchingAGlideStopsItAndFollowsWithoutTheThreshold)
{
    const auto list = makeList();
    const double caught = flingAndWait(*list);

    press(200, 300);
    frame();
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), caught) << "the glide stopped";
    EXPECT_TRUE(list->isDragging());
    // Three units are below the threshold of 6.4, but a caught glide counts as a drag already
    // running, so the content follows from the first unit.
    drag(0, -3);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), caught + 3) << "followed below the threshold";
    EXPECT_TRUE(calls.empty()) << "no drag-start callback";
}

TEST_F(ScrollDraggingTest, CaughtGlideLiftedAtOnceFinishesAndTheFlagFalls)
{
    const auto list = makeList();
    const double caught = flingAndWait(*list);

    press(200, 300);
    lift();

    EXPECT_FALSE(list->isDragging());
    // flingAndWait emptied calls, so this is the completion of the caught glide. It comes during
    // the lift, with no new glide before it.
    EXPECT_THAT(calls, ElementsAre("vComplete"));
    // A glide that was only paused would move on during this second.
    advance(1.0);
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), caught);
}

TEST_F(ScrollDraggingTest, FingerOnAStillListClearsTheFlagLeftByAGlideStartedFromOutside)
{
    const auto list = makeList();
    list->throwTo(std::nullopt, 2000, 2.0);
    advance(0.5);
    press(200, 300);
    EXPECT_FALSE(list->isDragging()) << "a glide nobody dragged gives no drag to catch";
    lift();
    // calls already holds the vGlide of throwTo, so the test looks for vComplete alone instead of
    // expecting an empty vector.
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), "vComplete") == calls.end());
}

TEST_F(ScrollDraggingTest, ReleaseOnAPagerSettlesOnTheNearestPageHoweverFastTheFling)
{
    const auto pager = makePager();
    press(400, 100);
    drag(-8, 0);
    // The position goes from -50 to 70, which is 120 / 400 = 0.3 of a page and rounds to page 0. A
    // speed of nearly 2 units per millisecond does not change that choice.
    drag(-60, 0, 2); // 120 units towards page 1, fast
    lift();
    EXPECT_THAT(calls, ElementsAre("hDrag", "hGlide"));

    advance(0.55);
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), -50) << "still nearest to page 0";
    EXPECT_EQ(pager->horizontalPageIndex(), 0);

    press(400, 100);
    drag(-8, 0);
    // Now the position reaches 170, which is 220 / 400 = 0.55 of a page and rounds up to page 1.
    drag(-110, 0, 2); // 220 units: past the half
    lift();
    advance(0.55);
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), 350);
    EXPECT_EQ(pager->horizontalPageIndex(), 1);
    EXPECT_FALSE(pager->isDragging());
}

TEST_F(ScrollDraggingTest, ReleaseBeyondThePagersLowerLimitSnapsBackAndTheIndexFollowsThePage)
{
    const auto pager = makePager();
    pager->throwToPage(1, -1, 0);
    pager->throwToPage(0, -1, 0);
    pager->throwToPage(1, -1, 0);
    // Setting the position directly does not touch the page index. The snap back after the release
    // has to work it out from the position.
    pager->setHorizontalScrollPosition(-50); // page 0 in place, the index still says 1
    press(100, 100);
    drag(8, 0);
    // Pulls the pager 60 units below its lower limit, shown as 60 × 0.33 = 19.8, so the position
    // reads -70.
    drag(60, 0);
    lift();
    advance(0.3);
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), -50);
    EXPECT_EQ(pager->horizontalPageIndex(), 0);
}

// A drag far past the first or the last page snaps back onto it; when the snap has settled, the
// page index that the owners' dots are drawn from names the page in the window.
TEST_F(ScrollDraggingTest, SnapBackPastTheFirstOrLastPageSettlesWithThatPagesIndex)
{
    struct Case {
        const char* what;
        int fromPage;
        float fingerX;
        float step;
        double position;
        int page;
    };
    // The finger travels 480 units after the threshold. From page 1 that leads to 350 - 480 =
    // -130, below the limit of -50. From page 0 it leads to 430, above 370, and the snap ends on
    // the limit of 370, not on page 1's own place at 350; (370 + 50) / 400 = 1.05 still gives
    // index 1.
    for (const Case& c : {Case{"from page 1 far to the right", 1, 60, 60, -50, 0},
                          Case{"from page 0 far to the left", 0, 400, -60, 370, 1}}) {
        const auto pager = makePager();
        pager->throwToPage(c.fromPage, -1, 0);
        // Both cases record into the same vector, so the names left by the previous one have to
        // go.
        calls.clear();
        press(c.fingerX, 100);
        drag(c.step > 0 ? 8 : -8, 0);
        drag(c.step, 0, 8);
        lift();
        advance(0.3);
        EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), c.position) << c.what;
        EXPECT_EQ(pager->horizontalPageIndex(), c.page) << c.what;
        EXPECT_THAT(calls, ElementsAre("hDrag", "hGlide", "hComplete")) << c.what;
        EXPECT_FALSE(pager->isDragging()) << c.what;
        // Clears the stage for the next case, whose pager is put at the same place.
        pager->removeFromParent();
    }
}

TEST_F(ScrollDraggingTest, ReleaseWithBothAxesBeyondTheirLimitsSnapsBothAndThrowsNeither)
{
    auto both = std::make_shared<S_UIScrollContainer>(nullptr, 300, 300, S_UIScrollContainer::Margins{});
    both->setHorizontalScrollPolicy(S_UIScrollContainer::SCROLL_POLICY_ON);
    both->setVerticalScrollPolicy(S_UIScrollContainer::SCROLL_POLICY_ON);
    both->viewPort()->addChild(std::make_shared<display::Quad>(1000, 1000));
    both->updateLimits();
    watch(*both);
    stage->addChild(both);

    press(100, 100);
    drag(8, 8);
    // Both axes end 80 units past their lower limits, shown as 80 × 0.33 = 26.4. The release then
    // starts one snap for each axis, and a throw would show up as a further glide name.
    drag(40, 40, 2);
    lift();
    EXPECT_THAT(calls, ElementsAre("hDrag", "vDrag", "hGlide", "vGlide"));
    advance(0.3);
    EXPECT_DOUBLE_EQ(both->horizontalScrollPosition(), 0);
    EXPECT_DOUBLE_EQ(both->verticalScrollPosition(), 0);
    EXPECT_FALSE(both->isDragging());
}

TEST_F(ScrollDraggingTest, SecondFingerChangesNothingAndLiftingTheFirstReleases)
{
    const auto list = makeList();
    list->setVerticalScrollPosition(1000);
    press(200, 300, 1);
    drag(0, -8, 1, 1);
    // Finger 2 goes to the touch processor directly, because press would overwrite the point that
    // belongs to finger 1.
    stage->touchProcessor().began(2, {100, 100});
    stage->touchProcessor().moved(2, {100, 400});
    frame();
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 1000);
    stage->touchProcessor().ended(2, {100, 400});
    // Lifting the second finger must not end the drag that the first one holds.
    EXPECT_TRUE(list->isDragging());

    // Holding still for five frames brings the fling speed to 0, so the lift finishes at once and
    // the flag can be checked without waiting for a glide.
    drag(0, 0, 5, 1);
    lift(1);
    EXPECT_FALSE(list->isDragging());
}

TEST_F(ScrollDraggingTest, RemovalFromTheStageEndsTheTouchAndClampsThePositions)
{
    const auto list = makeList();
    press(200, 300);
    drag(0, 8);
    drag(0, 30);
    // The finger is still down and the content stands at -10. No snap can run off the stage, so
    // the removal itself brings the position back inside the limits.
    list->removeFromParent();
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 0);
    EXPECT_TRUE(list->isDragging()) << "the flags keep their values";

    stage->addChild(list);
    // Ends the touch that the container let go of when it was removed, so that the next press
    // begins a new one.
    lift();
    press(200, 300);
    drag(0, -8);
    drag(0, -25);
    // The result is 25 and not 33: although the flag stayed up, the new touch had to cross the
    // threshold with its first 8 units, unlike a finger that catches a glide.
    EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), 25) << "touches are followed again";
}

} // namespace
