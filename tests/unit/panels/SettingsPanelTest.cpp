// The settings panel: its layout with and without the game-service row on each platform, the
// labels, the three option switches writing the options and muting the sounds, clearing the
// progress behind a question (kept when the player says No), the credits, the contact page, and
// the Game Center and Google Play game services buttons with their messages.

#include "PanelsFixture.h"

#include "Dialogs/ConfirmDialog.h"
#include "Dialogs/CreditsDialog.h"
#include "Dialogs/ErrorDialog.h"
#include "GameSettings.h"

#include "platform/runtime/UrlPolicy.h"

#include <algorithm>
#include <functional>

namespace {

using panelstest::PanelsFixture;

// Starts no display in SetUp: each test calls startUi itself, because the stored options, the
// fakes' support and the platform must be in place before the panels are built from them.
class SettingsPanelTest : public PanelsFixture {
protected:
    // The header button toggles, so this expects the panel to be closed; a call with it open would
    // close it and fail the check. The ASSERT returns from this helper only, so a test body
    // calling it still runs on after a failure.
    void openSettings()
    {
        tapCentre(*ui->settingsBtn());
        ASSERT_TRUE(panels->settingsShown());
    }

    // The error box shown on layer 4, or null.
    std::shared_ptr<ErrorDialog> shownError() const
    {
        const std::vector<DialogPtr> shown = dialogs->shownDialogs(DialogManager::ERROR_LAYER);
        // Null for an empty layer, and also when the front dialog is of another kind, since the
        // cast then fails.
        return shown.empty() ? nullptr : std::dynamic_pointer_cast<ErrorDialog>(shown.front());
    }

    // The yes/no question in front on the dialog layer, or null. The credits share this layer, so
    // the cast is what tells the two apart.
    std::shared_ptr<ConfirmDialog> shownQuestion() const
    {
        const std::vector<DialogPtr> shown = dialogs->shownDialogs(DialogManager::DIALOG_LAYER);
        return shown.empty() ? nullptr : std::dynamic_pointer_cast<ConfirmDialog>(shown.front());
    }

    // How often the fakes were asked for a call.
    std::size_t countOf(const std::string& call) const
    {
        // Counts exact matches in the log of the whole test, so expectations add up: a second view
        // opened later in a test is expected as 2, not 1.
        return static_cast<std::size_t>(std::count(fakes.log.calls().begin(), fakes.log.calls().end(), call));
    }

    // Compares the textures themselves, not how they look. This works because the fixture gives
    // the game the same panelAssets() that uiPicture reads from.
    static bool shows(const S_UIButton& button, const std::string& up, const std::string& down)
    {
        return button.upTexture() == uiPicture(up) && button.downTexture() == uiPicture(down);
    }

    // A record with progress in it, as a player who has played a while has.
    void playSomeLevels()
    {
        // A reference to the live record, so the edits change what the game holds. Clearing resets
        // the first four entries, with lastLevel going back to "1_0", and must leave the last
        // three alone; both kinds are filled so that a test can see either go wrong.
        nlohmann::json& record = *TalvoroGame::userData();
        record["levelCompleted"] = {{"1_0", 31}, {"1_1", 40}};
        record["levelProgress"] = {{"1_2", {{"time", 12.5}}}};
        record["highScores"] = {{"1_0", {31}}};
        record["lastLevel"] = "1_2";
        record["hints"] = 9;
        record["hintTutorialSeen"] = true;
        record["onboard_tutorial_close"] = true;
        TalvoroGame::saveUserData();
    }
};

// --- Layout ------------------------------------------------------------------------------------

struct LayoutCase {
    // Becomes the end of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    const char* platform;
    // What goes in: which services the fakes claim to support on that platform.
    bool gameCenter;
    bool googleGames;
    // What must come out: whether the taller picture with the extra row is used, and which buttons
    // stand in that row.
    bool servicesRow;
    bool gameCenterButton;
    bool googleButtons;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside LayoutCase; without
// it a failing case would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface and not TestWithParam, since the fixture already is a testing::Test and
// a second such base would be ambiguous.
class SettingsLayoutTest : public SettingsPanelTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SettingsLayoutTest, TheServicesRowFollowsThePlatformAndMovesTheButtonsBelowIt)
{
    const LayoutCase& c = GetParam();
    // Has to come before startUi, which builds the panel and settles there which buttons exist.
    fakes.gameCenter->supported = c.gameCenter;
    fakes.playGames->supported = c.googleGames;
    startUi(c.platform);
    const display::Sprite& panel = *panels->settingsPanel();
    EXPECT_FALSE(panel.visible());
    EXPECT_EQ(panel.parent(), ui.get());
    ASSERT_EQ(ui->headerHeight(), 98);

