// The main menu's level pages: the states of the level buttons from the player record, the
// page-opening and open-window rules, the page layout with its lock and dots, and starting a
// level through the heads-up display's level-screen builder.

#include "MenuFixture.h"

using menutest::MenuFixture;

namespace {

using Sounds = std::map<std::string, double>;

// Marks the first play as done before each test, since the first-play flow opens far fewer levels.
// A test of that flow has to erase the flag again before it opens the menu.
class LevelPagesTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        pastTutorial();
    }
    /// The menu on the sets list, then the pages of `set`.
    void openPages(const std::string& set)
    {
        openMenu();
        chooseSet(set);
    }
};

// A page offers eight places for levels not yet completed, and started levels use them up first.
// With two completed and three started, 8 - 3 = 5 unseen levels open, which gives CC SSS UUUUU and
// six locked. A completed level takes no place: with index 12 completed there are still eight U
// before it. Each page counts for itself, so a started level on page two leaves the eight of page
// one alone.
TEST_F(LevelPagesTest, LevelStatesFollowTheRecordAndTheOpenWindowOfEachPage)
{
    struct Case {
        const char* name;
        std::vector<int> completed;
        std::vector<int> started;
        // Levels 1 to 48: C completed, S started, U open and never played, L locked.
        std::string states;
    };
    const std::string locked16(16, 'L');
    const std::vector<int> firstSixteen{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Case cases[] = {
        {"nothing played", {}, {}, "UUUUUUUULLLLLLLL" + locked16 + locked16},
        {"two completed, three started", {0, 1}, {2, 3, 4}, "CCSSSUUUUULLLLLL" + locked16 + locked16},
        {"sixteen completed open page two", firstSixteen, {}, std::string(16, 'C') + "UUUUUUUULLLLLLLL" + locked16},
        // Started levels use places but never below none; they stay open even on a closed page.
        {"ten started", {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, "SSSSSSSSSSLLLLLL" + locked16 + locked16},
        {"started on a closed page",
         {},
         {20},
         "UUUUUUUULLLLLLLL" + std::string("LLLLS") + std::string(11, 'L') + locked16},
        {"completed past the window", {12}, {}, "UUUUUUUULLLLCLLL" + locked16 + locked16},
    };
    for (const Case& c : cases) {
        // All cases share one record, so both tables are emptied first; otherwise the levels of
        // the case before would still count.
        record()[PlayerRecord::LEVEL_COMPLETED] = nlohmann::json::object();
        record()[PlayerRecord::LEVEL_PROGRESS] = nlohmann::json::object();
        for (int i : c.completed)
            complete("2", i);
        for (int i : c.started)
            start("2", i);
        // Another set's records change nothing here.
        complete("3", 0);
        start("3", 1);
        // The menu is opened anew after the record is filled, so the buttons read below belong to
        // this case.
        openPages("2");
        EXPECT_EQ(states(), c.states) << c.name;
    }
}

// Two completed levels and one started one tell the two counts apart: the locks read "2/16" and
// "2/32", so the started level does not count towards opening a page.
TEST_F(LevelPagesTest, OpenPagesNumberTheirLevelsAndClosedPagesShowTheLock)
{
    complete("2", 0);
    complete("2", 1);
    start("2", 2);
    openPages("2");
    ASSERT_EQ(menu->levelPageObjects().size(), 3u);
    EXPECT_EQ(menu->levelPageCount(), 3u);
    const auto& buttons = menu->levelListings();
    for (int i = 0; i < 16; ++i) {
        display::TextField* text = number(*buttons[static_cast<std::size_t>(i)]);
        ASSERT_NE(text, nullptr) << i;
        EXPECT_EQ(text->text(), std::to_string(i + 1));
        EXPECT_EQ(text->color(), i < 2 ? 0x000000u : 0xFFFFFFu) << "black on completed levels, else white: " << i;
        EXPECT_TRUE(text->autoScale());
    }
    // Closed pages still have their 16 buttons each, which keeps the index into levelListings()
    // equal to the level index, but those buttons carry no number.
    for (int i = 16; i < 48; ++i)
        EXPECT_EQ(number(*buttons[static_cast<std::size_t>(i)]), nullptr) << i;

    EXPECT_EQ(menu->levelPageObjects().at(0)->lockImage(), nullptr);
    // Stops the test on a missing lock, because the next line dereferences it.
    ASSERT_NE(menu->levelPageObjects().at(1)->lockText(), nullptr);
    EXPECT_EQ(menu->levelPageObjects().at(1)->lockText()->text(), "2/16");
    EXPECT_EQ(menu->levelPageObjects().at(2)->lockText()->text(), "2/32");
    // The lock stands above everything else of its page.
    const LevelPageListing& page = *menu->levelPageObjects().at(2);
    EXPECT_EQ(page.getChildIndex(page.lockText().get()), page.numChildren() - 1);
    EXPECT_FLOAT_EQ(page.lockImage()->y(), 190);
    // The lock is placed from the background's width of 522, not the page's 550: 261 - 110 = 151.
    EXPECT_FLOAT_EQ(page.lockImage()->x(), 522 * 0.5f - 110);
    EXPECT_FLOAT_EQ(page.lockText()->y(), 190 + 270 - 75);
}

// Five completed levels are too few to open page two, so the page measured here is a closed one.
// The count also gives the small copy of the set's row something other than zero to show.
TEST_F(LevelPagesTest, PagesLayOutTheirBackgroundArrowSetCopyGridAndDots)
{
    for (int i = 0; i < 5; ++i)
        complete("3", i);
    openPages("3");
    const LevelPageListing& page = *menu->levelPageObjects().at(1);
    // The background is bgSets at 0.9: 522 × 693 inside a page 550 wide.
    EXPECT_FLOAT_EQ(page.x(), 550);
    EXPECT_FLOAT_EQ(page.width(), 550);
    // The background is centred in the page: (550 - 522) / 2 = 14. This offset is part of the x of
    // the arrow, the row copy and the buttons below.
    EXPECT_FLOAT_EQ(page.internalXOffset(), 14);
    EXPECT_FLOAT_EQ(page.internalYOffset(), 0);
    EXPECT_FLOAT_EQ(page.background()->x(), 14);
    EXPECT_FLOAT_EQ(page.backArrow()->x(), 29);
    EXPECT_FLOAT_EQ(page.backArrow()->y(), 16);
    EXPECT_TRUE(page.isFlattened());

    // The set's row in small, with the row's own count.
    const SetListing* copy = nullptr;
    for (const display::DisplayObjectPtr& child : page.children())
        if (auto* row = dynamic_cast<SetListing*>(child.get()))
            copy = row;
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->scaleX(), 0.76f);
    EXPECT_FLOAT_EQ(copy->x(), 14 + 93);
    EXPECT_FLOAT_EQ(copy->y(), 10);
    EXPECT_FALSE(copy->touchable());
    EXPECT_EQ(copy->progressText()->text(), "5/48");

    // Level 22 (index 21): column 1, row 1 of the second page.
    const LevelListing& button = *menu->levelListings()[21];
    // Index 21 is the sixth button of its page, 21 - 16 = 5, and with four buttons to a row that
    // is column 1, row 1. The expected place is therefore x = 14 + 8 + 127 = 149 and y = 163 + 120
    // = 283.
    EXPECT_EQ(button.levelIndex(), 21);
    EXPECT_EQ(button.parent(), &page);
    EXPECT_FLOAT_EQ(button.x(), 14 + 8 + 1 * (123 + 4));
    EXPECT_FLOAT_EQ(button.y(), 163 + 1 * (116 + 4));

    // The page shown stands centred on the stage; the dots 656 below the pager's top, centred.
    EXPECT_FLOAT_EQ(menu->levelPageObjects().at(0)->getBounds(stage.get()).x, 45);
    // The last dot starts at 86 and the row is 109 wide, which leaves 23 for a dot. Half the row,
    // 54.5, is what the dots' x is moved left of the stage centre.
    EXPECT_EQ(menu->totalPaginationWidth(), 109u);
    EXPECT_EQ(menu->paginationXValues(), (std::vector<double>{0, 43, 86}));
    const display::Sprite& dots = *menu->levelPaginationDots();
    EXPECT_FLOAT_EQ(dots.x(), 320 - 54.5f);
    EXPECT_FLOAT_EQ(dots.y(), 656);
    // The dots must be the panel's last child, or the pager's pages would be drawn over them.
    EXPECT_EQ(menu->levelsPanel()->getChildIndex(&dots), menu->levelsPanel()->numChildren() - 1);
}

TEST_F(LevelPagesTest, TappingAnOpenLevelStartsItThroughTheLevelScreenBuilder)
{
    complete("2", 0);
    openPages("2");
    tapCentre(*menu->levelListings()[2]);
    ASSERT_EQ(gameScenesBuilt.size(), 1u);
    // The builder gets the set's id and the level index counted from zero, so the third button
    // gives 2.
    EXPECT_EQ(gameScenesBuilt[0], (std::pair<std::string, unsigned>{"2", 2}));
    EXPECT_EQ(builtSetRecord, Config::setData("2"));
    // The slide sound of opening the pages was already taken by chooseSet(), so the map holds what
    // the tap on the level played and nothing else.
    EXPECT_EQ(takeSounds(), (Sounds{{"menu_sound", 0.75}}));
    EXPECT_TRUE(sceneManager->isTransitioning());
    EXPECT_DOUBLE_EQ(ui->offsetDuration(), 0.7) << "the headers slide out in 0.8 s less the pause";
    // A second tap during the slide starts nothing more.
    tapCentre(*menu->levelListings()[3]);
    EXPECT_EQ(gameScenesBuilt.size(), 1u);
    // Two seconds outlast the slide, after which the built level must be the current scene.
    advance(2);
    EXPECT_EQ(sceneManager->currentScene(), lastLevel);
    EXPECT_FALSE(record().contains("onboard_select_lv1")) << "only the first level of set 1 logs it";
}

TEST_F(LevelPagesTest, LockedLevelsAndTapsThatEndADragStartNothing)
{
    openPages("2");
    // On an empty record the open places are indices 0 to 7, so index 12 is locked.
    tapCentre(*menu->levelListings()[12]);
    EXPECT_TRUE(gameScenesBuilt.empty());
    EXPECT_TRUE(takeSounds().empty());

    // A drag across the pager that ends where it began, on an open level.
    const display::Rectangle bounds = menu->levelListings()[1]->getBounds(stage.get());
    float x = bounds.x + bounds.width / 2;
    const float y = bounds.y + bounds.height / 2;
    // The finger goes 5 × 15 = 75 to the left and the same way back, so it is lifted on the button
    // it went down on. The position at the end cannot tell this from a tap; the movement in
    // between has to. The clock is stepped with each move so that the scroller sees a drag over
    // time.
    stage->touchProcessor().began(1, {x, y});
    for (int i = 0; i < 5; ++i) {
        x -= 15;
        stage->touchProcessor().moved(1, {x, y});
        advance(0.033, 0.033);
    }
    for (int i = 0; i < 5; ++i) {
        x += 15;
        stage->touchProcessor().moved(1, {x, y});
        advance(0.033, 0.033);
    }
    stage->touchProcessor().ended(1, {x, y});
    EXPECT_TRUE(gameScenesBuilt.empty());
    advance(1);
    EXPECT_EQ(menu->levelScroller()->horizontalPageIndex(), 0);
    // The same button starts its level once the pager has settled, which shows that the drag was
    // the reason for the refusal and not a locked level.
    tapCentre(*menu->levelListings()[1]);
    EXPECT_EQ(gameScenesBuilt.size(), 1u);
}

TEST_F(LevelPagesTest, TheFirstLevelOfTheFirstPlayLogsItsEventAndStarts)
{
    // Undoes the flag set in SetUp(); it must go before the menu is built for the menu to take the
    // first-play flow.
    record().erase("onboard_tutorial_spawn");
    openPages("1");
    // In ordinary play index 1 would be among the eight open levels.
    tapCentre(*menu->levelListings()[1]);
    EXPECT_TRUE(gameScenesBuilt.empty()) << "locked in the first-play flow";
    tapCentre(*menu->levelListings()[0]);
    EXPECT_EQ(record()["onboard_select_lv1"], true);
    ASSERT_EQ(gameScenesBuilt.size(), 1u);
    EXPECT_EQ(gameScenesBuilt[0], (std::pair<std::string, unsigned>{"1", 0}));
}

TEST_F(LevelPagesTest, ASwipeFromAnywhereOnAPageTurnsItAndTheDotsFollow)
{
    const display::TexturePtr light = DialogArt::picture("paginationLight", "UI_Layer");
    // Finds the lit dot by comparing texture pointers, which relies on DialogArt::picture giving
    // the same texture object for the same name. The answer -1 matches no page index, so a row
    // without a lit dot fails the check.
    const auto litDot = [&] {
        const display::Sprite& dots = *menu->levelPaginationDots();
        for (int i = 0; i < dots.numChildren(); ++i)
            if (static_cast<display::Image&>(*dots.getChildAt(i)).texture() == light)
                return i;
        return -1;
    };
    // Moves the finger by dx in ten equal steps, a negative dx leading to later pages, then waits
    // a second for the page to settle. The height 171 + 163 + 58 = 392 is the pager's top, the
    // grid's top and half a button of 116.
    const auto swipe = [&](float fromX, float dx) {
        const float y = 171 + 163 + 58; // the first row of buttons
        float x = fromX;
        stage->touchProcessor().began(1, {x, y});
        for (int i = 0; i < 10; ++i) {
            x += dx / 10;
            stage->touchProcessor().moved(1, {x, y});
            advance(0.033, 0.033);
        }
        stage->touchProcessor().ended(1, {x, y});
        advance(1);
    };
    openPages("4");
    // The cases run on one menu and each starts on the page where the one before ended: from 0 to
    // 1, 2, 1, 0 and then 2, so their order matters. The first x is 446, the middle of the gap
    // between a button ending at 444 and the next starting at 448. The second, 590, lies past the
    // background's edge at 581 but still inside the page.
    struct Case {
        const char* from;
        float x;
        float dx;
        int page;
    };
    // The page shown stands at 45..595; its background at 59..581.
    for (const Case& c : {Case{"the gap between two buttons", 45 + 14 + 8 + 3 * 127 - 2, -400, 1},
                          Case{"the page's margin beside its background", 590, -400, 2},
                          Case{"a level button", 45 + 14 + 8 + 61, 400, 1},
                          Case{"far past the first page, snapping back", 100, 1500, 0},
                          Case{"far past the last page, snapping back", 590, -1500, 2}}) {
        swipe(c.x, c.dx);
        EXPECT_EQ(menu->levelScroller()->horizontalPageIndex(), c.page) << c.from;
        EXPECT_EQ(litDot(), c.page) << c.from;
    }
    EXPECT_TRUE(gameScenesBuilt.empty()) << "a swipe starts no level";
}

} // namespace
