/*
 * Exercises S_UIScrollContainer without a finger: its layers and clipping, its scroll limits, its
 * pages and the glides started by throwTo and throwToPage. A test either builds a bare container
 * or takes the example pager from makePager, whose callbacks append short names to the shared
 * vector calls. Limits and immediate jumps are read right after the call that causes them. For
 * glides the test lets time pass with advance, then compares the position and the order of the
 * recorded names.
 */
#include "FrameworkFixture.h"

#include "ScrollFixture.h"

#include "platform/display/PixelImage.h"
#include "platform/display/Quad.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

class ScrollContainerTest : public FrameworkFixture {
protected:
    // Stores the two items in the fixture so that tests can look at their visibility and disposal.
    // Recording starts only once the pager is fully configured, so nothing from the setup can
    // appear in calls.
    std::shared_ptr<S_UIScrollContainer> makePager()
    {
        ExamplePager made = makeExamplePager();
        firstItem = made.firstItem;
        secondItem = made.secondItem;
        listen(*made.pager);
        return made.pager;
    }

    static display::QuadPtr addItem(S_UIScrollContainer& container, float x, float width, float height = 100)
    {
        return addScrollItem(container, x, width, height);
    }

    // The callbacks hold a reference to calls, not a copy, so a single vector shows the order
    // across both axes. It has to stay alive for as long as the container can still call back.
    void listen(S_UIScrollContainer& container) { recordScrollCallbacks(container, calls); }

    std::vector<std::string> calls;
    display::QuadPtr firstItem;
    display::QuadPtr secondItem;
};

TEST_F(ScrollContainerTest, StructureWithBackgroundTakesTheTextureSizeAndClipsToTheWindow)
{
    const auto texture = display::Texture::fromPixels(display::PixelImage(300, 200));
    // The size of 999 by 999 must lose to the texture's 300 by 200.
    S_UIScrollContainer container(texture, 999, 999, {21.5f, 80, 21.5f, 15});

    EXPECT_FLOAT_EQ(container.actualWidth(), 300);
    EXPECT_FLOAT_EQ(container.actualHeight(), 200);
    // An assertion that stops the test, because getChildAt(1) below needs the second child. The
    // background accounts for it: the container without a texture has one child.
    ASSERT_EQ(container.numChildren(), 2);
    const auto clipLayer = std::static_pointer_cast<display::DisplayObjectContainer>(container.getChildAt(1));
    ASSERT_TRUE(clipLayer->clipRect().has_value());
    // The margins run left, top, right, bottom, and the clip is what they leave of the texture:
    // 300 - 21.5 - 21.5 = 257 wide and 200 - 80 - 15 = 105 high.
    EXPECT_EQ(*clipLayer->clipRect(), (display::Rectangle{21.5f, 80, 257, 105}));
    EXPECT_FLOAT_EQ(container.viewPort()->x(), 21.5f);
    EXPECT_FLOAT_EQ(container.viewPort()->y(), 80);
    // One more layer sits between the clip layer and the viewPort. Scrolling moves that layer,
    // which leaves the viewPort's own x and y for margins and offsets.
    EXPECT_EQ(container.viewPort()->parent()->parent(), clipLayer.get());
    container.dispose();
}

TEST_F(ScrollContainerTest, StructureWithoutBackgroundTakesTheGivenSize)
{
    S_UIScrollContainer container(nullptr, 500, 300, {});
    EXPECT_FLOAT_EQ(container.actualWidth(), 500);
    EXPECT_FLOAT_EQ(container.actualHeight(), 300);
    EXPECT_EQ(container.numChildren(), 1);
    EXPECT_EQ(container.horizontalScrollPolicy(), S_UIScrollContainer::SCROLL_POLICY_OFF);
    EXPECT_EQ(container.throwEase(), "easeOut");
    EXPECT_DOUBLE_EQ(container.elasticSnapDuration(), 0.24);
    EXPECT_DOUBLE_EQ(container.elasticity(), 0.33);
}