    // The picture 1.1 (or 0.91) down; the panel needs picture + 38 above it + 98 + 41 - 23.
    const float pictureHeight = c.servicesRow ? 847 : 700.7f;
    // With the row this is 847 + 38 + 98 + 41 - 23 = 1001, more than the 960 stage, so the scale
    // is 950 / 1001, about 0.949. Without it the sum is 854.7 and the panel keeps its full size.
    const float need = pictureHeight + 38 + 98 + 41 - 23;
    const float scale = need > 960 ? (960 - 10) / need : 1;
    EXPECT_NEAR(panel.getChildAt(0)->height(), pictureHeight, 0.01);
    EXPECT_NEAR(panel.getChildAt(1)->x(), 332, 0.01); // the pointer centred at 360
    EXPECT_NEAR(panel.scaleX(), scale, 1e-4);
    EXPECT_NEAR(panel.scaleY(), scale, 1e-4);
    // Centred on the 640 wide stage by its scaled width: about 21.3 at full size and about 36.5
    // when scaled down for the row.
    EXPECT_NEAR(panel.x(), 320 - 597.4 * scale / 2, 0.01);
    EXPECT_NEAR(panel.y(), 116, 0.01);

    // A button that does not belong to the platform is never built, so its getter gives null; it
    // is not merely hidden.
    EXPECT_EQ(panels->gameCenterButton() != nullptr, c.gameCenterButton);
    EXPECT_EQ(panels->googleLoginButton() != nullptr, c.googleButtons);
    EXPECT_EQ(panels->googleAchievementButton() != nullptr, c.googleButtons);
    EXPECT_EQ(panels->googleLeaderboardButton() != nullptr, c.googleButtons);

    // Without the row the buttons below it move up by 110: clear data from 590 to 480, credits and
    // contact from 700 to 590.
    const float shift = c.servicesRow ? 0 : -110;
    struct Place {
        const display::DisplayObject* part;
        float x;
        float y;
    };
    // Positions are in the panel's own coordinates, so they can be compared exactly whatever the
    // panel's scale. The switches and labels lie above the row and take no shift.
    std::vector<Place> places{
        {panels->soundFXButton().get(), 325, 40},
        {panels->soundEffectsText().get(), 20, 35},
        {panels->musicButton().get(), 325, 144},
        {panels->musicText().get(), 20, 145},
        {panels->shakeButton().get(), 325, 248},
        {panels->shakeText().get(), 20, 249},
        {panels->clearDataButton().get(), 22, 590 + shift},
        {panels->creditsButton().get(), 24, 700 + shift},
        {panels->contactUsButton().get(), 290, 700 + shift},
    };
    if (c.gameCenterButton)
        places.push_back({panels->gameCenterButton().get(), 100, 360});
    if (c.googleButtons) {
        places.push_back({panels->googleLoginButton().get(), 25, 350});
        places.push_back({panels->googleAchievementButton().get(), 350, 350});
        places.push_back({panels->googleLeaderboardButton().get(), 465, 350});
    }
    // The index in a failure message points into the list above: 6 is clear data, 7 credits, 8
    // contact, and from 9 on come the service buttons.
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(places[i].part->parent(), &panel) << i;
        EXPECT_EQ(places[i].part->x(), places[i].x) << i;
        EXPECT_EQ(places[i].part->y(), places[i].y) << i;
    }
    if (c.gameCenterButton) {
        EXPECT_TRUE(shows(*panels->gameCenterButton(), "GameCenterConnectBtn", "GameCenterConnectBtnSelected"));
    }
    if (c.googleButtons) {
        // The login button is built with the sign-out pictures whatever the sign-in state;
        // setGoogleGamesLoginButtonState is what brings it in line, which is why the sign-in tests
        // call it first.
        EXPECT_TRUE(shows(*panels->googleLoginButton(), "GplusSignOutBtn", "GplusSignOutBtnSelected"));
        EXPECT_TRUE(shows(*panels->googleAchievementButton(), "GoogleAchievementBtn", "GoogleAchievementBtnSelected"));
        EXPECT_TRUE(
            shows(*panels->googleLeaderboardButton(), "GoogleLeaderboardsBtn", "GoogleLeaderboardsBtnSelected"));
    }
    EXPECT_TRUE(shows(*panels->clearDataButton(), "SettingsClearDataBtn", "SettingsClearDataBtnSelected"));
    EXPECT_TRUE(shows(*panels->creditsButton(), "SettingsCreditsBtn", "SettingsCreditsBtnSelected"));
    EXPECT_TRUE(shows(*panels->contactUsButton(), "SettingsContactUsBtn", "SettingsContactUsBtnSelected"));
}

