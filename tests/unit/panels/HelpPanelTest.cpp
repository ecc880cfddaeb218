// The help panel: its place and size under the menu header, the pager and its two pages built
// on opening and discarded on closing, the page dots, a throw to the second page remembered
// across openings, and the Help and Settings buttons, the hint icon and the back key opening
// and closing it with the darkening cover.

#include "PanelsFixture.h"

#include "Scenes/Transitions/SceneSlideTransition.h"
#include "UI/widgets/S_UIScrollContainer.h"

namespace {

using panelstest::PanelsFixture;

class HelpPanelTest : public PanelsFixture {
protected:
    void SetUp() override
    {
        PanelsFixture::SetUp();
        startUi();
    }

    // A finger drawn 400 leftwards across the pager, past the middle of the pages, then let go.
    void throwLeft()
    {
        auto& touches = stage->touchProcessor();
        touches.began(2, {560, 500});
        for (int i = 1; i <= 8; ++i) {
            touches.moved(2, {560.0f - 50.0f * static_cast<float>(i), 500});
            advance(0.033, 0.033);
        }
        touches.ended(2, {160, 500});
        advance(1.5);
    }

    // Which dots are lit, left to right.
    std::vector<bool> litDots() const
    {
        const display::TexturePtr light = uiPicture("paginationLight");
        std::vector<bool> lit;
        for (const auto& dot : panels->paginationDots())
            lit.push_back(dot->texture() == light);
        return lit;
    }
};

TEST_F(HelpPanelTest, ThePanelStandsUnderTheHeaderSizedToItsPictureWithThePagerInside)
{
    const display::SpritePtr& panel = panels->helpPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->visible());
    EXPECT_EQ(panel->parent(), ui.get());
    // The 597.4 x 700.7 picture and the 41 high pointer sized to 700.7 + 41 - 7 down.
    EXPECT_NEAR(panel->x(), 21, 0.01);
    EXPECT_NEAR(panel->y(), 124, 0.01);
    EXPECT_NEAR(panel->scaleX(), 1, 1e-4);
    EXPECT_NEAR(panel->scaleY(), 734.7 / 738.7, 1e-4);
    const display::DisplayObjectPtr pointer = panel->getChildAt(1);
    EXPECT_NEAR(pointer->x(), 162, 0.01);
    EXPECT_NEAR(pointer->y(), -38, 0.01);

    const S_UIScrollContainer& pager = *panels->helpScroller();
    EXPECT_EQ(pager.actualWidth(), 600);
    EXPECT_EQ(pager.actualHeight(), 616);
    EXPECT_EQ(pager.margins().left, 15);
    EXPECT_EQ(pager.margins().right, 15);
    EXPECT_EQ(pager.margins().top, 0);
    EXPECT_EQ(pager.horizontalScrollPolicy(), S_UIScrollContainer::SCROLL_POLICY_ON);
    EXPECT_TRUE(pager.snapToPages());
    EXPECT_EQ(pager.pageWidth(), 510);
    EXPECT_EQ(pager.viewPortOffsetX(), 20);
    EXPECT_EQ(pager.x(), 0);
    EXPECT_EQ(pager.y(), 40);
    // No pages while closed.
    EXPECT_TRUE(panels->helpPanelObjects().empty());
    EXPECT_EQ(pager.viewPort()->numChildren(), 0);
}