TEST_F(ScrollContainerTest, OwnChildOperationsAreForbiddenWithTheirOwnTexts)
{
    S_UIScrollContainer container(nullptr, 100, 100, {});
    const auto item = std::make_shared<display::Quad>(10, 10);
    // The item is in no container, so removeChild has to refuse the operation itself, not complain
    // about a child it cannot find.
    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[&] { container.addChild(item); }, "Use of addChild Forbidden. Add to viewPort object instead!"},
        {[&] { container.addChildAt(item, 0); }, "Use of addChildAt Forbidden. Add to viewPort object instead!"},
        {[&] { container.removeChild(item); }, "Use of removeChild Forbidden. Add to viewPort object instead!"},
        {[&] { container.removeChildAt(0); }, "Use of removeChildAt Forbidden. Add to viewPort object instead!"},
    };
    for (const auto& [operation, text] : cases) {
        try {
            operation();
            ADD_FAILURE() << "allowed: " << text;
        } catch (const std::logic_error& error) {
            EXPECT_EQ(error.what(), text);
        }
    }
    // The count is still 1, so neither the adds nor the removes took effect before they threw.
    EXPECT_EQ(container.numChildren(), 1);
}

TEST_F(ScrollContainerTest, PositionThatIsNotANumberFailsAndChangesNothing)
{
    S_UIScrollContainer container(nullptr, 100, 100, {});
    // A position other than the initial 0 lets the last checks tell an unchanged position from one
    // that was reset.
    container.setHorizontalScrollPosition(5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    try {
        container.setHorizontalScrollPosition(nan);
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        // Wrapping the text in std::string compares characters; two plain char pointers would be
        // compared by address.
        EXPECT_EQ(error.what(), std::string("horizontalScrollPosition cannot be NaN."));
    }
    try {
        container.setVerticalScrollPosition(nan);
        ADD_FAILURE();
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(error.what(), std::string("vericalScrollPosition cannot be NaN."));
    }
    EXPECT_DOUBLE_EQ(container.horizontalScrollPosition(), 5);
    EXPECT_DOUBLE_EQ(container.verticalScrollPosition(), 0);
}

TEST_F(ScrollContainerTest, PositionIsSnappedToWholeUnitsAndMovesTheContent)
{
    S_UIScrollContainer container(nullptr, 100, 100, {});
    container.setVerticalScrollPosition(10.4);
    EXPECT_DOUBLE_EQ(container.verticalScrollPosition(), 10);
    EXPECT_FLOAT_EQ(container.viewPort()->parent()->y(), -10);
    // Halves go towards the higher value, so -2.5 becomes -2. Rounding away from zero would give
    // -3.
    container.setVerticalScrollPosition(-2.5);
    EXPECT_DOUBLE_EQ(container.verticalScrollPosition(), -2);

    container.setSnapScrollPositionsToPixels(false);
    container.setVerticalScrollPosition(10.4);
    EXPECT_DOUBLE_EQ(container.verticalScrollPosition(), 10.4);
}

TEST_F(ScrollContainerTest, ContentNarrowerThanTheWindowHasBothLimitsAtZero)
{
    S_UIScrollContainer container(nullptr, 500, 300, {});
    container.setHorizontalScrollPolicy(S_UIScrollContainer::SCROLL_POLICY_ON);
    // Content of 200 in a window of 500 would put the upper limit at 200 - 500 = -300, below the
    // lower one; it is held at 0 instead.
    addItem(container, 0, 200);
    container.updateLimits();
    EXPECT_DOUBLE_EQ(container.minHorizontalScrollPosition(), 0);
    EXPECT_DOUBLE_EQ(container.maxHorizontalScrollPosition(), 0);
}

TEST_F(ScrollContainerTest, VerticalListLimitsCountContentOffsetAndMargins)
{
    S_UIScrollContainer container(nullptr, 400, 600, {0, 80, 0, 15});
    container.setVerticalScrollPolicy(S_UIScrollContainer::SCROLL_POLICY_ON);
    addItem(container, 0, 400, 1000);
    // There is no updateLimits call after this line, so setting the offset has to refresh the
    // limits itself. The upper one is 1000 + 20.5 + 80 + 15 - 600 = 515.5 before rounding.
    container.setViewPortOffsetY(20.5);
    EXPECT_DOUBLE_EQ(container.maxVerticalScrollPosition(), 516) << "515.5 rounds upward";
    EXPECT_DOUBLE_EQ(container.maxHorizontalScrollPosition(), 0) << "policy off";
}

TEST_F(ScrollContainerTest, PagerCentresItsPagesAndJumpsToAPageWithoutCallbacks)
{
    const auto pager = makePager();
    // A page of 400 is centred in the window of 500, which shifts both limits by (500 - 400) / 2 =
    // 50. The upper limit is 790 of items + 10 extra + 20 of margins - 500 + 50 = 370.
    EXPECT_DOUBLE_EQ(pager->minHorizontalScrollPosition(), -50);
    EXPECT_DOUBLE_EQ(pager->maxHorizontalScrollPosition(), 370);
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), -50) << "page 0 stands at the lower limit";

    // A duration of 0 jumps within the call and skips even the glide-start callback. Page 1 stands
    // at 400 × 1 - 50 = 350.
    pager->throwToPage(1, -1, 0);

    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), 350);
    EXPECT_EQ(pager->horizontalPageIndex(), 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ScrollContainerTest, PageBeyondTheUpperLimitStopsThereAndKeepsItsIndex)
{
    const auto pager = makePager();
    // Page 3 would stand at 400 × 3 - 50 = 1150. Only the position is cut to the limit, so the
    // index may name a page that the content does not reach.
    pager->throwToPage(3, -1, 0);
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), 370);
    EXPECT_EQ(pager->horizontalPageIndex(), 3);

    pager->throwToPage(0.7, -1, 0);
    EXPECT_EQ(pager->horizontalPageIndex(), 0) << "the stored index drops its fraction";
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), 400 * 0.7 - 50);
}