// The row needs both the right platform and its service: the desktop gets none although both fakes
// offer support, and Apple without Game Center gets none although Google's service is on offer.
INSTANTIATE_TEST_SUITE_P(
    Platforms, SettingsLayoutTest,
    ::testing::Values(LayoutCase{"Desktop", "unknown", true, true, false, false, false},
                      LayoutCase{"AndroidWithGooglePlay", "Android", true, true, true, false, true},
                      LayoutCase{"AndroidWithoutGooglePlay", "Android", true, false, false, false, false},
                      LayoutCase{"AppleWithGameCenter", "Apple", true, true, true, true, false},
                      LayoutCase{"AppleWithoutGameCenter", "Apple", false, true, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsPanelTest, TheLabelsAreWhiteBoldLeftAlignedAndTakeNoTouches)
{
    startUi();
    struct Label {
        const display::TextFieldPtr& field;
        const char* text;
        float size;
    };
    for (const Label& label :
         {Label{panels->soundEffectsText(), "Sound Effects", 48}, Label{panels->musicText(), "Music", 54},
          Label{panels->shakeText(), "Shake Clear", 48}}) {
        EXPECT_EQ(label.field->text(), label.text);
        EXPECT_EQ(label.field->fontSize(), label.size) << label.text;
        EXPECT_EQ(label.field->fontName(), "Quicksand");
        EXPECT_EQ(label.field->color(), 0xFFFFFFu);
        EXPECT_TRUE(label.field->bold());
        EXPECT_EQ(label.field->boxWidth(), 400);
        EXPECT_EQ(label.field->boxHeight(), 80);
        EXPECT_EQ(label.field->hAlign(), display::HAlign::Left);
        EXPECT_EQ(label.field->vAlign(), display::VAlign::Center);
        // A label's box runs from x 20 to 420 and so overlaps its switch at 325; if it took
        // touches it could keep them from the switch.
        EXPECT_FALSE(label.field->touchable());
    }
}

// --- Options -----------------------------------------------------------------------------------

TEST_F(SettingsPanelTest, TheSwitchesStartFromTheStoredOptionsAndBuildingWritesNothing)
{
    LocalStorage::setItem("soundOption", true);
    LocalStorage::setItem("musicOption", false);
    // A number and not a boolean, to show that a stored 0 counts as off.
    LocalStorage::setItem("shakeOption", 0);
    // Clears the dirty flag, so that isDirty after startUi speaks only of what building the panel
    // wrote.
    LocalStorage::saveData();
    startUi();
    EXPECT_TRUE(panels->soundFXButton()->isToggle());
    EXPECT_TRUE(panels->soundFXButton()->isSelected());
    EXPECT_FALSE(panels->musicButton()->isSelected());
    EXPECT_FALSE(panels->shakeButton()->isSelected());
    EXPECT_FALSE(LocalStorage::isDirty());
    // Still the number 0: building the switch has not rewritten it as false.
    EXPECT_EQ(LocalStorage::getItem("shakeOption"), 0);
    // Building sets the switches but mutes nothing: the music stays unmuted here although its
    // option is off.
    EXPECT_FALSE(sfx->isMuted());
    EXPECT_FALSE(music->isMuted());
}

TEST_F(SettingsPanelTest, TheEffectsSwitchMutesSilentlyAndUnmutesWithAnAudibleClick)
{
    startUi();
    openSettings();
    // Drops the channels started so far, the menu music and the click that opened the panel, so
    // the next call reports only the switch.
    newClicks();
    tapCentre(*panels->soundFXButton());
    EXPECT_FALSE(panels->soundFXButton()->isSelected());
    EXPECT_EQ(LocalStorage::getItem("soundOption"), false);
    EXPECT_TRUE(sfx->isMuted());
    EXPECT_TRUE(newClicks().empty()); // no click when turning the effects off

    // The music switch clicks on the muted effects: nothing is heard.
    tapCentre(*panels->musicButton());
    // One entry of volume 0, not an empty list: the click is started on the muted manager, unlike
    // the tap that turned the effects off, which starts none.
    EXPECT_EQ(newClicks(), std::vector<double>{0});

    tapCentre(*panels->soundFXButton());
    EXPECT_TRUE(panels->soundFXButton()->isSelected());
    EXPECT_EQ(LocalStorage::getItem("soundOption"), true);
    EXPECT_FALSE(sfx->isMuted());
    // Started while muted, heard at its volume once unmuted.
    EXPECT_EQ(newClicks(), std::vector<double>{0.75});
    // Switched in memory: the file has them with its next write.
    EXPECT_EQ(storageFile()["soundOption"], true);
    // The telling check: the music was switched off above, yet the file still says true. The
    // effects option is back at true and could not show the difference.
    EXPECT_EQ(storageFile()["musicOption"], true);
    EXPECT_TRUE(LocalStorage::isDirty());
}

TEST_F(SettingsPanelTest, TheMusicSwitchSilencesThePlayingMusicAndBringsItBack)
{
    startUi();
    openSettings();
    // The first channel on the device is the menu music, which the fixture starts before anything
    // else can sound.
    const auto musicChannel = device.started().front();
    ASSERT_EQ(musicChannel->volume(), 1);
    newClicks();
    tapCentre(*panels->musicButton());
    EXPECT_EQ(LocalStorage::getItem("musicOption"), false);
    EXPECT_TRUE(music->isMuted());
    // The channel is silenced and not replaced, so the same one is heard again at 1 after the
    // second tap.
    EXPECT_EQ(musicChannel->volume(), 0);
    // Full volume, because muting the music manager leaves the effects manager alone.
    EXPECT_EQ(newClicks(), std::vector<double>{0.75});

    tapCentre(*panels->musicButton());
    EXPECT_EQ(LocalStorage::getItem("musicOption"), true);
    EXPECT_FALSE(music->isMuted());
    EXPECT_EQ(musicChannel->volume(), 1);
    EXPECT_EQ(newClicks(), std::vector<double>{0.75});
}

TEST_F(SettingsPanelTest, TheShakeSwitchOnlyWritesItsOption)
{
    startUi();
    openSettings();
    newClicks();
    tapCentre(*panels->shakeButton());
    EXPECT_EQ(LocalStorage::getItem("shakeOption"), false);
    EXPECT_EQ(newClicks(), std::vector<double>{0.75});
    EXPECT_FALSE(sfx->isMuted());
    EXPECT_FALSE(music->isMuted());
}

TEST_F(SettingsPanelTest, ClosingWritesTheFileOnlyOnTheHintIconAndTheBackKey)
{
    startUi();
    // One way of closing the panel, and whether it should leave the storage file written.
    struct Path {
        const char* name;
        std::function<void()> close;
        bool writes;
    };
    const std::vector<Path> paths{
        {"Settings", [&] { tapCentre(*ui->settingsBtn()); }, false},
        {"Help", [&] { tapCentre(*ui->helpBtn()); }, false},
        {"HintIcon", [&] { tapCentre(*ui->hintsBtn()); }, true},
        {"BackKey", [&] { ui->backButtonHandler(); }, true},
    };
    // All four paths run in one display, so each round has to undo what the one before left
    // behind.
    for (const Path& path : paths) {
        if (ui->panelsOpen())
            tapCentre(*ui->helpBtn()); // closes the help left open by the Help path
        openSettings();
        // Flips the option only to make the storage dirty; which way it goes does not matter.
        tapCentre(*panels->shakeButton());
        ASSERT_TRUE(LocalStorage::isDirty());
        path.close();
        EXPECT_FALSE(panels->settingsShown()) << path.name;
        // A cleared dirty flag is the sign that closing saved the file.
        EXPECT_EQ(!LocalStorage::isDirty(), path.writes) << path.name;
        // Resets the flag for the next round; otherwise changes left by a path that does not write
        // would satisfy the dirty check there without the new tap.
        LocalStorage::saveData();
    }
}

// --- Clear data --------------------------------------------------------------------------------

TEST_F(SettingsPanelTest, ClearDataAnsweredNoKeepsEverythingAndThePanelOpen)
{
    startUi();
    playSomeLevels();
    // A copy, not a reference: a reference would later compare the live record with itself.
    const nlohmann::json before = *TalvoroGame::userData();
    const nlohmann::json fileBefore = storageFile();
    openSettings();
    newClicks();
    tapCentre(*panels->clearDataButton());
    EXPECT_EQ(newClicks(), std::vector<double>{0.75});
    const auto question = shownQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->messageText()->text(),
              "Are you sure you want to clear all local user data?\nYou cannot undo this.");
    EXPECT_TRUE(question->darken());
    EXPECT_TRUE(panels->settingsShown());

    tapCentre(*question->cancelButton());
    EXPECT_EQ(dialogs->activeCount(), 0);
    EXPECT_EQ(*TalvoroGame::userData(), before);
    EXPECT_EQ(storageFile(), fileBefore);
    EXPECT_TRUE(panels->settingsShown());
    // The one count left is the panel's own cover, still up because the panel is still open.
    EXPECT_EQ(ui->darkenCount(), 1);
    // Only the scene factory fills this list. The first menu is made directly in startUi, so an
    // empty list means no reload.
    EXPECT_TRUE(menusBuilt.empty());
}

TEST_F(SettingsPanelTest, ClearDataAnsweredYesClearsTheProgressOnlyAndReloadsTheMenuAtOnce)
{
    startUi();
    playSomeLevels();
    // Changed in memory only, so finding it in the file later proves that clearing saves the
    // options along with the record.
    LocalStorage::setItem("shakeOption", false);
    openSettings();
    // Holding the old menu also keeps its address from being reused, so the comparison with the
    // new one below is sound.
    const auto oldMenu = menu;
    tapCentre(*panels->clearDataButton());
    tapCentre(*shownQuestion()->confirmButton());

    const nlohmann::json& record = *TalvoroGame::userData();
    EXPECT_EQ(record["levelCompleted"], nlohmann::json::object());
    EXPECT_EQ(record["levelProgress"], nlohmann::json::object());
    EXPECT_EQ(record["highScores"], nlohmann::json::object());
    EXPECT_EQ(record["lastLevel"], "1_0");
    EXPECT_EQ(record["hints"], 9);
    EXPECT_EQ(record["hintTutorialSeen"], true);
    EXPECT_EQ(record["onboard_tutorial_close"], true);
    // Saved with the options as they are.
    const nlohmann::json file = storageFile();
    EXPECT_EQ(file["userData"], record);
    EXPECT_EQ(file["shakeOption"], false);
    EXPECT_EQ(file["soundOption"], true);

    EXPECT_FALSE(panels->settingsShown());
    EXPECT_EQ(ui->darkenCount(), 0);
    ASSERT_EQ(menusBuilt.size(), 1u);
    // The menu is asked for with no set and page -1, not with a place remembered from before.
    EXPECT_EQ(menusBuilt[0].first, std::nullopt);
    EXPECT_EQ(menusBuilt[0].second, -1);
    // The factory puts the menu it builds into `menu`, so this says the new one is already
    // current, with no slide in between.
    EXPECT_EQ(sceneManager->currentScene(), menu);
    EXPECT_NE(menu, oldMenu);
    EXPECT_FALSE(sceneManager->isTransitioning());
    // The menu header stays as it was, taking taps again once the question has gone.
    EXPECT_EQ(ui->style(), GameUI::MENU_MODE);
    EXPECT_TRUE(ui->header()->visible());
    EXPECT_EQ(dialogs->activeCount(), 0);
    EXPECT_TRUE(ui->settingsBtn()->isEnabled());
}

TEST_F(SettingsPanelTest, TheBackKeyClosesThePanelUnderTheQuestionFirstAndThenAnswersNo)
{
    startUi();
    playSomeLevels();
    const nlohmann::json before = *TalvoroGame::userData();
    openSettings();
    tapCentre(*panels->clearDataButton());
    ASSERT_NE(shownQuestion(), nullptr);

    // The display's handler closes the panel and leaves the dialog alone; the question has a back
    // key handler of its own, called below.
    EXPECT_FALSE(ui->backButtonHandler());
    EXPECT_FALSE(panels->settingsShown());
    EXPECT_NE(shownQuestion(), nullptr);
    // Zero with the question still up: its own darkening is not part of this count.
    EXPECT_EQ(ui->darkenCount(), 0);

    shownQuestion()->backButtonHandler();
    EXPECT_EQ(dialogs->activeCount(), 0);
    EXPECT_EQ(*TalvoroGame::userData(), before);
    EXPECT_TRUE(menusBuilt.empty());
}

TEST_F(SettingsPanelTest, YesAfterTheBackKeyClosedThePanelStillClearsAndLowersNoCoverTwice)
{
    startUi();
    playSomeLevels();
    openSettings();
    tapCentre(*panels->clearDataButton());
    // Takes the panel's cover down to 0; the next call raises it to 1 for another holder. A clear
    // that lowered the cover without checking whether the panel is open would end at 0.
    ui->backButtonHandler();
    // Someone else holds the cover now; clearing must not take it away from them.
    ui->enableOpaqueBackground();
    tapCentre(*shownQuestion()->confirmButton());
    EXPECT_EQ((*TalvoroGame::userData())["levelCompleted"], nlohmann::json::object());
    EXPECT_EQ(menusBuilt.size(), 1u);
    EXPECT_EQ(ui->darkenCount(), 1);
}

TEST_F(SettingsPanelTest, ClearDataWithoutAPlayerRecordChangesNothing)
{
    startUi();
    openSettings();
    TalvoroGame::resetServices(); // no record
    // Calls the answer handler directly with Yes, since only its behaviour without a record is of
    // interest.
    panels->clearDataResponse(true);
    EXPECT_TRUE(menusBuilt.empty());
}

// --- Credits and contact -----------------------------------------------------------------------

TEST_F(SettingsPanelTest, CreditsOpenOverThePanelWithoutDarkening)
{
    startUi();
    openSettings();
    newClicks();
    tapCentre(*panels->creditsButton());
    EXPECT_EQ(newClicks(), std::vector<double>{0.75});
    const std::vector<DialogPtr> shown = dialogs->shownDialogs(DialogManager::DIALOG_LAYER);
    ASSERT_EQ(shown.size(), 1u);
    auto credits = std::dynamic_pointer_cast<CreditsDialog>(shown.front());
    ASSERT_NE(credits, nullptr);
    // No darkening of its own, while the panel underneath stays open and is there again when the
    // credits close.
    EXPECT_FALSE(credits->darken());
    EXPECT_TRUE(panels->settingsShown());
    tapCentre(*credits->thanksButton());
    EXPECT_EQ(dialogs->activeCount(), 0);
    EXPECT_TRUE(panels->settingsShown());
}

TEST_F(SettingsPanelTest, ContactUsOpensTheContactPage)
{
    startUi();
    openSettings();
    newClicks();
    tapCentre(*panels->contactUsButton());
    EXPECT_EQ(newClicks(), std::vector<double>{0.75});
    // DeviceServices records the address and opens no browser. The list must hold exactly one
    // entry, the address given to the panels in startUi.
    EXPECT_EQ(deviceServices->opened, std::vector<std::string>{CONTACT_URL});
    EXPECT_EQ(dialogs->activeCount(), 0);
}

// Needs no fixture: the panel tests run with the fixture's own address, so this one checks the
// constant in GameSettings.
TEST(ContactPageSetting, TheShippedContactPageIsAnHttpsPageTheBrowserAccepts)
{
    EXPECT_TRUE(runtime::UrlPolicy::isOpenable(GameSettings::CONTACT_PAGE_URL));
    EXPECT_EQ(runtime::UrlPolicy::scheme(GameSettings::CONTACT_PAGE_URL), "https");
}

// --- Game services -----------------------------------------------------------------------------

class GooglePlayTest : public SettingsPanelTest {
protected:
    // A failed ASSERT in openSettings is fatal here, and GoogleTest then skips the test body, so
    // the tests can use the panel's buttons without checking again.
    void SetUp() override
    {
        SettingsPanelTest::SetUp();
        startUi(TalvoroGame::ANDROID);
        openSettings();
    }
};

TEST_F(GooglePlayTest, SignInAndOutFollowTheAnswersAndTheSignInState)
{
    S_UIButton& login = *panels->googleLoginButton();
    // Moves the button from the sign-out pictures it was built with to the sign-in ones, as the
    // fake player starts signed out.
    ui->setGoogleGamesLoginButtonState();
    EXPECT_TRUE(shows(login, "GplusSignInBtn", "GplusSignInBtnSelected"));

    tapCentre(login);
    EXPECT_TRUE(shows(login, "GplusSignInBtn", "GplusSignInBtnSelected")); // no answer yet
    // Lets the waiting answer through; the tap alone only sends the request, so the pictures
    // change here and not before.
    fakes.release();
    EXPECT_TRUE(fakes.playGames->signedIn);
    EXPECT_TRUE(shows(login, "GplusSignOutBtn", "GplusSignOutBtnSelected"));
    EXPECT_EQ(shownError(), nullptr);

    // Signing out takes effect at once, with no answer to release.
    tapCentre(login);
    EXPECT_FALSE(fakes.playGames->signedIn);
    EXPECT_TRUE(shows(login, "GplusSignInBtn", "GplusSignInBtnSelected"));
    // One client serves both the sign-in and the sign-out; it is not created again.
    EXPECT_EQ(countOf("playGames.create()"), 1u);
}

TEST_F(GooglePlayTest, AFailedSignInIsToldAndTheButtonKeepsItsPictures)
{
    fakes.playGames->signInSucceeds = false;
    // Without this the button would still show its first pictures, and the check at the end could
    // not tell that the failure left the sign-in ones in place.
    ui->setGoogleGamesLoginButtonState();
    tapCentre(*panels->googleLoginButton());
    fakes.release();
    const auto error = shownError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->messageText()->text(), "Login to Google Play Games Service Failed. Please try again later.");
    EXPECT_TRUE(error->darken());
    EXPECT_TRUE(shows(*panels->googleLoginButton(), "GplusSignInBtn", "GplusSignInBtnSelected"));
}

