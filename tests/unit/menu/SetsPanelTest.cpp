// The main menu's scene and sets panel: layout on two screen heights, the rows with their
// progress, the bounce-in after Play, the moves to the level pages and back, the tap rules, the
// first-play flow, the more-games row and the back key.

#include "MenuFixture.h"

#include "Utils/LocalStorage.h"

#include <fstream>

using menutest::MenuFixture;

namespace {

using Sounds = std::map<std::string, double>;

// Unlike the fixture for the level pages, this one leaves the record as a new player's. A test of
// ordinary play must call pastTutorial() before it opens the menu, because the menu would
// otherwise take the first-play flow.
class SetsPanelTest : public MenuFixture {};

TEST_F(SetsPanelTest, LayoutOnTheDesignStagePlacesThePanelsRowsAndTitle)
{
    pastTutorial();
    openMenu();
    // bgSets is 580 × 770; the header 98 high leaves 862, so nothing is scaled.
    EXPECT_DOUBLE_EQ(menu->setsScale(), 1);
    // The pager is 716 high and 862 / 716 is above 1, yet the expected scale is 1: room to spare
    // does not enlarge it.
    EXPECT_DOUBLE_EQ(menu->levelScrollerScale(), 1);
    // The centre of the room is 98 + 431 = 529, so the sets panel stands at x = 320 - 290 = 30 and
    // y = 529 - 385 = 144. The places off the screen are one screen away: 30 - 640 = -610 to the
    // left and 144 + 960 = 1104 below.
    const MenuScene::Layout& l = menu->layout();
    EXPECT_EQ(l.rightSetOnscreenX, 30);
    EXPECT_EQ(l.rightSetOnscreenY, 144);
    EXPECT_EQ(l.leftSetOffscreenX, -610);
    EXPECT_EQ(l.leftSetOffscreenY, 144);
    EXPECT_EQ(l.setsOffscreenVertX, 30);
    EXPECT_EQ(l.setsOffscreenVertY, 1104);
    EXPECT_EQ(l.rightLevelsOnscreenX, 0);
    EXPECT_EQ(l.rightLevelsOnscreenY, 171); // 98 + 431 - 358
    EXPECT_EQ(l.rightLevelsOffscreenX, 640);
    EXPECT_EQ(l.rightLevelsOffscreenY, 171);

    EXPECT_FLOAT_EQ(menu->setsPanel()->x(), 30);
    EXPECT_FLOAT_EQ(menu->setsPanel()->y(), 144);
    EXPECT_TRUE(menu->setsPanel()->visible());
    // While the sets list shows, the pager waits hidden just past the right edge, from where it
    // slides in.
    EXPECT_FLOAT_EQ(menu->levelsPanel()->x(), 640);
    EXPECT_FALSE(menu->levelsPanel()->visible());
    // The pager must have the higher child index, which draws it above the sets panel while both
    // are visible during a slide.
    EXPECT_LT(menu->getChildIndex(menu->setsPanel().get()), menu->getChildIndex(menu->levelsPanel().get()));

    const auto& title = *menu->setsTitle();
    EXPECT_EQ(title.text(), "SETS");
    EXPECT_FLOAT_EQ(title.x(), 30);
    EXPECT_FLOAT_EQ(title.y(), 15);
    EXPECT_EQ(title.color(), 0xFFFFFFu);
    EXPECT_FALSE(title.touchable());

    // Five rows in set order, 148 apart, then the more-games row.
    ASSERT_EQ(menu->setListingObjects().size(), 5u);
    float y = 0;
    for (const auto& [id, row] : menu->setListingObjects()) {
        EXPECT_FLOAT_EQ(row->y(), y) << id;
        EXPECT_TRUE(row->isFlattened()) << id;
        y += 148;
    }
    // The row follows the five sets: 5 × 148 = 740.
    EXPECT_FLOAT_EQ(menu->moreGamesRow()->y(), 740);
    EXPECT_GT(menu->setScroller()->maxVerticalScrollPosition(), 0) << "the list scrolls to reach the last rows";

    const SetListing& row = *menu->setListingObjects().at("3");
    EXPECT_EQ(row.titleText()->text(), Config::setData("3")->title);
    EXPECT_EQ(row.descriptionText()->text(), Config::setData("3")->description);
    EXPECT_FLOAT_EQ(row.titleText()->x(), 12 + 108 + 8);
    EXPECT_FLOAT_EQ(row.titleText()->y(), 27);
    EXPECT_FLOAT_EQ(row.descriptionText()->y(), 77);
    // The places on the right of a row are measured from its width of 536: the progress text at
    // 536 - 192 - 10 = 334, and the stars at 453, 392.1 and 331.2 from the last to the first.
    EXPECT_FLOAT_EQ(row.progressText()->x(), 536 - 192 - 10);
    EXPECT_FLOAT_EQ(row.progressText()->y(), 143 - 70 - 4);
    // The stars stand at y 8, the third 25 from the right edge, the others 1.05 widths apart.
    EXPECT_FLOAT_EQ(row.stars()[2]->x(), 536 - 58 - 25);
    EXPECT_FLOAT_EQ(row.stars()[1]->x(), 536 - 58 - 25 - 1.05f * 58);
    EXPECT_FLOAT_EQ(row.stars()[0]->x(), 536 - 58 - 25 - 2.1f * 58);
    EXPECT_FLOAT_EQ(row.stars()[0]->y(), 8);
}

TEST_F(SetsPanelTest, MiniBoardDrawsTheSetPatternOverTheIcon)
{
    pastTutorial();
    openMenu();
    for (const auto& [id, row] : menu->setListingObjects()) {
        const SetRecord& set = *Config::setData(id);
        std::size_t cells = 0;
        for (const std::string& line : set.pattern)
            cells += static_cast<std::size_t>(std::count(line.begin(), line.end(), 'x'));
        // The board is the row's last child: one square per "x", cells of 14 or 11 with gaps of 4.
        const auto* board = dynamic_cast<display::Sprite*>(row->children().back().get());
        // A cast that fails means the board is no longer the row's last child; the test stops here
        // before it dereferences the pointer.
        ASSERT_NE(board, nullptr) << id;
        EXPECT_EQ(static_cast<std::size_t>(board->numChildren()), cells) << id;
        EXPECT_TRUE(board->isFlattened());
        EXPECT_FALSE(board->touchable());
        // Five or more rows or columns switch to the smaller cell so that the board fits the icon
        // of 108. Five columns make 5 × 15 - 4 = 71, and four of the larger cell make 4 × 18 - 4 =
        // 68. The pattern needs at least one row, as front() is undefined on an empty one.
        const float cell = set.pattern.size() >= 5 || set.pattern.front().size() >= 5 ? 11 : 14;
        const auto& first = *board->getChildAt(0);
        EXPECT_FLOAT_EQ(first.width(), cell) << id;
        const float boardWidth = static_cast<float>(set.pattern.front().size()) * (cell + 4) - 4;
        // The board is centred on the icon, so five columns start at (108 - 71) / 2 = 18.5. The
        // check takes the first square to stand in the pattern's first column; a pattern with a
        // gap there would need that gap added to the expected x.
        EXPECT_FLOAT_EQ(first.x(), (108 - boardWidth) / 2) << id;
    }
}

// Overriding stageHeight() is enough, because the fixture passes its result to the game in
// installServices().
class ShortScreenSetsTest : public MenuFixture {
public:
    int stageHeight() const override { return 800; }
};

TEST_F(ShortScreenSetsTest, ShortScreenScalesTheSetsAndThePagerToTheRoom)
{
    pastTutorial();
    openMenu();
    // Room 702: the sets panel shrinks to 702 × (1 - 17/191) / 770; the pager to 702 / 716 and
    // stands 716 × s × s high on the screen.
    const double room = 702;
    // With the room of 702 this comes to about 0.831 for the sets panel, and the pager's scale
    // below to about 0.980.
    const double s1 = (room - room * MenuScene::SET_HEIGHT_SPACING_PERCENT) / 770;
    const double s = room / 716;
    EXPECT_NEAR(menu->setsScale(), s1, 1e-9);
    EXPECT_NEAR(menu->levelScrollerScale(), s, 1e-9);
    EXPECT_FLOAT_EQ(menu->setsPanel()->scaleX(), static_cast<float>(s1));
    EXPECT_FLOAT_EQ(menu->levelsPanel()->scaleX(), static_cast<float>(s));
    // The width is divided by the scale, since the panel around the scroller is then drawn at that
    // scale: about 652.8 × 0.980 covers the 640 of the screen again.
    EXPECT_NEAR(menu->levelScroller()->actualWidth(), 640 / s, 1e-3);
    EXPECT_NEAR(menu->levelScroller()->actualHeight(), 716 * s, 1e-3);
    const MenuScene::Layout& l = menu->layout();
    // The casts cut off the fraction as the layout's whole numbers do, which gives 79, 129 and 104
    // for these three places. Rounding instead would expect 105 for the last one, 104.86 before
    // the cut.
    EXPECT_EQ(l.rightSetOnscreenX, static_cast<int>(320 - 580 * s1 * 0.5));
    EXPECT_EQ(l.rightSetOnscreenY, static_cast<int>(98 + room * 0.5 - 770 * s1 * 0.5));
    EXPECT_EQ(l.rightLevelsOnscreenY, static_cast<int>(98 + room * 0.5 - 716 * s * s * 0.5));
}

TEST_F(SetsPanelTest, RowProgressCountsTheSetsCompletedLevelsAndFillsStarsAtAThirdTwoThirdsAndAll)
{
    // The cases stand on both sides of each limit: 15 and 16, 31 and 32, 47 and 48, so a limit
    // that is off by one shows up. Stars fill from index 0 upwards.
    struct Case {
        unsigned completed;
        const char* text;
        std::array<bool, 3> stars;
    };
    const Case cases[] = {
        {0, "0/48", {false, false, false}},  {15, "15/48", {false, false, false}}, {16, "16/48", {true, false, false}},
        {31, "31/48", {true, false, false}}, {32, "32/48", {true, true, false}},   {47, "47/48", {true, true, false}},
        {48, "48/48", {true, true, true}},
    };
    pastTutorial();
    for (const Case& c : cases) {
        // Starts each count from nothing; the odd keys added below would otherwise stay in the
        // table as well.
        record()[PlayerRecord::LEVEL_COMPLETED] = nlohmann::json::object();
        for (unsigned i = 0; i < c.completed; ++i)
            complete("4", static_cast<int>(i));
        // Keys of other sets and keys that are not "<set>_<index>" count for no row of set 4.
        record()[PlayerRecord::LEVEL_COMPLETED]["4_1_2"] = 1;
        // This key starts with the digit 4 but belongs to set 44, so comparing the first character
        // alone would count it. The key before it does start with "4_" and has to be refused for
        // its extra part.
        record()[PlayerRecord::LEVEL_COMPLETED]["44_0"] = 1;
        record()[PlayerRecord::LEVEL_COMPLETED]["1_0"] = 1;
        // The menu is opened once the record is complete, so that the new rows show this case's
        // count.
        openMenu();
        const SetListing& row = *menu->setListingObjects().at("4");
        EXPECT_EQ(row.progressText()->text(), c.text);
        EXPECT_EQ(row.getProgress(), c.completed);
        EXPECT_EQ(row.starsFilled(), c.stars) << c.text;
        const display::TexturePtr filled = DialogArt::picture("starComplete", "Game_Layer");
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(row.stars()[i]->texture() == filled, c.stars[i]) << c.text << " star " << i;
    }
}

TEST_F(SetsPanelTest, EveryLoadStoresEmptyLevelTablesAndWritesTheStorageFile)
{
    // Reads the file afresh on every call. With exceptions turned off, a missing or broken file
    // gives a discarded value instead of throwing in the parser.
    const auto stored = [] {
        std::ifstream file(LocalStorage::filePath());
        return nlohmann::json::parse(file, nullptr, false);
    };
    pastTutorial();
    record().erase(PlayerRecord::LEVEL_COMPLETED);
    record().erase(PlayerRecord::LEVEL_PROGRESS);
    // Makes the stored user data differ from the record in memory. Whatever the file holds of the
    // record after the load must then have been put there by the menu.
    LocalStorage::setItem("userData", nlohmann::json::object());
    openMenu();
    EXPECT_TRUE(record()[PlayerRecord::LEVEL_COMPLETED].is_object());
    EXPECT_TRUE(record()[PlayerRecord::LEVEL_PROGRESS].is_object());
    // What the storage file now holds is the record with its tables.
    const nlohmann::json first = stored()["userData"];
    ASSERT_TRUE(first.is_object());
    EXPECT_TRUE(first[PlayerRecord::LEVEL_COMPLETED].is_object());
    // The flag was never part of the emptied entry, so finding it shows that the whole record was
    // stored and not just the two tables.
    EXPECT_TRUE(first.contains("onboard_tutorial_spawn"));

    // A load with nothing to put in writes the file too: an option switched in memory alone
    // reaches the disk with it.
    LocalStorage::setItem(PlayerRecord::MUSIC_OPTION, false);
    openMenu();
    EXPECT_EQ(stored()[PlayerRecord::MUSIC_OPTION], false);
    // With the file gone and the record unchanged, the next load has to create the file again; a
    // write made only on a change would leave it missing.
    std::filesystem::remove(LocalStorage::filePath());
    openMenu();
    EXPECT_EQ(stored()["userData"], record()) << "also when nothing changed";
}

TEST_F(SetsPanelTest, AfterPlayThePanelWaitsHiddenThenBouncesInUnderTheSlidingHeader)
{
    pastTutorial();
    // The menu is loaded by hand here because openMenu() runs the clock for 1.8 s, past everything
    // this test looks at.
    menu = std::make_shared<MenuScene>();
    sceneManager->loadNewScene(menu);
    EXPECT_FALSE(menu->setsPanel()->visible());
    EXPECT_FALSE(menu->levelsPanel()->visible());
    // 0.15 s is still inside the 0.2 s for which the panel stays hidden; the next step brings the
    // clock to 0.25 s, just into the bounce.
    advance(0.15);
    EXPECT_EQ(ui->style(), GameUI::MODE_NULL);
    EXPECT_FALSE(menu->isPanelMoving());
    advance(0.1);
    EXPECT_EQ(ui->style(), GameUI::MENU_MODE) << "the menu header slides in";
    EXPECT_TRUE(menu->setsPanel()->visible());
    EXPECT_TRUE(menu->isPanelMoving());
    // The panel starts at y 1104 and rests at 144, so early in the bounce it must still be far
    // below its place.
    EXPECT_GT(menu->setsPanel()->y(), 144 + 300) << "it comes up from below";

    // A tap on a row during the bounce selects nothing.
    advance(0.7);
    tapCentre(*menu->setListingObjects().at("2"));
    EXPECT_FALSE(menu->selectedSetID());
    EXPECT_TRUE(takeSounds().empty());

    // The clock stood at 0.95 s for the tap and now reaches 1.75 s, past the end of the bounce at
    // 0.2 + 1.5 = 1.7 s.
    advance(0.8);
    EXPECT_FALSE(menu->isPanelMoving());
    EXPECT_FLOAT_EQ(menu->setsPanel()->x(), 30);
    EXPECT_FLOAT_EQ(menu->setsPanel()->y(), 144);
}

TEST_F(SetsPanelTest, ChoosingASetSlidesToItsPagesAndTheBackArrowSlidesBack)
{
    pastTutorial();
    openMenu();
    // tapCentre() and not tapAndSettle(), because the checks that follow look at the panels in the
    // middle of their move.
    tapCentre(*menu->setListingObjects().at("2"));
    EXPECT_EQ(takeSounds(), (Sounds{{"slide_right", 0.25}}));
    EXPECT_EQ(menu->selectedSetID(), "2");
    EXPECT_TRUE(menu->isPanelMoving());
    EXPECT_TRUE(menu->setsPanel()->visible());
    EXPECT_TRUE(menu->levelsPanel()->visible());
    // The back key during the move is used up without moving anything.
    EXPECT_EQ(menu->backButtonHandler(), Scene::BACK_ACTION_INTERNAL);
    EXPECT_TRUE(takeSounds().empty());
    advance(0.8);
    EXPECT_FALSE(menu->isPanelMoving());
    EXPECT_FALSE(menu->setsPanel()->visible());
    EXPECT_FLOAT_EQ(menu->setsPanel()->x(), -610);
    EXPECT_FLOAT_EQ(menu->levelsPanel()->x(), 0);
    EXPECT_FLOAT_EQ(menu->levelsPanel()->y(), 171);

    // The back arrow belongs to a page, not to the menu, so the one on the page shown has to be
    // tapped.
    tapAndSettle(*menu->levelPageObjects().at(0)->backArrow());
    EXPECT_EQ(takeSounds(), (Sounds{{"slide_left", 0.25}}));
    EXPECT_TRUE(menu->setsPanel()->visible());
    EXPECT_FALSE(menu->levelsPanel()->visible());
    EXPECT_FLOAT_EQ(menu->setsPanel()->x(), 30);
    EXPECT_FLOAT_EQ(menu->levelsPanel()->x(), 640);
}

TEST_F(SetsPanelTest, TheSameSetKeepsItsPageAndAnotherSetStartsOnItsFirstPage)
{
    pastTutorial();
    openMenu();
    chooseSet("2");
    // Kept to compare addresses: pages that were built again would be other objects.
    const LevelPageListing* firstBuild = menu->levelPageObjects().at(0).get();
    // Leaves the pager on its second page before going back. A fresh build would show the first,
    // so finding index 1 later proves that the position was kept.
    menu->levelScroller()->throwToPage(1, -1, 0);
    tapAndSettle(*menu->levelPageObjects().at(1)->backArrow());

    chooseSet("2");
    EXPECT_EQ(menu->levelPageObjects().at(0).get(), firstBuild) << "the pages are not rebuilt";
    EXPECT_EQ(menu->levelScroller()->horizontalPageIndex(), 1);

    tapAndSettle(*menu->levelPageObjects().at(1)->backArrow());
    chooseSet("3");
    EXPECT_EQ(menu->selectedSetID(), "3");
    EXPECT_EQ(menu->levelScroller()->horizontalPageIndex(), 0);
    // 48 and not 96: the buttons of the new set replace those of the old one.
    EXPECT_EQ(menu->levelListings().size(), 48u);
}

TEST_F(SetsPanelTest, TapsAreRefusedWhileTheListDragsOrAPanelIsOpen)
{
    pastTutorial();
    openMenu();
    const display::Rectangle bounds = menu->setListingObjects().at("2")->getBounds(stage.get());
    const float x = bounds.x + bounds.width / 2;
    float y = bounds.y + bounds.height / 2;
    // A drag that starts and ends on the row scrolls the list and selects nothing.
    stage->touchProcessor().began(1, {x, y});
    // Six steps of 12 carry the finger 72 up, and the second loop brings it back to where it
    // began, so the touch ends on the row it started on.
    for (int i = 0; i < 6; ++i) {
        y -= 12;
        stage->touchProcessor().moved(1, {x, y});
        advance(0.033, 0.033);
    }
    for (int i = 0; i < 6; ++i) {
        y += 12;
        stage->touchProcessor().moved(1, {x, y});
        advance(0.033, 0.033);
    }
    stage->touchProcessor().ended(1, {x, y});
    EXPECT_FALSE(menu->selectedSetID());
    // Lets the list come to rest, so that the refusal tested next is due to the open panel and not
    // to scrolling.
    advance(1);

    panels->openHelp();
    tapCentre(*menu->setListingObjects().at("2"));
    EXPECT_FALSE(menu->selectedSetID());
    EXPECT_TRUE(takeSounds().empty());
    panels->closeHelp();
    // The same tap works as soon as the panel is closed, which shows that the row itself could be
    // tapped all along.
    tapCentre(*menu->setListingObjects().at("2"));
    EXPECT_EQ(menu->selectedSetID(), "2");
}

TEST_F(SetsPanelTest, FirstPlayHighlightsSetOneAndGreysTheOthersWhoseTapsDoNothing)
{
    // pastTutorial() is left out on purpose: without its flag in the record the menu shows the
    // first-play flow.
    openMenu();
    ASSERT_TRUE(menu->showTutorialFlow());
    for (const auto& [id, row] : menu->setListingObjects()) {
        EXPECT_EQ(row->highlighted(), id == "1") << id;
        EXPECT_FLOAT_EQ(row->alpha(), id == "1" ? 1.0f : 0.5f) << id;
    }
    tapAndSettle(*menu->setListingObjects().at("3"));
    EXPECT_FALSE(menu->selectedSetID());
    EXPECT_TRUE(takeSounds().empty());
    // A refused tap must leave no trace in the record either; the event is logged when set 1 is
    // really chosen.
    EXPECT_FALSE(record().contains("onboard_select_set1"));

    tapAndSettle(*menu->setListingObjects().at("1"));
    EXPECT_EQ(menu->selectedSetID(), "1");
    EXPECT_EQ(record()["onboard_select_set1"], true);
    // Inside set 1 only the first level is open, and highlighted.
    EXPECT_EQ(states(), "U" + std::string(47, 'L'));
    EXPECT_TRUE(menu->levelListings()[0]->highlighted());
    EXPECT_FALSE(menu->levelListings()[1]->highlighted());
}

TEST_F(SetsPanelTest, PromotedIconsOpenOnlyTheirGameAndTheButtonOnlyThePublisherPage)
{
    pastTutorial();
    openMenu();
    // Bring the more-games row into the window.
    menu->setScroller()->setVerticalScrollPosition(menu->setScroller()->maxVerticalScrollPosition());
    tapCentre(*menu->vantleIcon());
    // Comparing the whole list shows that the tap on the icon opened its own page and did not
    // reach the button as well.
    EXPECT_EQ(openedUrls, std::vector<std::string>{MenuScene::VANTLE_URL_APPLE});
    EXPECT_EQ(takeSounds(), (Sounds{{"menu_sound", 0.75}}));
    openedUrls.clear();
    tapCentre(*menu->ombrellIcon());
    EXPECT_EQ(openedUrls, std::vector<std::string>{MenuScene::OMBRELL_URL_APPLE});
    openedUrls.clear();
    // The bounds are taken after the list was scrolled and stay right for both taps below, as
    // nothing scrolls it again.
    const display::Rectangle button = menu->moreGamesButton()->getBounds(stage.get());
    tap(button.x + 40, button.y + 40);
    EXPECT_EQ(openedUrls, std::vector<std::string>{MenuScene::PUBLISHER_URL_APPLE});
    EXPECT_EQ(takeSounds(), (Sounds{{"menu_sound", 0.75}}));
    openedUrls.clear();
    // After an icon tap the next tap on the button still opens the publisher page.
    tapCentre(*menu->vantleIcon());
    tap(button.x + 40, button.y + 40);
    EXPECT_EQ(openedUrls, (std::vector<std::string>{MenuScene::VANTLE_URL_APPLE, MenuScene::PUBLISHER_URL_APPLE}));
}

TEST_F(SetsPanelTest, BackKeyClosesOnTheSetsListAndGoesBackFromThePages)
{
    pastTutorial();
    openMenu();
    EXPECT_EQ(menu->backButtonHandler(), Scene::BACK_ACTION_EXIT);
    chooseSet("5");
    // On the pages the key does what the back arrow does: it starts the slide to the sets list and
    // reports itself as used. The clock must then run before the panels have changed places.
    EXPECT_EQ(menu->backButtonHandler(), Scene::BACK_ACTION_INTERNAL);
    EXPECT_EQ(takeSounds(), (Sounds{{"slide_left", 0.25}}));
    advance(0.8);
    EXPECT_TRUE(menu->setsPanel()->visible());
    EXPECT_FALSE(menu->levelsPanel()->visible());
    EXPECT_EQ(menu->backButtonHandler(), Scene::BACK_ACTION_EXIT);
    // With a panel open the menu keeps the key; the display closes the panel with it.
    panels->openHelp();
    EXPECT_EQ(menu->backButtonHandler(), Scene::BACK_ACTION_INTERNAL);
    // The display's handler answers false when it has used the key and true when the application
    // may close. This call closes the help panel, so the one after it finds the plain sets list.
    EXPECT_FALSE(ui->backButtonHandler());
    EXPECT_FALSE(panels->help);
    EXPECT_TRUE(ui->backButtonHandler()) << "on the sets list the application may close";
}

TEST_F(SetsPanelTest, ArrivingFromALevelSlidesInOnThatSetsPageAndShowsTheHeaderAtTheEnd)
{
    pastTutorial();
    // A level has to be on the screen first, as the transition slides the menu in over it. Index
    // 20 lies on the second page, 20 / 16 = 1, the page the menu is opened on.
    show(std::make_shared<hudtest::StubLevel>("2", 20));
    menu = std::make_shared<MenuScene>(std::string("2"), 1);
    sceneManager->transitionToScene(menu, true, std::make_shared<SceneSlideTransition>("x", 1.6, true));
    // These checks run before the clock is stepped: the menu must already stand on its pages when
    // the slide begins, with no move of its own.
    EXPECT_FALSE(menu->setsPanel()->visible());
    EXPECT_FLOAT_EQ(menu->setsPanel()->x(), -610);
    EXPECT_TRUE(menu->levelsPanel()->visible());
    EXPECT_FLOAT_EQ(menu->levelsPanel()->y(), 171);
    EXPECT_EQ(menu->levelScroller()->horizontalPageIndex(), 1);
    EXPECT_TRUE(menu->isFlattened()) << "the whole scene slides as one batch";
    EXPECT_NE(ui->style(), GameUI::MENU_MODE);
    // Two seconds outlast the slide of 1.6 s; the scene is then no longer flattened and the header
    // is in menu mode.
    advance(2);
    EXPECT_FALSE(sceneManager->isTransitioning());
    EXPECT_FALSE(menu->isFlattened());
    EXPECT_EQ(ui->style(), GameUI::MENU_MODE);
    EXPECT_FALSE(ui->timerStopped());
    // The dot of the page shown is the light one.
    const auto& dots = *menu->levelPaginationDots();
    const display::TexturePtr light = DialogArt::picture("paginationLight", "UI_Layer");
    ASSERT_EQ(dots.numChildren(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<display::Image&>(*dots.getChildAt(i)).texture() == light, i == 1) << i;
}

TEST_F(SetsPanelTest, OpeningOnAnUnknownSetOrPageFallsBackToWhatExists)
{
    // pageShown counts only when onPages is true; for a set that does not exist the menu shows the
    // sets list and no page is compared.
    struct Case {
        const char* set;
        int page;
        bool onPages;
        int pageShown;
    };
    pastTutorial();
    // There are five sets, so "9" falls back to the list. Page 7 of set 3 becomes the last page,
    // 2, and page -4 the first, 0.
    for (const Case c : {Case{"9", 1, false, 0}, Case{"3", 7, true, 2}, Case{"3", -4, true, 0}}) {
        arriveFromLevel(std::string(c.set), c.page);
        EXPECT_EQ(menu->levelsPanel()->visible(), c.onPages) << c.set << " " << c.page;
        EXPECT_EQ(menu->setsPanel()->visible(), !c.onPages) << c.set << " " << c.page;
        if (c.onPages) {
            EXPECT_EQ(menu->levelScroller()->horizontalPageIndex(), c.pageShown) << c.set << " " << c.page;
        }
    }
}

} // namespace