TEST_F(ScrollContainerTest, ThrowToPageGlidesWithCallbacks)
{
    const auto pager = makePager();
    pager->throwToPage(1);
    EXPECT_THAT(calls, ElementsAre("hGlide"));
    // The two steps bracket the default duration: the glide is under way at 0.4 s and over by 0.6
    // s.
    advance(0.4);
    EXPECT_GT(pager->horizontalScrollPosition(), -50);
    EXPECT_LT(pager->horizontalScrollPosition(), 350);
    advance(0.2);
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), 350);
    EXPECT_THAT(calls, ElementsAre("hGlide", "hComplete"));
}

TEST_F(ScrollContainerTest, EmptiedPagerMovesToTheNearestPageOfTheOldPositionEvenBeyondItsLimit)
{
    const auto pager = makePager();
    pager->throwToPage(1, -1, 0);
    // With the items gone the upper limit drops to -50, yet the pager goes by its old position:
    // (350 + 50) / 400 gives page 1, which is at 350 again. Clamping to the new limit afterwards
    // would break this expectation.
    pager->clearViewportChildren();

    EXPECT_DOUBLE_EQ(pager->maxHorizontalScrollPosition(), -50);
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), 350);
    EXPECT_EQ(pager->horizontalPageIndex(), 1);
    EXPECT_TRUE(firstItem->isDisposed());
    EXPECT_EQ(pager->viewPort()->numChildren(), 0);
}

TEST_F(ScrollContainerTest, ThrowToTheCurrentPositionStartsAndCompletesInTheSameCall)
{
    const auto pager = makePager();
    // The pager already stands at -50, so there is no distance to cover and no frame is needed for
    // the completion.
    pager->throwTo(-50);
    EXPECT_THAT(calls, ElementsAre("hGlide", "hComplete"));
}

TEST_F(ScrollContainerTest, GlideEndingBeyondALimitSnapsBackInTheElasticDuration)
{
    const auto pager = makePager();
    // throwTo accepts a target beyond the upper limit of 370. The second hGlide recorded below
    // belongs to the snap back, which starts when this glide ends.
    pager->throwTo(450, std::nullopt, 0.2);
    advance(0.2, 0.2);
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), 450) << "the glide ends where it was sent";
    EXPECT_THAT(calls, ElementsAre("hGlide", "hGlide"));
    // The snap eases out: 0.1 s into its 0.24 s it has covered 80% of the way (386), and from
    // about 0.2 s on the rounded position already reads 370 while the snap still runs.
    advance(0.1, 0.1);
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), 386);
    advance(0.12, 0.12);
    EXPECT_THAT(calls, ElementsAre("hGlide", "hGlide")) << "0.22 s: the snap has not finished";
    advance(0.03, 0.03);
    EXPECT_DOUBLE_EQ(pager->horizontalScrollPosition(), 370);
    EXPECT_THAT(calls, ElementsAre("hGlide", "hGlide", "hComplete"));
}

