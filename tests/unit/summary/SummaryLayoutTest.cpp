// The level summary's figures, layout, carousel per platform and paging, buttons and back key.
#include "SummaryFixture.h"

#include "Dialogs/Transitions/DialogSlideTransition.h"
#include "UI/widgets/S_UIButton.h"
#include "UI/widgets/S_UIScrollContainer.h"

#include <gtest/gtest.h>

#include <optional>

using summarytest::SummaryFixture;

namespace {

// Groups the tests without parameters. The parameterized suites below derive from SummaryFixture
// on their own, because GoogleTest expects all tests of one suite to use the same fixture class.
class SummaryLayoutTest : public SummaryFixture {};

// --- Figures -------------------------------------------------------------------------------------

TEST_F(SummaryLayoutTest, FiguresComeFromTheCompletedLevelsOfTheRecord)
{
    // Each time is cut to whole seconds before it is added: 47 * 20 = 940, where adding first
    // would give 982.3.
    complete("2", 47, 20.9); // truncated to 20 each
    complete("1", 48);
    complete("3", 48);
    // A reference into the live record, so these entries are in place when the summary computes
    // its figures. A key counts by its shape, a set and one more part joined by "_"; the second
    // part need not be a number.
    auto& done = record()["levelCompleted"];
    done["2_x"] = 100;     // two parts: counted for set 2
    done["2_1_5"] = 500;   // three parts: ignored
    done["bogus"] = 7;     // one part: ignored
    done["9_0"] = 1;       // a set that does not exist: counted for nothing
    done["2_47"] = "fast"; // not a number: the level counts, its time adds nothing

    SummaryDialog& s = show(75, "2", 3, true);
    // 47 levels + "2_x" + "2_47" = 49 of 48, rounded to two decimals.
    EXPECT_DOUBLE_EQ(s.setCompletionPercent(), 1.02);
    // 940 from the 47 levels and 100 from "2_x" make 1040. The 75 passed to show is the time of
    // this win and is not added, since the total comes from the record alone.
    EXPECT_EQ(s.setTotalTime(), 47 * 20 + 100);
    // Set 2 has 49 entries for 48 levels and still counts as completed, beside sets 1 and 3, so a
    // surplus does no harm.
    EXPECT_EQ(s.totalSetsCompleted(), 3u);
    EXPECT_EQ(s.totalSetsCount(), 5u);
}

TEST_F(SummaryLayoutTest, ProgressIsRoundedAndAnUnknownSetHasNone)
{
    complete("1", 47);
    // 47 / 48 is 0.979..., which rounds to 0.98.
    EXPECT_DOUBLE_EQ(show(10, "1", 46, true).setCompletionPercent(), 0.98);
    // The first summary has to go before the next is shown, because a second dialog on the same
    // layer would be queued behind it.
    manager->removeDialog(summary);
    SummaryDialog& unknown = show(10, "7", 0, true);
    EXPECT_DOUBLE_EQ(unknown.setCompletionPercent(), 0);
    EXPECT_EQ(unknown.setTotalTime(), 0);
}

// --- Layout ----------------------------------------------------------------------------------------

TEST_F(SummaryLayoutTest, PanelCarouselAndButtonsStandWhereTheLayoutPutsThem)
{
    SummaryDialog& s = show(75, "1", 0, true);
    const display::Image& panel = *s.popUp();
    EXPECT_EQ(panel.texture(), uiPicture("DialogBackground"));
    EXPECT_FLOAT_EQ(panel.width(), 544);
    // 560 * 0.6 = 336. With the gap of 4 below it the panel's top is at 960 - 336 - 4 = 620, and
    // the same 336 + 4 gives the dialog's actual height of 340.
    EXPECT_FLOAT_EQ(panel.height(), 560 * 0.6f);
    EXPECT_FLOAT_EQ(panel.x(), 48);
    EXPECT_FLOAT_EQ(panel.y(), 960 - 336 - 4);
    EXPECT_FALSE(panel.touchable());
    EXPECT_FLOAT_EQ(s.actualHeight(), 340);

    const S_UIScrollContainer& carousel = *s.shareScroller();
    // The carousel is inset by 20 on both sides of the panel: 48 + 20 = 68 and 544 - 2 * 20 = 504.
    // Its top lies 35 below the panel's, at 620 + 35 = 655.
    EXPECT_FLOAT_EQ(carousel.x(), 68);
    EXPECT_FLOAT_EQ(carousel.y(), 655);
    EXPECT_FLOAT_EQ(carousel.actualWidth(), 504);
    EXPECT_FLOAT_EQ(carousel.actualHeight(), 110);
    EXPECT_EQ(carousel.margins().left + carousel.margins().top + carousel.margins().right + carousel.margins().bottom,
              0);
    EXPECT_EQ(carousel.horizontalScrollPolicy(), S_UIScrollContainer::SCROLL_POLICY_ON);
    EXPECT_TRUE(carousel.snapToPages());
    EXPECT_DOUBLE_EQ(carousel.pageWidth(), 430);
    EXPECT_DOUBLE_EQ(carousel.viewPortOffsetX(), 10);

    const S_UIButton& ok = *s.okButton();
    EXPECT_FLOAT_EQ(ok.width(), 300);
    // The panel's right edge is at 48 + 544 = 592, so the button ends 15 inside it, at 577, and
    // starts at 277. The menu arrow keeps the same inset on the left: 48 + 15 = 63.
    EXPECT_FLOAT_EQ(ok.x(), 48 + 544 - 300 - 15);
    EXPECT_FLOAT_EQ(ok.y(), 655 + 110 + 25);
    const S_UIButton& menu = *s.menuButton();
    EXPECT_EQ(menu.upTexture(), uiPicture("MenuBackArrow"));
    EXPECT_EQ(menu.downTexture(), nullptr);
    EXPECT_FLOAT_EQ(menu.x(), 63);
    EXPECT_FLOAT_EQ(menu.y(), 655 + 110 + 76 / 2.0f + 10);

    // ASSERT, because the next lines fetch children by index and the count has to be right first.
    ASSERT_EQ(s.numChildren(), 4);
    EXPECT_EQ(s.getChildAt(0), s.popUp());
    EXPECT_EQ(s.getChildAt(1), s.shareScroller());
    EXPECT_EQ(s.getChildAt(2), s.okButton());
    EXPECT_EQ(s.getChildAt(3), s.menuButton());
    EXPECT_FALSE(manager->isDarkened());
}

TEST_F(SummaryLayoutTest, ContinueGlowsOnTheFirstSummaryOnlyAndTheFlagIsSavedAtOnce)
{
    // The fixture gives each record this flag, so it is erased here to get a player who has not
    // seen a summary yet.
    record().erase(SummaryDialog::CONTINUE_HIGHLIGHTED_KEY);
    const std::optional<display::GlowFilter> glow = show(10, "1", 0, true).okButton()->filter();
    ASSERT_TRUE(glow.has_value());
    EXPECT_EQ(glow->color, 0xFFE870u);
    EXPECT_FLOAT_EQ(glow->strength, 1);
    EXPECT_FLOAT_EQ(glow->blur, 5);
    EXPECT_FLOAT_EQ(glow->resolution, 0.5f);
    // Read back from the file and not from the record in memory, which proves that showing the
    // summary saved the flag without any further call.
    EXPECT_EQ(storageFile()["userData"][SummaryDialog::CONTINUE_HIGHLIGHTED_KEY], true);

    manager->removeDialog(summary);
    EXPECT_FALSE(show(10, "1", 1, true).okButton()->filter().has_value());
}

// --- Carousel per platform ---------------------------------------------------------------------------

struct CarouselCase {
    const char* name;
    const char* device;
    // The switches from here to googleSignedIn are copied into the service fakes. They say what
    // the services offer, and the device decides in addition which panels are made.
    bool socialNetwork;
    bool email;
    bool gameCenter;
    bool googleGames;
    bool googleSignedIn;
    // Positions of the social, short-message, Game Center, Google and e-mail panels (-1: absent).
    float facebook, twitter, center, google, mail;
};

// GoogleTest finds this function by argument-dependent lookup and prints the case's name in
// messages in place of the struct's bytes.
void PrintTo(const CarouselCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface is added as a second base because SummaryFixture already brings the
// GoogleTest test class with it.
class SummaryCarouselTest : public SummaryFixture, public ::testing::WithParamInterface<CarouselCase> {};

TEST_P(SummaryCarouselTest, PanelsFollowThePlatformAndStandInStepsOf430)
{
    const CarouselCase& c = GetParam();
    // The fakes are set before show builds the summary, which chooses its panels from what the
    // services report by then.
    fakes.sharing->socialNetwork = c.socialNetwork;
    fakes.sharing->email = c.email;
    fakes.gameCenter->supported = c.gameCenter;
    fakes.playGames->supported = c.googleGames;
    fakes.playGames->signedIn = c.googleSignedIn;
    actAs(c.device);
    SummaryDialog& s = show(10, "1", 0, true);
    const std::pair<const display::ImagePtr&, float> expected[] = {{s.facebookSharePanel(), c.facebook},
                                                                   {s.twitterSharePanel(), c.twitter},
                                                                   {s.gameCenterPanel(), c.center},
                                                                   {s.gameServicesPanel(), c.google},
                                                                   {s.emailSharePanel(), c.mail}};
    const char* pictures[] = {"btnFacebookShare", "btnTwitterShare", "btnGamecenterShare", "btnGameServicesShare",
                              "btnEmailShare"};
    int made = 0;
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& [panel, x] = expected[i];
        if (x < 0) {
            EXPECT_EQ(panel, nullptr) << pictures[i];
            continue;
        }
        ASSERT_NE(panel, nullptr) << pictures[i];
        ++made;
        EXPECT_EQ(panel->texture(), uiPicture(pictures[i]));
        EXPECT_EQ(panel->parent(), s.shareScroller()->viewPort().get());
        EXPECT_FLOAT_EQ(panel->x(), x) << pictures[i];
        EXPECT_FLOAT_EQ(panel->y(), 0);
    }
    // Counting the children also catches a panel that was made but that none of the accessors
    // above returns.
    EXPECT_EQ(s.shareScroller()->viewPort()->numChildren(), made);
}

// The first panel stands at 5 with a social network and at 15 without, and each further one 430 to
// the right: 5, 435, 865, 1295 or 15, 445. An absent panel leaves no gap: once the player is
// signed in on "android", the Google panel goes and e-mail moves from 1295 to 865. On "desktop"
// the Game Center and Google panels stay absent although both services are switched on.
INSTANTIATE_TEST_SUITE_P(
    Platforms, SummaryCarouselTest,
    ::testing::Values(
        CarouselCase{"DesktopWithEverySharingFeature", "desktop", true, true, true, true, false, 5, 435, -1, -1, 865},
        CarouselCase{"DesktopWithoutSocialNetwork", "desktop", false, true, true, true, false, -1, 15, -1, -1, 445},
        CarouselCase{"IOSWithGameCenter", "ios", true, true, true, false, false, 5, 435, 865, -1, 1295},
        CarouselCase{"IOSWithoutGameCenter", "ios", false, true, false, false, false, -1, 15, -1, -1, 445},
        CarouselCase{"AndroidSignedOut", "android", true, true, false, true, false, 5, 435, -1, 865, 1295},
        CarouselCase{"AndroidSignedIn", "android", true, true, false, true, true, 5, 435, -1, -1, 865},
        CarouselCase{"AndroidWithoutTheService", "android", false, true, true, false, false, -1, 15, -1, -1, 445},
        CarouselCase{"KindleHasNoEmail", "kindle", true, true, false, true, false, 5, 435, -1, 865, -1},
        CarouselCase{"NoEmailClient", "ios", false, false, true, false, false, -1, 15, 445, -1, -1}),
    [](const ::testing::TestParamInfo<CarouselCase>& info) { return std::string(info.param.name); });

TEST_F(SummaryLayoutTest, TheCarouselPagesByDraggingAndADragIsNoShare)
{
    actAs("ios");
    SummaryDialog& s = show(10, "1", 0, true);
    S_UIScrollContainer& carousel = *s.shareScroller();
    // Taken as the starting point so that the check below measures the distance moved and does not
    // assume that the first page rests at 0.
    const double page0 = carousel.horizontalScrollPosition();
    // A finger that lands on the first panel and pulls left 300 units, past half a page: a drag
    // that ends on a panel.
    const float y = 655 + 50;
    stage->touchProcessor().began(1, {540, y});
    for (int i = 1; i <= 15; ++i) {
        stage->touchProcessor().moved(1, {540 - 20.0f * i, y});
        advance(1.0 / 30);
    }
    EXPECT_TRUE(carousel.isDragging());
    stage->touchProcessor().ended(1, {240, y});
    // Time for the carousel to settle on a page after the finger lifts: 300 units exceed half of
    // 430, so it goes on to the next page and does not spring back.
    advance(0.6);
    EXPECT_EQ(carousel.horizontalPageIndex(), 1);
    EXPECT_DOUBLE_EQ(carousel.horizontalScrollPosition(), page0 + 430);
    EXPECT_FALSE(carousel.isDragging());
    // The finger was lifted over a panel, so an empty log shows that the drag was not taken for a
    // tap. front() is evaluated only when the check fails, when the log has an entry.
    EXPECT_TRUE(fakes.log.calls().empty()) << fakes.log.calls().front();
    EXPECT_TRUE(playedVolumes().empty()) << "no share started";

    // The second page shows the short-message panel; a tap on it now shares.
    const display::Rectangle message = s.twitterSharePanel()->getBounds(stage.get());
    const display::Rectangle window = carousel.getBounds(stage.get());
    // The whole panel must lie inside the carousel's window, which shows that the page came to
    // rest in the right place before it is tapped.
    EXPECT_GE(message.x, window.x);
    EXPECT_LE(message.x + message.width, window.x + window.width);
    tapPanel(*s.twitterSharePanel());
    EXPECT_TRUE(fakes.log.contains("sharing.showShortMessageComposer(" + s.shortMessage() + ")"));
}

// --- Buttons and the back key ----------------------------------------------------------------------------

struct CloseCase {
    const char* name;
    bool viaMenu; // else Continue
    bool answer;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class SummaryCloseTest : public SummaryFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(SummaryCloseTest, AButtonPlaysTheSoundAnswersWhileShownAndRemovesTheSummary)
{
    const CloseCase& c = GetParam();
    bool shownDuringAnswer = false;
    // Built here and not through show, because the callback must look at the manager at the moment
    // the answer is given.
    summary = std::make_shared<SummaryDialog>(nullptr, 10, "1", 0, 0, true, [&](bool toMenu) {
        answers.push_back(toMenu);
        shownDuringAnswer = manager->currentDialog() != nullptr;
    });
    manager->displayDialog(summary, DialogManager::DIALOG_LAYER);
    const std::shared_ptr<S_UIButton> button = c.viaMenu ? summary->menuButton() : summary->okButton();
    const std::weak_ptr<SummaryDialog> shown = summary;
    // Drops the fixture's own reference, so that expired() at the end can show that nothing keeps
    // the removed summary alive. The button is held separately, which lets the second tap still
    // use it.
    summary.reset();

    tapCentre(*button);
    tapCentre(*button); // a second tap reaches a removed dialog and does nothing
    EXPECT_EQ(answers, std::vector<bool>{c.answer});
    EXPECT_TRUE(shownDuringAnswer);
    // One entry for two taps: the second one plays no sound, just as it gives no second answer.
    EXPECT_EQ(playedVolumes(), std::vector<double>{0.75});
    EXPECT_EQ(manager->currentDialog(), nullptr);
    EXPECT_TRUE(shown.expired());
}

INSTANTIATE_TEST_SUITE_P(Buttons, SummaryCloseTest,
                         ::testing::Values(CloseCase{"Continue", false, false}, CloseCase{"MenuArrow", true, true}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(SummaryLayoutTest, TheBackKeyIsTheMenuArrowOnceTheSlideHasEnded)
{
    SummaryDialog& s = show(10, "1", 0, true, true);
    EXPECT_FLOAT_EQ(s.y(), 960) << "the slide starts one stage height below";
    // The slide takes 0.75 seconds, so 0.4 is in the middle of it and the further 0.4 below, 0.8
    // in all, is past its end.
    advance(0.4);
    EXPECT_TRUE(manager->isTransitioning());
    backKey();
    // A back key during the slide is dropped and not kept for later: after the slide it takes a
    // new press to get the single answer.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(manager->currentDialog(), summary);
    advance(0.4);
    EXPECT_FLOAT_EQ(s.y(), 0);
    EXPECT_FALSE(manager->isTransitioning());
    backKey();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(playedVolumes(), std::vector<double>{0.75});
    EXPECT_EQ(manager->currentDialog(), nullptr);
}

TEST_F(SummaryLayoutTest, DialogsQueuedBehindTheSummaryShowWhenItIsRemoved)
{
    show(10, "1", 0, true);
    auto toast = std::make_shared<dialogtest::StubDialog>();
    manager->displayDialog(toast, DialogManager::DIALOG_LAYER);
    // The layer shows one dialog at a time, so the second one waits in the queue until Continue
    // removes the summary.
    EXPECT_EQ(manager->queuedDialogs(DialogManager::DIALOG_LAYER).size(), 1u);
    tapCentre(*summary->okButton());
    EXPECT_EQ(manager->currentDialog(), toast);
    // SummaryFixture's own TearDown code removes only the summary, so this dialog is taken off the
    // manager here.
    manager->removeDialog(toast);
}

} // namespace