TEST_F(HelpPanelTest, OpeningBuildsTheTwoPagesAndTheDotsRow)
{
    newClicks();
    tapCentre(*ui->helpBtn());
    EXPECT_EQ(newClicks(), std::vector<double>{0.75});
    ASSERT_TRUE(panels->helpShown());
    EXPECT_TRUE(ui->panelsOpen());
    EXPECT_EQ(ui->darkenCount(), 1);
    EXPECT_TRUE(ui->opaqueBackground()->visible());

    const auto& pages = panels->helpPanelObjects();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(panels->helpScroller()->viewPort()->numChildren(), 2);
    const display::Sprite& first = *pages.at(0);
    const display::Sprite& second = *pages.at(1);
    EXPECT_EQ(first.x(), 0);
    EXPECT_EQ(second.x(), 510);
    // Page 0: the invisible 498 x 616 area, top at 0, the 260 high middle centred, bottom at 616.
    ASSERT_EQ(first.numChildren(), 4);
    EXPECT_EQ(first.getChildAt(0)->width(), 498);
    EXPECT_EQ(first.getChildAt(0)->height(), 616);
    EXPECT_EQ(first.getChildAt(0)->alpha(), 0);
    EXPECT_EQ(first.getChildAt(1)->y(), 0);
    EXPECT_EQ(first.getChildAt(2)->y(), 178);
    EXPECT_EQ(first.getChildAt(3)->y(), 486);
    // Page 1: the hint board 300 high centred, the 90 x 110 hand three quarters across it.
    ASSERT_EQ(second.numChildren(), 5);
    EXPECT_EQ(second.getChildAt(2)->y(), 158);
    EXPECT_EQ(second.getChildAt(3)->y(), 486);
    EXPECT_NEAR(second.getChildAt(4)->x(), 0 + 498 * 0.75 - 45, 0.01);
    EXPECT_NEAR(second.getChildAt(4)->y(), 158 + 300 - 40, 0.01);

    // Dots: 66 wide, at 0 and 43, under the pager in the middle of the panel; the first lit.
    EXPECT_EQ(panels->totalPaginationWidth(), 66u);
    EXPECT_EQ(panels->paginationXValues(), (std::vector<float>{0, 43}));
    const display::SpritePtr& row = panels->helpPaginationDots();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->parent(), panels->helpPanel().get());
    EXPECT_NEAR(row->x(), 597.4 / 2 - 33, 0.01);
    EXPECT_EQ(row->y(), 661);
    EXPECT_TRUE(row->isFlattened());
    ASSERT_EQ(panels->paginationDots().size(), 2u);
    EXPECT_EQ(panels->paginationDots()[1]->x(), 43);
    EXPECT_EQ(panels->paginationDots()[1]->y(), 11.5);
    EXPECT_FALSE(panels->paginationDots()[0]->touchable());
    EXPECT_EQ(litDots(), (std::vector<bool>{true, false}));
}

TEST_F(HelpPanelTest, AThrowToTheSecondPageIsRememberedWhenTheHelpIsOpenedAgain)
{
    tapCentre(*ui->helpBtn());
    throwLeft();
    EXPECT_EQ(panels->helpScroller()->horizontalPageIndex(), 1);
    EXPECT_EQ(litDots(), (std::vector<bool>{false, true}));

    tapCentre(*ui->helpBtn());
    EXPECT_FALSE(panels->helpShown());
    EXPECT_TRUE(panels->helpPanelObjects().empty());
    EXPECT_EQ(panels->helpScroller()->viewPort()->numChildren(), 0);
    EXPECT_EQ(ui->darkenCount(), 0);

    tapCentre(*ui->helpBtn());
    EXPECT_EQ(panels->helpScroller()->viewPort()->numChildren(), 2);
    EXPECT_EQ(panels->helpScroller()->horizontalPageIndex(), 1);
    EXPECT_EQ(panels->helpScroller()->horizontalScrollPosition(), 510 - 45); // page 1, the 45 page offset off
    EXPECT_EQ(litDots(), (std::vector<bool>{false, true}));
}

TEST_F(HelpPanelTest, SettingsClosesTheHelpAndOpensWithTheCoverStillUpOnce)
{
    tapCentre(*ui->helpBtn());
    tapCentre(*ui->settingsBtn());
    EXPECT_FALSE(panels->helpShown());
    EXPECT_TRUE(panels->helpPanelObjects().empty());
    EXPECT_TRUE(panels->settingsShown());
    EXPECT_EQ(ui->darkenCount(), 1);
    EXPECT_TRUE(ui->opaqueBackground()->visible());
    // And back: Help closes the settings first.
    tapCentre(*ui->helpBtn());
    EXPECT_FALSE(panels->settingsShown());
    EXPECT_TRUE(panels->helpShown());
    EXPECT_EQ(ui->darkenCount(), 1);
}