TEST_F(ScrollContainerTest, CompletionWaitsWhileTheOtherAxisStillGlides)
{
    S_UIScrollContainer container(nullptr, 100, 100, {});
    container.setHorizontalScrollPolicy(S_UIScrollContainer::SCROLL_POLICY_ON);
    container.setVerticalScrollPolicy(S_UIScrollContainer::SCROLL_POLICY_ON);
    addItem(container, 0, 1000, 1000);
    container.updateLimits();
    listen(container);

    container.throwTo(100, 200, 0.5);
    // Gives the vertical axis a new target and leaves the horizontal glide alone, so the
    // horizontal one ends at 0.5 s while the vertical one runs until 1.0 s.
    container.throwTo(std::nullopt, 300, 1.0);
    advance(0.6);
    EXPECT_THAT(calls, ElementsAre("hGlide", "vGlide", "vGlide"));
    advance(0.5);
    // The horizontal end is never reported on its own: the axis that finishes last gives the only
    // completion.
    EXPECT_THAT(calls, ElementsAre("hGlide", "vGlide", "vGlide", "vComplete"));
    EXPECT_DOUBLE_EQ(container.horizontalScrollPosition(), 100);
    EXPECT_DOUBLE_EQ(container.verticalScrollPosition(), 300);
}

TEST_F(ScrollContainerTest, OffscreenContentIsHiddenUnlessWhollyInTheWindowAndShownAgain)
{
    const auto pager = makePager();
    pager->throwToPage(1, -1, 0);
    // At position 350 this item covers 160 to 260 of the window, the second one 60 to 450. The
    // first covers -340 to 50, so it is partly in view and still gets hidden.
    const auto ownHidden = addItem(*pager, 500, 100);
    ownHidden->setVisible(false);

    pager->hideOffscreenContent();
    EXPECT_FALSE(firstItem->visible());
    EXPECT_TRUE(secondItem->visible());

    pager->displayOffscreenContent();
    EXPECT_TRUE(firstItem->visible());
    EXPECT_TRUE(secondItem->visible());
    // Showing the content again does not remember who hid an item, so one hidden by its owner
    // becomes visible too.
    EXPECT_TRUE(ownHidden->visible());
}

TEST_F(ScrollContainerTest, NewViewPortTakesTheOldOnesPlaceAndItsLimits)
{
    const auto pager = makePager();
    const display::SpritePtr old = pager->viewPort();
    auto replacement = std::make_shared<display::Sprite>();
    replacement->addChild(std::make_shared<display::Quad>(1590, 10));

    pager->setViewPort(replacement);

    EXPECT_EQ(old->parent(), nullptr);
    // Replacing the viewPort only detaches the old one; disposing of it is left to whoever still
    // holds it.
    EXPECT_FALSE(old->isDisposed());
    EXPECT_FLOAT_EQ(replacement->x(), 10);
    EXPECT_DOUBLE_EQ(pager->maxHorizontalScrollPosition(), 1590 + 10 + 20 - 500 + 50);
}

TEST_F(ScrollContainerTest, DisposeReleasesContentAndStructure)
{
    const auto pager = makePager();
    stage->addChild(pager);
    // Leaves a glide running when dispose is called. If it went on, the advance below would add
    // hComplete to calls.
    pager->throwToPage(1);
    const display::SpritePtr viewPort = pager->viewPort();
    pager->dispose();
    advance(1.0);

    EXPECT_TRUE(firstItem->isDisposed());
    EXPECT_TRUE(viewPort->isDisposed());
    EXPECT_EQ(pager->numChildren(), 0);
    EXPECT_THAT(calls, ElementsAre("hGlide")) << "a disposed container glides no more";
}

} // namespace
