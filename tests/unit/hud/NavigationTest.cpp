// The header buttons, Resume, back to the menu and the back key, played with taps.

#include "HudFixture.h"

using hudtest::HudFixture;
using hudtest::StubLevel;
using hudtest::StubMenu;

namespace {

using Sounds = std::map<std::string, double>;

// Both helpers end by dropping the sounds of their own setup, so a test that compares the whole
// sound map sees only what its taps played. The effects last a minute, so one started by a tap is
// still playing when it is checked.
class NavigationTest : public HudFixture {
protected:
    /// A level of set "2" at index 37 with the game header shown.
    std::shared_ptr<StubLevel> inLevel()
    {
        // Index 37 is chosen so that the page is not trivial: with 16 levels to a page it lies on
        // page 2, counted from zero.
        auto level = show(std::make_shared<StubLevel>("2", 37));
        showHeader(GameUI::GAME_MODE);
        takeSounds();
        return level;
    }
    /// The main menu with its header shown.
    std::shared_ptr<StubMenu> inMenu()
    {
        auto menu = show(std::make_shared<StubMenu>());
        showHeader(GameUI::MENU_MODE);
        takeSounds();
        return menu;
    }
    // Takes any JSON value and writes it straight into the record, so a test can also store a
    // wrong type, such as a number.
    void setLastLevel(const nlohmann::json& value) { (*TalvoroGame::userData())[PlayerRecord::LAST_LEVEL] = value; }
};

TEST_F(NavigationTest, GameHintButtonEntersOrLeavesHintModeAsTheCountAllows)
{
    struct Case {
        const char* name;
        bool hintMode;
        int hints;
        bool toggled;
    };
    const Case cases[] = {{"enters with hints", false, 3, true},
                          {"at zero only plays its sound", false, 0, false},
                          {"leaves hint mode whatever the count", true, 0, true},
                          {"leaves hint mode with hints", true, 4, true}};
    // One level serves all the cases, so its mode and toggle count are set again in every pass.
    auto level = inLevel();
    for (const Case& c : cases) {
        level->inHintMode = c.hintMode;
        level->toggles = 0;
        (*TalvoroGame::userData())[PlayerRecord::HINTS] = c.hints;
        tapCentre(*ui->gameHintsBtn());
        EXPECT_EQ(level->toggles, c.toggled ? 1 : 0) << c.name;
        // The sound is expected in all four cases, even where nothing toggles. Reading it also
        // stops it, so the next case starts in silence.
        EXPECT_EQ(takeSounds(), (Sounds{{"hint_sound", 0.55}})) << c.name;
    }
}

TEST_F(NavigationTest, HeaderTapsAreRefusedWhileAScreenChangeRuns)
{
    auto level = inLevel();
    sceneManager->transitionToScene(std::make_shared<StubMenu>(), true,
                                    std::make_shared<SceneSlideTransition>("x", 1.6));
    // The clock is not advanced after this, so the change is still running for each call below.
    // Without this guard, the checks could pass for another reason.
    ASSERT_TRUE(sceneManager->isTransitioning());
    // The handlers are called directly because the menu header is hidden here: a tap on its
    // buttons would not arrive and so would prove nothing about the refusal.
    ui->gameHintsClickHandler();
    ui->gameMenuClickHandler();
    ui->resumeClickHandler();
    ui->hintsClickHandler();
    EXPECT_EQ(level->toggles, 0);
    EXPECT_TRUE(menusBuilt.empty());
    EXPECT_TRUE(gameScenesBuilt.empty());
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(NavigationTest, MenuButtonsWaitForTheMenuPanelsToStopMoving)
{
    auto menu = inMenu();
    menu->panelMoving = true;
    tapCentre(*ui->resumeBtn());
    tapCentre(*ui->hintsBtn());
    // Silence is the telling sign: Resume plays its sound even when it finds no level to enter, so
    // no sound means the tap was refused before anything else.
    EXPECT_TRUE(takeSounds().empty());
    EXPECT_TRUE(gameScenesBuilt.empty());
}

TEST_F(NavigationTest, MenuHintIconClosesAnOpenPanelAndOnlyTheSettingsAreWritten)
{
    inMenu();
    tapCentre(*ui->hintsBtn());
    EXPECT_EQ(takeSounds(), (Sounds{{"hint_sound", 0.55}}));
    // With no panel open, neither close may be called, since each close also lowers the darkening
    // cover.
    EXPECT_EQ(panels->helpCloses + panels->settingsCloses, 0);

    panels->openSettings();
    LocalStorage::setItem("shakeOption", false);
    // Setting an item only marks the storage as changed. This guard makes the later clean state
    // evidence that the tap wrote the file.
    ASSERT_TRUE(LocalStorage::isDirty());
    tapCentre(*ui->hintsBtn());
    EXPECT_EQ(panels->settingsCloses, 1);
    EXPECT_FALSE(LocalStorage::isDirty()) << "the storage file was written";
    EXPECT_FALSE(ui->opaqueBackground()->visible());

    panels->openHelp();
    tapCentre(*ui->hintsBtn());
    EXPECT_EQ(panels->helpCloses, 1);
    EXPECT_FALSE(ui->panelsOpen());
    // Each opening raised the cover once and each close lowered it once, so the count must be back
    // at zero.
    EXPECT_EQ(ui->darkenCount(), 0);
}

TEST_F(NavigationTest, HelpSettingsAndSignInStateGoToThePanels)
{
    inMenu();
    tapCentre(*ui->helpBtn());
    tapCentre(*ui->settingsBtn());
    EXPECT_EQ(panels->helpClicks, 1);
    EXPECT_EQ(panels->settingsClicks, 1);
    ui->setGoogleGamesLoginButtonState();
    EXPECT_EQ(panels->loginStates, 1);
}

TEST_F(NavigationTest, ResumeSlidesIntoTheLastLevelEntered)
{
    inMenu();
    // The text is the set's name and the zero-based level index joined by an underscore: "3_20"
    // gives set "3" and index 20.
    setLastLevel("3_20");
    panels->openSettings();
    LocalStorage::setItem("musicOption", false);
    tapCentre(*ui->resumeBtn());

    EXPECT_EQ(takeSounds(), (Sounds{{"slide_right", 0.25}}));
    EXPECT_EQ(panels->settingsCloses, 1);
    EXPECT_TRUE(LocalStorage::isDirty()) << "Resume closes the settings without writing";
    ASSERT_EQ(gameScenesBuilt.size(), 1u);
    EXPECT_EQ(gameScenesBuilt[0], (std::pair<std::string, unsigned>{"3", 20}));
    // This compares addresses: the factory must be handed the configuration's own record, not a
    // copy of it.
    EXPECT_EQ(builtSetRecord, Config::setData("3"));
    EXPECT_TRUE(sceneManager->isTransitioning());
    EXPECT_DOUBLE_EQ(ui->offsetDuration(), 0.7);

    // The level slides in over 1.6 s after 0.2 s while the menu header slides out.
    advance(0.9);
    // At 0.9 s the menu header has finished its 0.8 s exit, while the scene change lasts until 0.2
    // + 1.6 = 1.8 s. The next step reaches 1.9 s, just past that.
    EXPECT_FALSE(ui->header()->visible());
    EXPECT_TRUE(sceneManager->isTransitioning());
    advance(1);
    EXPECT_FALSE(sceneManager->isTransitioning());
    EXPECT_EQ(sceneManager->currentScene(), lastLevel);
    EXPECT_EQ(sceneManager->sceneStack().size(), 1u) << "the menu was destroyed";
}

TEST_F(NavigationTest, ResumeAfterClearDataStartsTheFirstLevel)
{
    inMenu();
    setLastLevel(PlayerRecord::FIRST_LEVEL);
    tapCentre(*ui->resumeBtn());
    ASSERT_EQ(gameScenesBuilt.size(), 1u);
    EXPECT_EQ(gameScenesBuilt[0], (std::pair<std::string, unsigned>{"1", 0}));
}

TEST_F(NavigationTest, ResumeWithoutAUsableLastLevelOnlyPlaysAndClosesThePanels)
{
    // The null stands for a missing entry and is erased below, not stored. The rest cover a wrong
    // type, a wrong form and well-formed values that are refused all the same, such as "9_0" and
    // "1_48". "1_0_1" and " 1_0" show that the whole text must fit, not just a part of it.
    const nlohmann::json lastLevels[] = {nullptr, "9_0", "1_48", "1_-1", "1_x", "1", "", 7, "1_0_1", " 1_0"};
    // One menu serves every pass, because a refused resume leaves the scene in place; the last
    // check confirms it.
    auto menu = inMenu();
    for (const nlohmann::json& value : lastLevels) {
        if (value.is_null())
            TalvoroGame::userData()->erase(PlayerRecord::LAST_LEVEL);
        else
            setLastLevel(value);
        // The panel is opened again in each pass to show that it closes even when no level
        // follows.
        panels->openHelp();
        ui->resumeClickHandler();
        EXPECT_EQ(takeSounds(), (Sounds{{"slide_right", 0.25}})) << value;
        EXPECT_FALSE(panels->help) << value;
        EXPECT_TRUE(gameScenesBuilt.empty()) << value;
        EXPECT_FALSE(sceneManager->isTransitioning()) << value;
        EXPECT_TRUE(ui->header()->visible()) << value << ": no slide-out";
    }
    EXPECT_EQ(sceneManager->currentScene(), menu);
}

TEST_F(NavigationTest, BackArrowSavesTheLevelAndOpensTheMenuOnItsPage)
{
    auto level = inLevel();
    // The flag must be absent beforehand, or finding it true later would not show that this tap
    // set it.
    ASSERT_FALSE(TalvoroGame::userData()->contains("onboard_exit_menu"));
    tapCentre(*ui->gameMenuBtn());

    EXPECT_EQ(level->saves, 1);
    EXPECT_EQ(takeSounds(), (Sounds{{"slide_left", 0.25}}));
    ASSERT_EQ(menusBuilt.size(), 1u);
    EXPECT_EQ(menusBuilt[0].first, std::optional<std::string>("2"));
    EXPECT_EQ(menusBuilt[0].second, 2) << "page floor(37 / 16)";
    EXPECT_TRUE(sceneManager->isTransitioning());
    EXPECT_EQ(TalvoroGame::userData()->value("onboard_exit_menu", false), true);
    advance(2);
    EXPECT_FALSE(ui->gameHeader()->visible());
    EXPECT_NE(sceneManager->currentScene(), level);
}

TEST_F(NavigationTest, BackArrowOutsideALevelOpensTheMenuOnItsSets)
{
    show(std::make_shared<StubMenu>());
    showHeader(GameUI::GAME_MODE);
    ui->gameMenuClickHandler();
    ASSERT_EQ(menusBuilt.size(), 1u);
    // The current scene is not a level, so there is no set or index to work out a page from. The
    // menu is then built with no set and page -1.
    EXPECT_EQ(menusBuilt[0].first, std::nullopt);
    EXPECT_EQ(menusBuilt[0].second, -1);
}

TEST_F(NavigationTest, BackKeyFollowsTheSceneAnswer)
{
    struct Case {
        const char* name;
        bool level;
        unsigned answer;
        bool exit;
        bool toMenu;
    };
    const Case cases[] = {
        {"level not handled: back to the menu page", true, Scene::BACK_ACTION_EXTERNAL, false, true},
        {"level handled", true, Scene::BACK_ACTION_INTERNAL, false, false},
        {"menu not handled", false, Scene::BACK_ACTION_EXTERNAL, false, false},
        {"menu handled", false, Scene::BACK_ACTION_INTERNAL, false, false},
        {"sets list: leave", false, Scene::BACK_ACTION_EXIT, true, false},
        {"unknown answer", false, 7, false, false},
    };
    // A true result means that the application should close, and only the exit answer gives it. An
    // unknown number counts as neither exit nor a way to the menu.
    for (const Case& c : cases) {
        menusBuilt.clear();
        if (c.level)
            show(std::make_shared<StubLevel>("4", 17))->backAnswer = c.answer;
        else
            show(std::make_shared<StubMenu>())->backAnswer = c.answer;
        EXPECT_EQ(ui->backButtonHandler(), c.exit) << c.name;
        EXPECT_EQ(menusBuilt.size(), c.toMenu ? 1u : 0u) << c.name;
        if (c.toMenu) {
            // Index 17 lies on page 1, since 17 / 16 rounds down to 1.
            EXPECT_EQ(menusBuilt[0], (std::pair<std::optional<std::string>, int>{"4", 1})) << c.name;
            // Lets the scene change that was just started finish. Otherwise the next case would
            // press the key during it, when the key is refused.
            advance(2);
        }
    }
}

TEST_F(NavigationTest, BackKeyClosesAPanelBeforeAnythingElse)
{
    auto menu = inMenu();
    // The menu would answer with exit, so a false result below shows that the open panel was dealt
    // with first and the scene's answer was not used.
    menu->backAnswer = Scene::BACK_ACTION_EXIT;
    panels->openSettings();
    LocalStorage::setItem("soundOption", false);
    EXPECT_FALSE(ui->backButtonHandler());
    EXPECT_EQ(panels->settingsCloses, 1);
    EXPECT_FALSE(LocalStorage::isDirty()) << "closing the settings with the back key writes them";

    panels->openHelp();
    EXPECT_FALSE(ui->backButtonHandler());
    EXPECT_EQ(panels->helpCloses, 1);
    EXPECT_EQ(ui->darkenCount(), 0);

    EXPECT_TRUE(ui->backButtonHandler()) << "with no panel open the menu's answer decides";
}

TEST_F(NavigationTest, BackKeyBeforeAnySceneClosesTheApplication)
{
    EXPECT_TRUE(ui->backButtonHandler());
    // This display has neither a scene manager nor panels, and initialize was not called. The back
    // key must cope with all of that and still answer true.
    GameUI bare(nullptr);
    EXPECT_TRUE(bare.backButtonHandler());
}

TEST_F(NavigationTest, BackKeyInALevelDuringAScreenChangeDoesNothing)
{
    auto level = inLevel();
    ui->hideMenu(0.8);
    sceneManager->transitionToScene(std::make_shared<StubLevel>("2", 38), true,
                                    std::make_shared<SceneSlideTransition>("x", 1.6));
    EXPECT_FALSE(ui->backButtonHandler());
    // The level's default answer would normally save it and open the menu. During the change,
    // neither may happen.
    EXPECT_EQ(level->saves, 0);
    EXPECT_TRUE(menusBuilt.empty());
}

} // namespace
