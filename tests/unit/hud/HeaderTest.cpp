// The two headers: what initialize builds and where, and how the headers slide in and out.

#include "HudFixture.h"

#include "platform/display/Image.h"

using hudtest::HudFixture;

namespace {

// The mode picks the header, so the same checks serve both. live and cached are not opposites: a
// flattened header with one enabled button is neither, so a test that expects cached cannot be
// rewritten as "not live".
class HeaderTest : public HudFixture {
protected:
    /// The buttons of a header.
    std::vector<std::shared_ptr<S_UIButton>> buttons(int mode) const
    {
        // A mode other than MENU_MODE, MODE_NULL included, falls through to the game header's
        // buttons, and header() chooses the same way. The two must agree, or live and cached would
        // mix one header's buttons with the other's picture.
        if (mode == GameUI::MENU_MODE)
            return {ui->hintsBtn(), ui->helpBtn(), ui->settingsBtn(), ui->resumeBtn()};
        return {ui->gameMenuBtn(), ui->gameHintsBtn()};
    }
    const std::shared_ptr<display::Sprite>& header(int mode) const
    {
        return mode == GameUI::MENU_MODE ? ui->header() : ui->gameHeader();
    }
    /// Whether a header is drawn live with every button taking taps.
    bool live(int mode) const
    {
        bool enabled = true;
        for (const auto& button : buttons(mode))
            enabled = enabled && button->isEnabled();
        return !header(mode)->isFlattened() && enabled;
    }
    /// Whether a header is drawn cached with no button taking taps.
    bool cached(int mode) const
    {
        // One enabled button turns this false for good. Negating live's result instead would
        // accept a header with some buttons on and some off.
        bool disabled = true;
        for (const auto& button : buttons(mode))
            disabled = disabled && !button->isEnabled();
        return header(mode)->isFlattened() && disabled;
    }
};

// An expected position in the parent's coordinates. Rows are paired by index with an array of
// display objects, and the label only serves the failure message.
struct Placed {
    const char* what;
    float x, y;
};

// The fixture has already called initialize, so the checks read its result directly.
TEST_F(HeaderTest, InitializeBuildsBothHeadersHiddenAboveTheTopAndTheDisplayInvisible)
{
    EXPECT_FALSE(ui->visible());
    EXPECT_EQ(ui->style(), GameUI::MODE_NULL);
    EXPECT_EQ(panels->builds, 1);
    ASSERT_EQ(ui->numChildren(), 3);
    // Child order is drawing order: the darkening cover comes first and so lies beneath both
    // headers, which stay undimmed while it is up.
    EXPECT_EQ(ui->getChildAt(0), ui->opaqueBackground());
    EXPECT_EQ(ui->getChildAt(1), ui->header());
    EXPECT_EQ(ui->getChildAt(2), ui->gameHeader());
    EXPECT_FALSE(ui->opaqueBackground()->visible());
    EXPECT_EQ(ui->loadingBackground()->parent(), nullptr);
    for (const auto& header : {ui->header(), ui->gameHeader()}) {
        EXPECT_FALSE(header->visible());
        EXPECT_FLOAT_EQ(header->x(), 0);
        // The menu header is 98 high, so at -98 its lower edge just touches the top of the
        // display. The game header starts from the same -98, although its own height is computed
        // differently.
        EXPECT_FLOAT_EQ(header->y(), -98);
    }
    EXPECT_FLOAT_EQ(ui->headerHeight(), 98); // the header panel picture
    EXPECT_FLOAT_EQ(ui->gamesHeaderHeight(), 6 + ui->gameMenuBtn()->height());
    EXPECT_EQ(ui->hintsText()->text(), "5");
    EXPECT_EQ(ui->gameHintsText()->text(), "5");
    EXPECT_EQ(ui->timerText()->text(), "0");

    // A second call builds nothing more.
    ui->initialize();
    EXPECT_EQ(ui->numChildren(), 3);
    EXPECT_EQ(panels->builds, 1);
}

TEST_F(HeaderTest, HeaderPartsStandWhereTheLayoutPutsThem)
{
    // Widths are read from the built buttons, so the expected places follow the pictures. The menu
    // buttons stand edge to edge from x = 1: with widths of 100, 80 and 90, help would be at 101,
    // settings at 181 and resume at 271.
    const float icon = ui->hintsBtn()->width();
    const float help = ui->helpBtn()->width();
    const float settings = ui->settingsBtn()->width();
    const float gameIcon = ui->gameHintsBtn()->width();
    const float timer = ui->timerBg()->width();
    const Placed menu[] = {{"hint icon", 1, 14},
                           {"hint counter", 1 + 40, 14},
                           {"help", 1 + icon, 14},
                           {"settings", 1 + icon + help, 14},
                           {"resume", 1 + icon + help + settings, 14}};
    // This order must match the rows above. The loop runs over the row count, so a row added
    // without its object would read past the end of this array.
    const display::DisplayObject* menuParts[] = {ui->hintsBtn().get(), ui->hintsText().get(), ui->helpBtn().get(),
                                                 ui->settingsBtn().get(), ui->resumeBtn().get()};
    for (std::size_t i = 0; i < std::size(menu); ++i) {
        EXPECT_EQ(menuParts[i]->parent(), ui->header().get()) << menu[i].what;
        EXPECT_FLOAT_EQ(menuParts[i]->x(), menu[i].x) << menu[i].what;
        EXPECT_FLOAT_EQ(menuParts[i]->y(), menu[i].y) << menu[i].what;
    }
    // These places are measured on a width of 640: the plate is centred on 320, and the hint
    // button ends 6 short of the right edge. Its counter starts 40 inside it, as on the menu
    // header.
    const Placed game[] = {{"back arrow", 6, 6},
                           {"timer plate", 320 - timer / 2, 10},
                           {"hint button", 640 - gameIcon - 6, 10},
                           {"hint counter", 640 - gameIcon - 6 + 40, 10}};
    const display::DisplayObject* gameParts[] = {ui->gameMenuBtn().get(), ui->timerBg().get(), ui->gameHintsBtn().get(),
                                                 ui->gameHintsText().get()};
    for (std::size_t i = 0; i < std::size(game); ++i) {
        EXPECT_EQ(gameParts[i]->parent(), ui->gameHeader().get()) << game[i].what;
        EXPECT_FLOAT_EQ(gameParts[i]->x(), game[i].x) << game[i].what;
        EXPECT_FLOAT_EQ(gameParts[i]->y(), game[i].y) << game[i].what;
    }
    EXPECT_FLOAT_EQ(ui->timerText()->x(), timer / 2 - 4);
    EXPECT_FLOAT_EQ(ui->timerText()->y(), -7);
    EXPECT_FLOAT_EQ(ui->timerText()->boxWidth(), 72);
    EXPECT_FLOAT_EQ(ui->timerText()->boxHeight(), 80);
    // The counter starts 40 into the icon and is 40 narrower than it, so its box ends at the
    // icon's right edge, where the help button begins.
    EXPECT_FLOAT_EQ(ui->hintsText()->boxWidth(), icon - 40);
    EXPECT_FLOAT_EQ(ui->hintsText()->boxHeight(), ui->hintsBtn()->height() - 10);
    // The counters lie over their hint buttons, so they must let touches through, or a tap on the
    // digits would miss the button. The casts bring different pointer types to one base so that
    // they fit in a single list.
    for (const display::DisplayObject* text : {static_cast<const display::DisplayObject*>(ui->hintsText().get()),
                                               static_cast<const display::DisplayObject*>(ui->gameHintsText().get()),
                                               static_cast<const display::DisplayObject*>(ui->timerBg().get())})
        EXPECT_FALSE(text->touchable());
    // The two hint icons are different pictures of the same name.
    EXPECT_NE(ui->hintsBtn()->upTexture(), ui->gameHintsBtn()->upTexture());
}

// Mode: which header slides in, with which easing's first bounce.
class FirstSlideIn : public HeaderTest, public ::testing::WithParamInterface<int> {};

// Runs once for each header. The clock stops at 0.8, 1.55 and 1.65 s, so the last two steps
// enclose the end of the slide at 1.6 s.
TEST_P(FirstSlideIn, TheFirstSlideInTakesOnePointSixSecondsCachedAndEndsLive)
{
    const int mode = GetParam();
    if (mode == GameUI::MENU_MODE)
        ui->showMenuScene();
    else
        ui->showGameScene();
    EXPECT_TRUE(ui->visible());
    EXPECT_EQ(ui->style(), mode);
    EXPECT_TRUE(header(mode)->visible());
    EXPECT_TRUE(cached(mode));
    const int other = mode == GameUI::MENU_MODE ? GameUI::GAME_MODE : GameUI::MENU_MODE;
    EXPECT_FALSE(header(other)->visible());

    // Halfway, only movement away from -98 is checked, because the exact height depends on the
    // easing curve.
    advance(0.8);
    EXPECT_GT(header(mode)->y(), -98);
    EXPECT_TRUE(cached(mode));
    advance(0.75);
    EXPECT_TRUE(cached(mode)) << "still sliding at 1.55 s";
    advance(0.1);
    EXPECT_FLOAT_EQ(header(mode)->y(), 0);
    EXPECT_FLOAT_EQ(header(mode)->x(), 0);
    EXPECT_TRUE(live(mode));

    // Asking for the mode already set changes nothing.
    header(mode)->setY(-5);
    // The -5 set by hand is a marker. A slide started by this call would finish within the two
    // seconds below and leave the header at 0 instead.
    if (mode == GameUI::MENU_MODE)
        ui->loadMenuScene();
    else
        ui->loadGameScene();
    advance(2);
    EXPECT_FLOAT_EQ(header(mode)->y(), -5);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, and the names must
// differ, so each mode gets a word as its suffix.
INSTANTIATE_TEST_SUITE_P(Modes, FirstSlideIn, ::testing::Values(GameUI::MENU_MODE, GameUI::GAME_MODE),
                         [](const auto& info) {
                             return info.param == GameUI::MENU_MODE ? "MenuHeader" : "GameHeader";
                         });

// The 0.8 s passed in is split into a wait of 0.1 s and a slide of 0.7 s. The clock stops at 0.09,
// 0.75 and 0.85 s: before the wait ends, shortly before the slide ends and just after it.
TEST_F(HeaderTest, HideMenuSlidesOutAfterATenthAndSetsEveryLaterSlideToSevenTenths)
{
    showHeader(GameUI::MENU_MODE);
    ui->hideMenu(0.8, GameUI::GAME_MODE);
    EXPECT_DOUBLE_EQ(ui->offsetDuration(), 0.7);
    EXPECT_TRUE(cached(GameUI::MENU_MODE));
    advance(0.09);
    EXPECT_FLOAT_EQ(ui->header()->y(), 0) << "the slide-out waits a tenth of a second";
    advance(0.66);
    EXPECT_TRUE(ui->header()->visible());
    EXPECT_LT(ui->header()->y(), 0);
    advance(0.1);
    EXPECT_FALSE(ui->header()->visible());
    EXPECT_FLOAT_EQ(ui->header()->y(), -98);
    EXPECT_TRUE(live(GameUI::MENU_MODE)) << "a hidden header's buttons are enabled again";

    // The next slide-in takes 0.7 s too.
    ui->showGameScene();
    // This is the game header's first slide, yet it does not take 1.6 s: it is unfinished at 0.65
    // s and done at 0.75 s. The length comes from the last hideMenu call, not from whether the
    // header has moved before.
    advance(0.65);
    EXPECT_TRUE(cached(GameUI::GAME_MODE));
    advance(0.1);
    EXPECT_FLOAT_EQ(ui->gameHeader()->y(), 0);
    EXPECT_TRUE(live(GameUI::GAME_MODE));
}

TEST_F(HeaderTest, HideMenuHidesOnlyTheHeadersAskedForAndShortDurationsGiveInstantSlides)
{
    showHeader(GameUI::GAME_MODE);
    // The step to the next level keeps the game header in place.
    ui->hideMenu(0.8, GameUI::GAME_MODE, true, false);
    advance(1);
    EXPECT_TRUE(ui->gameHeader()->visible());
    EXPECT_FLOAT_EQ(ui->gameHeader()->y(), 0);
    EXPECT_TRUE(live(GameUI::GAME_MODE));

    // Taking off the tenth gives 0, -0.05 and -1.1, and all three must end as 0, since a slide
    // cannot have a negative length.
    for (double half : {0.1, 0.05, -1.0}) {
        // Each pass leaves the header hidden at -98, so it is put back by hand for the next one.
        ui->gameHeader()->setY(0);
        ui->gameHeader()->setVisible(true);
        ui->hideMenu(half);
        EXPECT_DOUBLE_EQ(ui->offsetDuration(), 0) << half;
        advance(0.1 + 1.0 / 30);
        EXPECT_FALSE(ui->gameHeader()->visible()) << half;
        EXPECT_FLOAT_EQ(ui->gameHeader()->y(), -98) << half;
    }
}

TEST_F(HeaderTest, ASlideOutTakesOverASlideInFromWhereItStands)
{
    ui->showMenuScene();
    advance(0.5);
    // The height is read, not computed, so the test does not depend on the easing curve.
    const float reached = ui->header()->y();
    // Had the header not moved yet, the comparison below would hold without showing that the
    // slide-in was stopped midway.
    ASSERT_GT(reached, -98);
    ui->hideMenu(0.8);
    advance(0.09);
    EXPECT_FLOAT_EQ(ui->header()->y(), reached) << "the slide-in stopped where it stood";
    // This brings the time since hideMenu to 0.89 s, past the 0.8 s that wait and slide take
    // together.
    advance(0.8);
    EXPECT_FALSE(ui->header()->visible());
    EXPECT_FLOAT_EQ(ui->header()->y(), -98);
    EXPECT_TRUE(live(GameUI::MENU_MODE));
}

TEST_F(HeaderTest, ASlideInAskedForDuringASlideOutDoesNothingAndTheHeaderEndsHidden)
{
    showHeader(GameUI::GAME_MODE);
    ui->hideMenu(0.8);
    // The slide-out runs from 0.1 to 0.8 s, so at 0.3 s it is under way.
    advance(0.3);
    ui->showMenuScene(); // another mode, so the request reaches the slides
    ui->showGameScene();
    // The request is dropped, not queued: the header stays hidden although the game mode was asked
    // for last. Code that needs the header has to ask once the slide-out is over.
    advance(1);
    EXPECT_FALSE(ui->gameHeader()->visible());
    EXPECT_FLOAT_EQ(ui->gameHeader()->y(), -98);
}

TEST_F(HeaderTest, DialogHooksCacheAndFreeOnlyTheVisibleHeaders)
{
    showHeader(GameUI::MENU_MODE);
    ui->dialogActivating();
    EXPECT_TRUE(cached(GameUI::MENU_MODE));
    // The game header was never shown, so it was not flattened and its buttons were not disabled.
    // live does not look at visibility, which is why it holds here.
    EXPECT_TRUE(live(GameUI::GAME_MODE)) << "a hidden header is left alone";
    EXPECT_FALSE(ui->gameHeader()->isFlattened());
    ui->dialogDeactivating();
    EXPECT_TRUE(live(GameUI::MENU_MODE));
    EXPECT_TRUE(live(GameUI::GAME_MODE));
}

TEST_F(HeaderTest, AHeaderThatArrivesUnderADialogWaitsForItToClose)
{
    // No header is visible yet, so this call has nothing to cache. The open dialog has to be
    // remembered, because otherwise the end of the slide would free the header beneath it.
    ui->dialogActivating();
    showHeader(GameUI::MENU_MODE);
    EXPECT_FLOAT_EQ(ui->header()->y(), 0);
    EXPECT_TRUE(cached(GameUI::MENU_MODE));
    ui->dialogDeactivating();
    EXPECT_TRUE(live(GameUI::MENU_MODE));
}

TEST_F(HeaderTest, ADialogClosingWhileAHeaderSlidesLeavesItCachedUntilTheSlideEnds)
{
    // Sliding in when the dialog goes: it is still moving, so it stays cached and untouchable
    // until it has arrived.
    ui->dialogActivating();
    ui->showMenuScene();
    advance(0.5);
    ui->dialogDeactivating();
    EXPECT_TRUE(cached(GameUI::MENU_MODE)) << "no taps on a moving header";
    // The slide has now run 1.7 s in all, longer than its 1.6 s, and frees the header itself
    // because the dialog has gone.
    advance(1.2);
    EXPECT_FLOAT_EQ(ui->header()->y(), 0);
    EXPECT_TRUE(live(GameUI::MENU_MODE));
    // Sliding out likewise, and it ends hidden with its buttons free again.
    ui->dialogActivating();
    ui->hideMenu(0.8);
    advance(0.3);
    ui->dialogDeactivating();
    EXPECT_TRUE(cached(GameUI::MENU_MODE));
    advance(1);
    EXPECT_FALSE(ui->header()->visible());
    EXPECT_TRUE(live(GameUI::MENU_MODE));
}

} // namespace