TEST_F(HelpPanelTest, TheHintIconAndTheBackKeyCloseTheHelpAndDiscardItsPages)
{
    for (const bool byBackKey : {false, true}) {
        tapCentre(*ui->helpBtn());
        ASSERT_TRUE(panels->helpShown());
        if (byBackKey)
            EXPECT_FALSE(ui->backButtonHandler());
        else
            tapCentre(*ui->hintsBtn());
        EXPECT_FALSE(panels->helpShown()) << byBackKey;
        EXPECT_TRUE(panels->helpPanelObjects().empty()) << byBackKey;
        EXPECT_EQ(ui->darkenCount(), 0) << byBackKey;
    }
}

TEST_F(HelpPanelTest, TheHeaderButtonsDoNothingWhileTheMenuPanelsMoveOrAScreenSlides)
{
    menu->panelMoving = true;
    newClicks();
    panels->helpClickHandler();
    panels->settingsClickHandler();
    EXPECT_FALSE(ui->panelsOpen());
    EXPECT_TRUE(newClicks().empty());
    menu->panelMoving = false;

    sceneManager->transitionToScene(std::make_shared<panelstest::StubMenu>(), true,
                                    std::make_shared<SceneSlideTransition>("x", 1.6));
    ASSERT_TRUE(sceneManager->isTransitioning());
    panels->helpClickHandler();
    panels->settingsClickHandler();
    EXPECT_FALSE(ui->panelsOpen());
    advance(2);
}

TEST_F(HelpPanelTest, ThePanelTakesTheTouchesThatWouldReachTheMenuUnderIt)
{
    tapCentre(*ui->helpBtn());
    const display::Point inside{320, 500};
    const display::DisplayObject* hit = stage->hitTest(inside);
    ASSERT_NE(hit, nullptr);
    bool inPanel = false;
    for (const display::DisplayObject* o = hit; o; o = o->parent())
        inPanel = inPanel || o == panels->helpPanel().get();
    EXPECT_TRUE(inPanel);
}

// The screens the game lays out for, from the squarest (4:5) to the tallest (9:16), each as
// the logical stage height it gives: the whole help panel, page dots included, shows on each,
// fitted by the settings panel's rule; where it fits as designed (853 units on) it keeps its size.
class HelpPanelFitTest : public PanelsFixture, public ::testing::WithParamInterface<int> {
protected:
    int stageHeight() const override { return GetParam(); }
};

TEST_P(HelpPanelFitTest, TheWholePanelWithItsDotsShowsOnTheStage)
{
    startUi();
    tapCentre(*ui->helpBtn());
    ASSERT_TRUE(panels->helpShown());
    const display::SpritePtr& panel = panels->helpPanel();
    const auto height = static_cast<float>(GetParam());
    const display::Rectangle whole = panel->getBounds(nullptr);
    EXPECT_LE(whole.y + whole.height, height - 5) << "its bottom edge is on the stage";
    EXPECT_GE(whole.x, 0);
    EXPECT_LE(whole.x + whole.width, 640);
    EXPECT_NEAR(whole.y, 86.2, 1.5) << "its pointer still reaches up to the header";
    ASSERT_EQ(panels->paginationDots().size(), 2u);
    for (const auto& dot : panels->paginationDots()) {
        const display::Rectangle bounds = dot->getBounds(nullptr);
        EXPECT_LE(bounds.y + bounds.height, height - 5) << "every page dot shows whole";
    }
    EXPECT_NEAR(panel->scaleX() / panel->scaleY(), 738.7 / 734.7, 1e-3) << "scaled alike both ways";
    if (GetParam() >= 853) {
        EXPECT_NEAR(panel->x(), 21, 0.01);
        EXPECT_NEAR(panel->scaleX(), 1, 1e-4);
    } else {
        EXPECT_LT(panel->scaleX(), 1);
        EXPECT_NEAR(panel->x() + whole.width / 2, 320, 1) << "centred across";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpPanelFitTest, ::testing::Values(800, 853, 960, 1136),
                         [](const auto& info) { return "Height" + std::to_string(info.param); });

} // namespace