TEST_F(GooglePlayTest, AchievementsAndLeaderboardsNeedASignedInPlayer)
{
    struct ViewCase {
        std::shared_ptr<S_UIButton> button;
        const char* message;
        const char* call;
    };
    for (const ViewCase& c :
         {ViewCase{panels->googleAchievementButton(),
                   "Not signed in to Google Play Game Services. Please log in before trying to view achievements.",
                   "playGames.showAchievements()"},
          ViewCase{panels->googleLeaderboardButton(),
                   "Not signed in to Google Play Game Services. Please log in before trying to view leaderboards.",
                   "playGames.showLeaderboards()"}}) {
        // Set on the fake directly, so each button is tried in both states without going through
        // the login button.
        fakes.playGames->signedIn = false;
        tapCentre(*c.button);
        const auto error = shownError();
        ASSERT_NE(error, nullptr) << c.call;
        EXPECT_EQ(error->messageText()->text(), c.message);
        EXPECT_EQ(countOf(c.call), 0u);
        // The message has to go before the second tap, so that finding no error afterwards means
        // none was raised.
        tapCentre(*error->okButton());

        fakes.playGames->signedIn = true;
        tapCentre(*c.button);
        EXPECT_EQ(shownError(), nullptr);
        // Exactly one in the whole test: the refused tap never reached the service.
        EXPECT_EQ(countOf(c.call), 1u);
    }
}

