// The level summary's reports at construction and its share panels: what reaches each client,
// with which text, what the player is shown when a service says no, and the loading cover.
#include "SummaryFixture.h"

#include "Dialogs/ErrorDialog.h"
#include "Dialogs/InfoDialog.h"
#include "UI/GameUI.h"

#include <gtest/gtest.h>

using summarytest::SummaryFixture;

namespace {

// Ends the short message and the e-mail text, and goes out as the feed post's own link; the feed's
// message text does not contain it.
constexpr char LINK[] = "https://talvoro.app";

// Adds the two things the tests here read after each step: how many covers are up, and the one
// message box on screen.
class SummarySharingTest : public SummaryFixture {
protected:
    // A count, not a flag: two sheets open at once read 2, and a cover that nobody lowered still
    // shows as non-zero after the release.
    int cover() const { return ui->loadingCount(); }

    /// The one message box shown on layer 4: its text, and whether it is an error (else a notice).
    std::pair<std::string, bool> message() const
    {
        // A wrong number of boxes is reported as a failure here and gives an empty text, so the
        // caller's comparison fails as well.
        const std::vector<DialogPtr> shown = messages();
        EXPECT_EQ(shown.size(), 1u);
        // EXPECT_EQ does not leave the function, so this return keeps front() from being called on
        // an empty list. ASSERT_EQ cannot stand here, as it needs a function that returns void.
        if (shown.size() != 1)
            return {"", false};
        // Checked for every box read through this helper, so no test has to ask for the darkened
        // background itself.
        EXPECT_TRUE(shown.front()->darken());
        const auto* box = dynamic_cast<const MessageDialog*>(shown.front().get());
        // Whatever is not an ErrorDialog counts as a notice here; a test that needs the exact
        // notice type has to check it too.
        return {box->messageText()->text(), dynamic_cast<const ErrorDialog*>(box) != nullptr};
    }
};

// --- Texts -----------------------------------------------------------------------------------------

TEST_F(SummarySharingTest, TextsNameTheLevelAndTheFormattedTime)
{
    // The level index counts from 0 and the texts from 1, so 11 is shown as 12.
    SummaryDialog& s = show(3725, "4", 11, true); // 1 h 2 min 5 s, level 4-12
    EXPECT_EQ(s.feedMessage(), "I beat level 4-12 in 01:02:05! Can you do better?!?");
    EXPECT_EQ(s.shortMessage(), std::string("I beat level 4-12 in 01:02:05! #Talvoro ") + LINK);
    EXPECT_EQ(s.emailBody(), std::string("I beat level 4-12 in 01:02:05! ") + LINK);
    // The web text has spaces around its "-", form-encoded: nothing of it reaches the address raw.
    EXPECT_EQ(s.webShareURL(), "https://twitter.com/intent/tweet?source=webclient&related=talvorogames%2Ctalvoro"
                               "&text=I+beat+level+4+-+12+in+01%3A02%3A05%21+%23Talvoro+https%3A%2F%2Ftalvoro.app");
}

// Raw, the "&" would end the text parameter early and the rest would be read as a parameter of its
// own. Escaped, "&" is %26 and "=" is %3D, while a space becomes "+".
TEST_F(SummarySharingTest, TheWebAddressEncodesEveryByteOfTheText)
{
    // A set id with characters that would break the query: they are escaped like the rest.
    SummaryDialog& s = show(5, "a&b=c d", 0, true);
    const std::string url = s.webShareURL();
    // Index 0 gives level 1, and 5 seconds are padded to 00:00:05, whose colons become %3A.
    EXPECT_NE(url.find("text=I+beat+level+a%26b%3Dc+d+-+1+in+00%3A00%3A05"), std::string::npos) << url;
    EXPECT_EQ(url.find(' '), std::string::npos);
}

// --- Reports at construction -----------------------------------------------------------------------------

struct ReportCase {
    // Also the last part of the generated test's name, so it may hold just letters, digits and
    // underscores and must differ from case to case.
    const char* name;
    // Chooses the service to report to: "ios" leads to Game Center, "android" to Google Play games
    // and "desktop" to neither.
    const char* device;
    bool signedIn;      // Game Center authenticated, or a Google player signed in
    unsigned completed; // levels of set "1" completed (of 48), each in 30 s
    bool allSets;       // every other set complete too
    // Decides whether the set's total time is sent, but just for a complete set: with 47 of 48
    // levels an improved time sends no score.
    bool improved;
    // Compared as a whole list, so the order counts and an extra call fails the case.
    std::vector<std::string> calls; // after every answer has come
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failures, where it
// would otherwise dump the struct's bytes.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

// The fixture is already a test class, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class SummaryReportTest : public SummarySharingTest, public ::testing::WithParamInterface<ReportCase> {};

// The reports are made while the summary is built, so the sign-in state, the progress and the
// device must all be in place before show().
TEST_P(SummaryReportTest, BuildingTheSummaryReportsTheSetToTheGameService)
{
    const ReportCase& c = GetParam();
    // Both services get the same state, so the device alone decides which of them is called.
    fakes.gameCenter->signedIn = c.signedIn;
    fakes.playGames->signedIn = c.signedIn;
    if (c.allSets)
        completeAll();
    complete("1", c.completed);
    actAs(c.device);
    // Drops whatever the preparation logged; what remains afterwards comes from building the
    // summary and from the answers to its calls.
    fakes.log.clear();
    show(30, "1", 0, c.improved);
    // Game Center's progress reports are sent after the loaded achievements have arrived, so
    // without this the log would end at the load calls.
    fakes.release();
    EXPECT_EQ(fakes.log.calls(), c.calls);
    EXPECT_EQ(cover(), 0) << "no report holds the cover";
}

INSTANTIATE_TEST_SUITE_P(
    Reports, SummaryReportTest,
    ::testing::Values(
        ReportCase{"GameCenterSetCompletedWithABetterTime",
                   "ios",
                   true,
                   48,
                   false,
                   true,
                   {"gameCenter.reportScore(grp.set_1,1440,0,)", "gameCenter.loadAchievements()",
                    "gameCenter.loadAchievements()", "gameCenter.reportAchievement(grp.beat_set_1,1,1,0,)",
                    "gameCenter.reportAchievement(grp.beat_all_sets,0.2,1,0,)"}},
        ReportCase{"GameCenterCompleteSetWithoutABetterTime",
                   "ios",
                   true,
                   48,
                   true,
                   false,
                   {"gameCenter.loadAchievements()", "gameCenter.loadAchievements()",
                    "gameCenter.reportAchievement(grp.beat_set_1,1,1,0,)",
                    "gameCenter.reportAchievement(grp.beat_all_sets,1,1,0,)"}},
        ReportCase{"GameCenterNoCompleteSetSendsNoAllSetsShare",
                   "ios",
                   true,
                   47,
                   false,
                   true,
                   {"gameCenter.loadAchievements()", "gameCenter.reportAchievement(grp.beat_set_1,0.98,1,0,)"}},
        ReportCase{"GameCenterNotSignedInReportsNothing", "ios", false, 48, false, true, {}},
        ReportCase{
            "GoogleSetCompletedWithABetterTime",
            "android",
            true,
            48,
            false,
            true,
            {"playGames.unlockAchievement(achievement_set_1)", "playGames.submitScore(leaderboard_set_1,1440000)"}},
        ReportCase{
            "GoogleEverySetComplete",
            "android",
            true,
            48,
            true,
            false,
            {"playGames.unlockAchievement(achievement_set_1)", "playGames.unlockAchievement(achievement_all_sets)"}},
        ReportCase{"GoogleSetNotComplete", "android", true, 10, false, true, {}},
        ReportCase{"GoogleNotSignedInReportsNothing", "android", false, 48, false, true, {}},
        ReportCase{"DesktopReportsNothing", "desktop", true, 48, true, true, {}}),
    [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

// A single load is expected, where a complete set causes two: the all-sets share of 0 is dropped
// before its achievements are asked for, so the 0.1 on record is not even compared.
TEST_F(SummarySharingTest, GameCenterReportsOnlyProgressBeyondWhatThePlayerHas)
{
    fakes.gameCenter->signedIn = true;
    fakes.gameCenter->achievements = {{"grp.beat_set_1", 0.5}, {"grp.beat_all_sets", 0.1}};
    complete("1", 12);
    actAs("ios");
    fakes.log.clear();
    show(30, "1", 11, true);
    fakes.release();
    // 12/48 = 0.25 is less than the 0.5 the player has; an all-sets share of 0 is never sent.
    EXPECT_EQ(fakes.log.calls(), std::vector<std::string>{"gameCenter.loadAchievements()"});
}

// --- Social network ------------------------------------------------------------------------------------

TEST_F(SummarySharingTest, TheSocialPostGoesStraightToTheFeedWhenSignedIn)
{
    // With the player signed in, the tap leads to the feed without a sign-in before it.
    fakes.sharing->signedIn = true;
    SummaryDialog& s = show(75, "2", 4, true);
    tapPanel(*s.facebookSharePanel());
    EXPECT_EQ(playedVolumes(), std::vector<double>{0.75});
    EXPECT_EQ(cover(), 1);
    // Read before any answer is delivered: the complete post is handed over during the tap itself.
    const services::FeedPost& post = fakes.sharing->lastPost;
    EXPECT_EQ(post.name, "I'm playing Talvoro!");
    EXPECT_EQ(post.caption, "The challenging new word game");
    EXPECT_EQ(post.description, "Try it out!");
    EXPECT_EQ(post.message, "I beat level 2-5 in 00:01:15! Can you do better?!?");
    EXPECT_EQ(post.link, LINK);
    EXPECT_EQ(post.picture, "https://talvoro.app/images/FBPostIcon.jpg");
    fakes.release();
    EXPECT_EQ(cover(), 0);
    EXPECT_EQ(manager->currentDialog(), summary) << "sharing never closes the summary";
}

// One way the sign-in can end, with what the player then sees: an error box, the feed, or nothing.
struct SignInCase {
    const char* name;
    services::ShareOutcome outcome;
    // Shown in an error box when it is not empty. An empty text means no box at all, even for a
    // failure.
    const char* playerMessage;
    // True for the successful sign-in alone; it also tells whether the cover stays up once the
    // sign-in has answered.
    bool feedShown;
};

// Names the case in failure output, as for the report cases.
void PrintTo(const SignInCase& c, std::ostream* os) { *os << c.name; }

class SummarySocialSignInTest : public SummarySharingTest, public ::testing::WithParamInterface<SignInCase> {};

// Starts signed out, so the tap may ask for the sign-in and nothing else; the feed has to wait for
// the answer.
TEST_P(SummarySocialSignInTest, ASignInComesFirstAndOnlyAPlayerTextIsShown)
{
    const SignInCase& c = GetParam();
    fakes.sharing->signInOutcome = {c.outcome, c.playerMessage};
    SummaryDialog& s = show(75, "2", 4, true);
    tapPanel(*s.facebookSharePanel());
    // The exact list shows that the feed is not requested together with the sign-in.
    EXPECT_EQ(fakes.log.calls(), std::vector<std::string>{"sharing.signInToSocialNetwork()"});
    EXPECT_EQ(cover(), 1);
    // Delivering everything at once would also end the feed, and the state between the two answers
    // could not be checked.
    fakes.outcomes.pump(); // the sign-in's answer only
    // Compared with the expected flag, so a feed that opens after a failed or cancelled sign-in
    // fails as much as one that stays away after a good one.
    EXPECT_EQ(fakes.log.contains("sharing.showFeedDialog(" + s.feedMessage() + ")"), c.feedShown);
    if (std::string(c.playerMessage).empty())
        EXPECT_TRUE(messages().empty());
    else
        EXPECT_EQ(message(), std::make_pair(std::string(c.playerMessage), true));
    // After a good sign-in the feed's cover replaces the sign-in's. A count of 2 would mean the
    // first was kept, and 0 that the screen was free while the feed is open.
    EXPECT_EQ(cover(), c.feedShown ? 1 : 0) << "the feed holds the cover; the sign-in has let go of it";
    fakes.release();
    EXPECT_EQ(cover(), 0);
}

// The two failures differ in their text alone, which shows that the text and not the outcome
// decides about the box.
INSTANTIATE_TEST_SUITE_P(Outcomes, SummarySocialSignInTest,
                         ::testing::Values(SignInCase{"SignedIn", services::ShareOutcome::SignedIn, "", true},
                                           SignInCase{"FailedWithAText", services::ShareOutcome::Failed,
                                                      "The network is unreachable.", false},
                                           SignInCase{"FailedSilently", services::ShareOutcome::Failed, "", false},
                                           SignInCase{"Cancelled", services::ShareOutcome::Cancelled, "", false}),
                         [](const ::testing::TestParamInfo<SignInCase>& info) { return std::string(info.param.name); });

// --- Short message ----------------------------------------------------------------------------------------

TEST_F(SummarySharingTest, TheShortMessageUsesTheComposerAndItsFailureLowersTheCover)
{
    // One summary serves all three rounds, so each later tap also shows that the sheet before it
    // gave the panel free again, whatever its outcome.
    SummaryDialog& s = show(75, "2", 4, true);
    for (services::ShareOutcome outcome :
         {services::ShareOutcome::Finished, services::ShareOutcome::Cancelled, services::ShareOutcome::Failed}) {
        fakes.sharing->shortMessageOutcome = outcome;
        tapPanel(*s.twitterSharePanel());
        EXPECT_EQ(fakes.sharing->lastShortMessage, std::string("I beat level 2-5 in 00:01:15! #Talvoro ") + LINK);
        EXPECT_EQ(cover(), 1);
        fakes.release();
        EXPECT_EQ(cover(), 0);
    }
    // One sound for each tap, none for an outcome.
    EXPECT_EQ(playedVolumes(), (std::vector<double>{0.75, 0.75, 0.75}));
    // With a composer at hand the web page is not used, not even after the composer has failed.
    EXPECT_TRUE(opened.empty());
}

TEST_F(SummarySharingTest, WithoutAComposerTheShortMessageOpensTheWebPage)
{
    fakes.sharing->shortMessages = false;
    SummaryDialog& s = show(75, "2", 4, true);
    tapPanel(*s.twitterSharePanel());
    EXPECT_EQ(opened, std::vector<std::string>{s.webShareURL()});
    EXPECT_EQ(playedVolumes(), std::vector<double>{0.75});
    // No cover goes up, since the web page gives no answer that could take it down again.
    EXPECT_EQ(cover(), 0);
    EXPECT_TRUE(fakes.log.calls().empty());
}

// --- Game Center -----------------------------------------------------------------------------------------

TEST_F(SummarySharingTest, GameCenterChallengesWithTheSetTimeOrTheSetProgress)
{
    fakes.gameCenter->signedIn = true;
    // 48 levels of 75 s make 3600 s, which the challenge text shows as 01:00:00.
    complete("1", 48, 75);
    actAs("ios");
    // A better time on a complete set: the set's total time as a challenge.
    show(75, "1", 0, true);
    // Lets the reports of the construction finish before the log is cleared, so that the next
    // check sees the tap's call alone.
    fakes.release();
    fakes.log.clear();
    tapPanel(*summary->gameCenterPanel());
    // The number before the text is 1 for a challenge; the reports made at construction carry 0
    // there and no text.
    EXPECT_EQ(fakes.log.calls(), std::vector<std::string>{"gameCenter.reportScore(grp.set_1,3600,1,My total time for "
                                                          "set 1 is 01:00:00! Can you do better?!?)"});
    EXPECT_EQ(cover(), 1);
    fakes.release();
    EXPECT_EQ(cover(), 0);
    EXPECT_TRUE(playedVolumes().empty()) << "Game Center shares without a sound";

    // No better time: the progress, 100 % through the set.
    manager->removeDialog(summary);
    // The set is still complete; without an improved time the panel falls back from the total time
    // to the progress.
    show(80, "1", 0, false);
    fakes.release();
    fakes.log.clear();
    tapPanel(*summary->gameCenterPanel());
    EXPECT_EQ(fakes.log.calls(), std::vector<std::string>{"gameCenter.reportAchievement(grp.beat_set_1,1,0,1,I am "
                                                          "100% through set 1! Can you get further?!?)"});
    EXPECT_EQ(cover(), 1);
    fakes.release();
    EXPECT_EQ(cover(), 0);
}

// Cutting 28.999... down to a whole number would say 28 % beside a reported share of 0.29. The
// text must name the same percentage as the share.
TEST_F(SummarySharingTest, TheProgressChallengeGivesTheWholePercentOfTheRoundedShare)
{
    // 14/48 rounds to 0.29, whose hundredfold is 28.999... in binary: the player is 29 % through.
    fakes.gameCenter->signedIn = true;
    complete("1", 14);
    actAs("ios");
    // The time is improved, but with 14 of 48 levels the set has no total time to challenge with,
    // so the progress is sent.
    show(30, "1", 13, true);
    fakes.release();
    fakes.log.clear();
    tapPanel(*summary->gameCenterPanel());
    EXPECT_EQ(fakes.log.calls(), std::vector<std::string>{"gameCenter.reportAchievement(grp.beat_set_1,0.29,0,1,I am "
                                                          "29% through set 1! Can you get further?!?)"});
}

// Goes through one failed and one successful attempt on the same summary, so the failure must
// leave the panel usable.
TEST_F(SummarySharingTest, GameCenterSignsInFirstAndAFailedSignInIsShown)
{
    // Half of the 48 levels, which becomes the share 0.5 and the 50% in the text below.
    complete("1", 24);
    actAs("ios");
    show(30, "1", 0, true);
    EXPECT_TRUE(fakes.log.calls().empty()) << "nothing is reported before the player signs in";

    fakes.gameCenter->authenticationSucceeds = false;
    tapPanel(*summary->gameCenterPanel());
    EXPECT_EQ(cover(), 1);
    tapPanel(*summary->gameCenterPanel()); // a sign-in is running: nothing more
    EXPECT_EQ(fakes.log.calls(), std::vector<std::string>{"gameCenter.authenticateLocalPlayer()"});
    fakes.release();
    EXPECT_EQ(cover(), 0);
    EXPECT_EQ(message(), std::make_pair(SummaryDialog::GAME_CENTER_LOGIN_FAILED, true));
    EXPECT_EQ(manager->currentDialog()->layerTag(), DialogManager::ERROR_LAYER);
    // Closes the box, so that the last check for messages sees just what the second attempt
    // raises.
    tapCentre(*dynamic_cast<ErrorDialog&>(*messages().front()).okButton());

    fakes.log.clear();
    fakes.gameCenter->authenticationSucceeds = true;
    tapPanel(*summary->gameCenterPanel());
    fakes.release();
    // The challenge follows the sign-in without another tap. The ordinary progress report that the
    // construction left out is not made up for here.
    EXPECT_EQ(fakes.log.calls(),
              (std::vector<std::string>{"gameCenter.authenticateLocalPlayer()",
                                        "gameCenter.reportAchievement(grp.beat_set_1,0.5,0,1,I am 50% through set 1! "
                                        "Can you get further?!?)"}));
    EXPECT_EQ(cover(), 0);
    EXPECT_TRUE(messages().empty());
}

// --- Google Play games -----------------------------------------------------------------------------------

TEST_F(SummarySharingTest, TheGooglePanelSignsInReportsAndThenSaysItIsConnected)
{
    complete("1", 48);
    // The sign-in's catch-up has run before: what follows is the summary's own reports.
    record()[TalvoroGame::GOOGLE_GAMES_DATA_FIXED] = true;
    // With either mark missing, the sign-in could add calls of its own to the exact list expected
    // below.
    record()[TalvoroGame::GOOGLE_GAMES_DATA_FIXED_AGAIN] = true;
    actAs("android");
    fakes.log.clear();
    show(30, "1", 0, true);
    EXPECT_TRUE(fakes.log.calls().empty()) << "nothing is reported before the player signs in";

    fakes.playGames->signInSucceeds = false;
    tapPanel(*summary->gameServicesPanel());
    EXPECT_EQ(cover(), 1);
    fakes.release();
    EXPECT_EQ(cover(), 0);
    // A failed sign-in is an error box, while the notice at the end of this test is not.
    EXPECT_EQ(message(), std::make_pair(SummaryDialog::GOOGLE_LOGIN_FAILED, true));
    tapCentre(*dynamic_cast<ErrorDialog&>(*messages().front()).okButton());

    fakes.log.clear();
    fakes.playGames->signInSucceeds = true;
    tapPanel(*summary->gameServicesPanel());
    fakes.release();
    // Unlike the Game Center panel, this one sends what the construction held back: the
    // achievement of the complete set and its total of 1440 s in milliseconds.
    EXPECT_EQ(fakes.log.calls(),
              (std::vector<std::string>{"playGames.signIn()", "playGames.unlockAchievement(achievement_set_1)",
                                        "playGames.submitScore(leaderboard_set_1,1440000)"}));
    EXPECT_EQ(cover(), 0);
    EXPECT_TRUE(messages().empty());

    // The panel stays; now it only tells the player.
    fakes.log.clear();
    tapPanel(*summary->gameServicesPanel());
    EXPECT_EQ(message(), std::make_pair(SummaryDialog::GOOGLE_ALREADY_CONNECTED, false));
    // The helper calls anything but an error a notice, so the type is checked here.
    EXPECT_NE(dynamic_cast<InfoDialog*>(messages().front().get()), nullptr);
    EXPECT_TRUE(fakes.log.calls().empty());
    EXPECT_EQ(playedVolumes().size(), 1u) << "only the error box's Okay played: the panel plays nothing";
}

// The panel stays tappable above the cover: a second tap while its sign-in is pending starts no
// second one, whose answer would replace the first's and leave the cover up for good.
TEST_F(SummarySharingTest, ASecondTapOnTheGooglePanelWhileSigningInDoesNothing)
{
    actAs("android");
    show(30, "1", 0, true);
    fakes.log.clear();
    tapPanel(*summary->gameServicesPanel());
    tapPanel(*summary->gameServicesPanel());
    // The first sign-in also creates the client. One call of each after two taps shows that the
    // second tap was ignored.
    EXPECT_EQ(fakes.log.calls(), (std::vector<std::string>{"playGames.create()", "playGames.signIn()"}));
    EXPECT_EQ(cover(), 1);
    fakes.release();
    EXPECT_EQ(cover(), 0);
    EXPECT_TRUE(messages().empty());
}

// --- E-mail ------------------------------------------------------------------------------------------------

TEST_F(SummarySharingTest, TheEmailComposerGetsThePlainTextChallenge)
{
    // 75 s and index 4 give the time 00:01:15 and level 2-5 in the body.
    SummaryDialog& s = show(75, "2", 4, true);
    tapPanel(*s.emailSharePanel());
    EXPECT_EQ(fakes.log.calls(), std::vector<std::string>{"sharing.showEmailComposer(A Talvoro Challenge!,,text)"});
    EXPECT_EQ(fakes.sharing->lastEmailBody, std::string("I beat level 2-5 in 00:01:15! ") + LINK);
    EXPECT_EQ(playedVolumes(), std::vector<double>{0.75});
    EXPECT_EQ(cover(), 1);
    fakes.release();
    EXPECT_EQ(cover(), 0);

    // E-mail gone since the summary was built: the panel does nothing.
    fakes.log.clear();
    // Availability is asked again at the tap, so a panel that was built while e-mail worked does
    // not open a composer that is gone.
    fakes.sharing->email = false;
    tapPanel(*s.emailSharePanel());
    EXPECT_TRUE(fakes.log.calls().empty());
    // Still the one sound of the first tap.
    EXPECT_EQ(playedVolumes().size(), 1u);
    EXPECT_EQ(cover(), 0);
}

// --- One sheet at a time ------------------------------------------------------------------------------

// The panels stay tappable above the cover: while a panel's sheet is open another tap on it opens
// no second one, plays nothing and raises no second cover; once the sheet has ended, the next tap
// opens the next.
TEST_F(SummarySharingTest, ASecondTapOnASharePanelWhileItsSheetIsOpenDoesNothing)
{
    // One panel in one sign-in state. The social panel appears twice because its first call
    // depends on whether the player is signed in.
    struct Case {
        const char* name;
        bool signedIn;
        // A pointer to the getter rather than to a panel, as every round builds a new summary with
        // panels of its own.
        const display::ImagePtr& (SummaryDialog::*panel)() const;
        std::string call;
    };
    const std::string sheetOfMessage = "sharing.showShortMessageComposer(I beat level 2-5 in 00:01:15! #Talvoro ";
    for (const Case& c :
         {Case{"social sign-in", false, &SummaryDialog::facebookSharePanel, "sharing.signInToSocialNetwork()"},
          Case{"social feed", true, &SummaryDialog::facebookSharePanel,
               "sharing.showFeedDialog(I beat level 2-5 in 00:01:15! Can you do better?!?)"},
          Case{"short message", false, &SummaryDialog::twitterSharePanel, sheetOfMessage + LINK + ")"},
          Case{"e-mail", false, &SummaryDialog::emailSharePanel,
               "sharing.showEmailComposer(A Talvoro Challenge!,,text)"}}) {
        fakes.sharing->signedIn = c.signedIn;
        fakes.sharing->signInOutcome = {services::ShareOutcome::Cancelled, ""}; // no feed after it
        fakes.log.clear();
        // The sounds add up over all rounds, so each round counts from where the last one ended.
        const std::size_t sounds = playedVolumes().size();
        SummaryDialog& s = show(75, "2", 4, true);
        tapPanel(*(s.*c.panel)());
        tapPanel(*(s.*c.panel)());
        // Two taps, one call: the second found the sheet still open.
        EXPECT_EQ(fakes.log.calls(), std::vector<std::string>{c.call}) << c.name;
        EXPECT_EQ(cover(), 1) << c.name;
        EXPECT_EQ(playedVolumes().size(), sounds + 1) << c.name;

        // Ends the sheet; from here the same panel must answer a tap again.
        fakes.release();
        EXPECT_EQ(cover(), 0) << c.name;
        tapPanel(*(s.*c.panel)());
        EXPECT_EQ(fakes.log.calls(), (std::vector<std::string>{c.call, c.call})) << c.name << ": ended, open again";
        fakes.release();
        EXPECT_EQ(cover(), 0) << c.name;
        // Each round leaves the manager without its summary before the next one is shown.
        manager->removeDialog(summary);
    }
}

// The social post is one sheet from the sign-in to the end of the feed it leads to.
TEST_F(SummarySharingTest, TheSocialPanelWaitsThroughItsSignInAndTheFeedItOpens)
{
    SummaryDialog& s = show(75, "2", 4, true);
    tapPanel(*s.facebookSharePanel());
    fakes.outcomes.pump(); // the sign-in's answer: the feed opens
    // Falls between the sign-in's end and the feed's: a lock given up with the sign-in's answer
    // would let this tap open a second feed.
    tapPanel(*s.facebookSharePanel());
    EXPECT_EQ(fakes.log.calls(), (std::vector<std::string>{"sharing.signInToSocialNetwork()",
                                                           "sharing.showFeedDialog(" + s.feedMessage() + ")"}));
    EXPECT_EQ(cover(), 1);
    fakes.release();
    EXPECT_EQ(cover(), 0);
}

// The covers belong to the screen and outlive the dialog, so an answer has to lower its cover even
// when no summary is left to receive it.
TEST_F(SummarySharingTest, AnAnswerAfterTheSummaryHasGoneStillLowersTheCover)
{
    SummaryDialog& s = show(75, "2", 4, true);
    tapPanel(*s.emailSharePanel());
    // The lock is held for each panel alone, so a different panel can open its sheet meanwhile and
    // adds a second cover.
    tapPanel(*s.twitterSharePanel());
    EXPECT_EQ(cover(), 2);
    tapCentre(*s.okButton());
    // Gives up the test's own hold on the closed summary, so that this does not keep it alive for
    // the answers. The reference s must not be used after this.
    summary.reset();
    EXPECT_EQ(answers, std::vector<bool>{false});
    fakes.release();
    EXPECT_EQ(cover(), 0);
}

} // namespace