class GameCenterTest : public SettingsPanelTest {
protected:
    void SetUp() override
    {
        SettingsPanelTest::SetUp();
        startUi(TalvoroGame::APPLE);
        openSettings();
    }
};

TEST_F(GameCenterTest, TheButtonSignsInFirstAndHoldsTheLoadingCoverWhileTheViewIsOpen)
{
    newClicks();
    tapCentre(*panels->gameCenterButton());
    EXPECT_EQ(newClicks(), std::vector<double>{0.75});
    EXPECT_EQ(countOf("gameCenter.authenticateLocalPlayer()"), 1u);
    // The cover goes up with the tap, before the sign-in has been answered.
    EXPECT_EQ(ui->loadingCount(), 1);
    // Delivers the sign-in answer but leaves the view open, so the moment between the two can be
    // checked; release() below ends the view as well.
    fakes.outcomes.pump(); // signed in: the view opens
    EXPECT_EQ(countOf("gameCenter.showStandardAchievements()"), 1u);
    // Still 1: the cover raised for the sign-in carries over to the view and is not raised a
    // second time.
    EXPECT_EQ(ui->loadingCount(), 1);
    fakes.release(); // the view is closed
    EXPECT_EQ(ui->loadingCount(), 0);

    // Signed in now: straight to the view.
    tapCentre(*panels->gameCenterButton());
    // Unchanged from the first tap, so no second sign-in was asked for, while the count of views
    // goes up to 2.
    EXPECT_EQ(countOf("gameCenter.authenticateLocalPlayer()"), 1u);
    EXPECT_EQ(countOf("gameCenter.showStandardAchievements()"), 2u);
    EXPECT_EQ(ui->loadingCount(), 1);
    fakes.release();
    EXPECT_EQ(ui->loadingCount(), 0);
}

TEST_F(GameCenterTest, AFailedSignInShowsTheMessageAndLowersTheCover)
{
    fakes.gameCenter->authenticationSucceeds = false;
    tapCentre(*panels->gameCenterButton());
    fakes.release();
    const auto error = shownError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->messageText()->text(),
              "There was a problem logging into GameCenter. Please ensure GameCenter login is not blocked on your "
              "device and try again.");
    // The failure path has to lower the cover itself, as no view opens whose closing would do it.
    EXPECT_EQ(ui->loadingCount(), 0);
    EXPECT_EQ(countOf("gameCenter.showStandardAchievements()"), 0u);
}

} // namespace
