/*
 * Shows the end of a round: it gathers the player's progress, builds a carousel of share panels
 * above the Continue and menu buttons, and reports scores to the game service of the platform. The
 * constructor does these in that order, as the reports use both the figures and the panels. A tap
 * on a panel opens a sheet of another service under a loading cover. Answers to such a sheet work
 * on a copied `Figures` or post, since the summary may be gone by then, and failures are told in a
 * box on the error layer.
 */
#include "Dialogs/SummaryDialog.h"

#include "API/Config.h"
#include "Dialogs/DialogArt.h"
#include "Dialogs/DialogManager.h"
#include "Dialogs/ErrorDialog.h"
#include "Dialogs/InfoDialog.h"
#include "GameSettings.h"
#include "PlayerRecord.h"
#include "TalvoroGame.h"
#include "UI/LoadingCover.h"
#include "UI/widgets/S_UIButton.h"
#include "UI/widgets/S_UIScrollContainer.h"
#include "Utils/DeviceCapabilities.h"
#include "Utils/Time.h"

#include "platform/assets/AssetManager.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TouchEvent.h"
#include "platform/runtime/Trace.h"
#include "platform/services/Services.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>

namespace {

/// Where the social-network panel stands; every other panel stands 10 further right.
constexpr float FIRST_PANEL_X = 5;
// The carousel position moves on by this after the social panel, so the next one stands at 5 + 420
// + 10 = 435. Without a social panel the first one stands at 15.
constexpr float SOCIAL_PANEL_STEP = 420;
constexpr float OTHER_PANEL_OFFSET = 10;

/// The figures the reports and challenges are made of; copied into the answers of the clients,
/// which may come after the summary has gone.
struct Figures {
    std::string setID;
    bool timeImproved = false;
    // A share, not a percentage, despite its name: 0.58 stands for 58%, and 1 for a complete set.
    double setCompletionPercent = 0;
    unsigned totalSetsCompleted = 0;
    unsigned totalSetsCount = 0;
    // In whole seconds, the sum of the best times in the set.
    int setTotalTime = 0;

    double allSetsShare() const
    {
        // The cast keeps the fraction, which integer division would drop: 3 of 12 sets give 0.25.
        // With no sets at all the share is 0.
        return totalSetsCount == 0 ? 0 : static_cast<double>(totalSetsCompleted) / totalSetsCount;
    }
    std::string leaderboard() const { return "grp.set_" + setID; }
    std::string setAchievement() const { return "grp.beat_set_" + setID; }
};

/// A picture of the "Game_Layer" atlas; the summary is never built half-drawn.
display::TexturePtr gamePicture(const std::string& name) { return Pictures::require(Pictures::GAME_ATLAS, name); }

// Null without service clients or without a sharing client; callers test for it before use.
services::SocialSharingClient* sharing()
{
    services::Services* clients = TalvoroGame::serviceClients();
    return clients ? clients->sharing.get() : nullptr;
}

std::string formatSeconds(double seconds)
{
    // Fractions are dropped and negative times count as 0, as the conversion to an unsigned number
    // needs: 83.9 is shown as 83 seconds.
    return Time::formatTimeString(static_cast<std::uint32_t>(std::max(0.0, std::floor(seconds))));
}

/// application/x-www-form-urlencoded: letters, digits and "-_.*" stay, a space becomes "+",
/// every other byte "%XX".
std::string formEncode(const std::string& text)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned, because `std::isalnum` must not get a negative value and the shifts below
    // need an index from 0 to 15.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first: "#" is 0x23 and becomes "%23".
            out += HEX[c >> 4];
            out += HEX[c & 0x0F];
        }
    }
    return out;
}

void showMessage(const std::shared_ptr<Dialog>& box)
{
    // Set before the box is handed over, because the manager may show it at once. Without a
    // manager the message is dropped.
    box->setDarken(true);
    if (DialogManager* dialogs = TalvoroGame::dialogManager())
        dialogs->displayDialog(box, DialogManager::ERROR_LAYER);
}

const std::string* findId(const std::map<std::string, std::string, std::less<>>& ids, const std::string& setID)
{
    const auto found = ids.find(setID);
    // The pointer leads into the map and is valid only as long as that entry is.
    return found == ids.end() ? nullptr : &found->second;
}

/// The Google reports: the set's achievement and, for a better time, its total time; the
/// all-sets achievement once every set is complete.
void submitGoogleGamesScores(const Figures& figures)
{
    const GoogleGamesIds* ids = GameServices::instance().googleGamesIds();
    if (!ids)
        return;
    // The achievement needs only a complete set, while the time also has to be an improvement. A
    // set without an id in either map is passed over.
    if (figures.setCompletionPercent >= 1) {
        if (const std::string* id = findId(ids->setAchievements, figures.setID))
            TalvoroGame::googleGamesAchievementUnlock(*id);
        // The leaderboard gets milliseconds. The seconds are widened first, because 3,000,000 s
        // times 1000 would overflow a 32-bit int.
        if (figures.timeImproved)
            if (const std::string* id = findId(ids->setLeaderboards, figures.setID))
                TalvoroGame::googleGamesLeaderboardSubmit(*id, static_cast<std::int64_t>(figures.setTotalTime) * 1000);
    }
    // Tested apart from the current set: with 11 of 12 sets the share is about 0.92 and nothing is
    // unlocked.
    if (GameServices::roundToHundredths(figures.allSetsShare()) >= 1)
        TalvoroGame::googleGamesAchievementUnlock(ids->allSetsAchievement);
}

/// Game Center from the panel: the set's time as a challenge once the set is complete with a
/// better time, else the set's progress as a challenge.
void gameCenterChallenge(const Figures& figures)
{
    if (figures.setCompletionPercent >= 1 && figures.timeImproved) {
        TalvoroGame::gameCenterReportScore(figures.setTotalTime, figures.leaderboard(), true,
                                           "My total time for set " + figures.setID + " is " +
                                               formatSeconds(figures.setTotalTime) + "! Can you do better?!?");
        return;
    }
    // The small addition makes up for binary fractions: 0.29 * 100 comes out just below 29, and
    // `floor` alone would give 28.
    const int percent = static_cast<int>(std::floor(figures.setCompletionPercent * 100 + 1e-9));
    TalvoroGame::gameCenterReportAchievement(figures.setAchievement(), figures.setCompletionPercent, false, true,
                                             "I am " + std::to_string(percent) + "% through set " + figures.setID +
                                                 "! Can you get further?!?");
}

/// Shows the feed dialog with the post; the cover stays up until it ends.
void showFeedDialog(services::SocialSharingClient& client, const services::FeedPost& post)
{
    // The listener is in place before the dialog opens, so an end reported during the call still
    // lowers the cover.
    OneShotListeners ended;
    ended.on(client.feedEnded, [](services::ShareOutcome) { lowerLoadingCover(); });
    raiseLoadingCover();
    client.showFeedDialog(post);
}

/* One sheet of each kind at a time. The panels stay tappable above the loading cover, and a
 * second sheet of a kind would leave the player two sign-ins, feeds or composers on top of each
 * other. The summary is what listens for the end of a sheet, and only until it has ended, so a
 * list of outcomes with a listener means that sheet is still open, whichever summary opened it. */
bool socialPostPending(const services::SocialSharingClient& client)
{
    // Sign-in and feed count as one sheet, because a successful sign-in leads straight to the feed
    // dialog.
    return !client.signInEnded.empty() || !client.feedEnded.empty();
}

bool shortMessagePending(const services::SocialSharingClient& client)
{
    // The composer may report through either list, and `twitterShare` listens on both.
    return !client.shortMessageEnded.empty() || !client.dialogFailed.empty();
}

bool emailPending(const services::SocialSharingClient& client) { return !client.emailEnded.empty(); }

Figures figuresOf(const SummaryDialog& summary)
{
    // The order must match the fields of `Figures`. The two set counts have the same type, so
    // swapping them would still compile.
    return {
        summary.setID(),          summary.timeImproved(), summary.setCompletionPercent(), summary.totalSetsCompleted(),
        summary.totalSetsCount(), summary.setTotalTime()};
}

} // namespace

SummaryDialog::SummaryDialog(const nlohmann::json*, double roundTime, std::string setID, int levelIndex, int,
                             bool timeImproved, Callback onCompleteCallback)
    : Dialog(this), mRoundTime(roundTime), mSetID(std::move(setID)), mLevelIndex(levelIndex),
      mTimeImproved(timeImproved), mCallback(std::move(onCompleteCallback))
{
    // The figures come first and the reports last: `reportAtConstruction` reads the figures and
    // checks whether `buildLayout` made the Game Center panel.
    readFigures();
    buildLayout();
    reportAtConstruction();
}

SummaryDialog::~SummaryDialog() = default;

void SummaryDialog::readFigures()
{
    // Each known set starts at 0, so a set the player has never touched is still counted in the
    // comparisons below.
    std::map<std::string, unsigned, std::less<>> completed;
    for (const auto& [id, set] : Config::allSetData())
        completed[id] = 0;
    mTotalSetsCount = static_cast<unsigned>(Config::allSetData().size());

    for (const auto& [set, tally] : PlayerRecord::tallyBySet(TalvoroGame::userData())) {
        completed[set] = tally.completed;
        // The cap is applied to the 64-bit total before it is narrowed to int.
        if (set == mSetID)
            mSetTotalTime = static_cast<int>(std::min<std::int64_t>(tally.bestTimeTotal, PlayerRecord::MAX_NUMBER));
    }

    const SetRecord* set = Config::setData(mSetID);
    // With 7 of 12 levels done, the share below is 0.5833 and is kept as 0.58.
    const std::size_t levelCount = set ? set->levels.size() : 0;
    // An unknown set, or one without levels, has made no progress (rather than dividing by 0).
    mSetCompletionPercent =
        levelCount == 0 ? 0 : GameServices::roundToHundredths(static_cast<double>(completed[mSetID]) / levelCount);
    // Compares level counts, not rounded shares. A set without levels counts as complete here,
    // since 0 >= 0.
    for (const auto& [id, data] : Config::allSetData())
        if (completed[id] >= data.levels.size())
            ++mTotalSetsCompleted;
}

void SummaryDialog::buildLayout()
{
    const auto stageWidth = static_cast<float>(TalvoroGame::stageWidth());
    const auto stageHeight = static_cast<float>(TalvoroGame::stageHeight());

    mPopUp = std::make_shared<display::Image>(DialogArt::picture("DialogBackground"));
    // Scaled before it is placed, because the position depends on the frame's height: 300 on a
    // stage 960 high gives y 656, leaving 4 below.
    mPopUp->setScaleY(0.6f);
    mPopUp->setPosition((stageWidth - mPopUp->width()) / 2, stageHeight - mPopUp->height() - 4);
    mPopUp->setTouchable(false);
    addChild(mPopUp);

    // 40 narrower than the frame and placed 20 in from its left edge, which leaves 20 on both
    // sides.
    mShareScroller = std::make_shared<S_UIScrollContainer>(nullptr, mPopUp->width() - 40, CAROUSEL_HEIGHT,
                                                           S_UIScrollContainer::Margins{0, 0, 0, 0});
    mShareScroller->setHorizontalScrollPolicy(S_UIScrollContainer::SCROLL_POLICY_ON);
    mShareScroller->setSnapToPages(true);
    // The same width is the step between the panels that `addNext` places, so the pages and those
    // panels advance alike.
    mShareScroller->setPageWidth(PAGE_WIDTH);
    mShareScroller->setViewPortOffsetX(10);
    mShareScroller->setPosition(mPopUp->x() + 20, mPopUp->y() + 35);
    addChild(mShareScroller);

    services::SocialSharingClient* client = sharing();
    const std::string& platform = TalvoroGame::getPlatform();
    // The running left edge of the next panel. It moves only when a panel is added, so a service
    // that is not offered leaves no gap.
    float counter = FIRST_PANEL_X;
    if (client && client->supportsSocialNetwork()) {
        mFacebookSharePanel = addSharePanel(FACEBOOK_PICTURE, counter, &SummaryDialog::facebookShare);
        counter += SOCIAL_PANEL_STEP;
    }
    // Captures `counter` by reference so that each call moves the place of the next panel.
    auto addNext = [this, &counter](const std::string& picture, void (SummaryDialog::*action)()) {
        display::ImagePtr panel = addSharePanel(picture, counter + OTHER_PANEL_OFFSET, action);
        counter += PAGE_WIDTH;
        return panel;
    };
    mTwitterSharePanel = addNext(TWITTER_PICTURE, &SummaryDialog::twitterShare);
    // The panel pointer stays null on other platforms or without support, and the reports rely on
    // that.
    if (platform == TalvoroGame::APPLE && GameServices::instance().gameCenterSupported())
        mGameCenterPanel = addNext(GAMECENTER_PICTURE, &SummaryDialog::gameCenterShare);
    // Offered only to a signed-out player, as a way to sign in. A signed-in player's scores are
    // sent at construction instead.
    if (platform == TalvoroGame::ANDROID && GameServices::instance().googleGamesSupported() &&
        !TalvoroGame::isGoogleGamesSignedIn())
        mGameServicesPanel = addNext(GAME_SERVICES_PICTURE, &SummaryDialog::gameServicesShare);
    if (!DeviceCapabilities::isKindle() && client && client->canSendEmail())
        mEmailSharePanel = addNext(EMAIL_PICTURE, &SummaryDialog::emailShare);
    mShareScroller->updateLimits();

    // Both buttons hang from the carousel's bottom edge, so a change of its height or place moves
    // them along.
    const float belowCarousel = mShareScroller->y() + CAROUSEL_HEIGHT;
    S_UIButton::StateArgs continueStates;
    continueStates.down = gamePicture("ContinueBtnSelected");
    mOkBtn = std::make_shared<S_UIButton>(gamePicture("ContinueBtn"), continueStates);
    mOkBtn->setPosition(mPopUp->x() + mPopUp->width() - mOkBtn->width() - 15, belowCarousel + 25);
    mOkBtn->addEventListener(display::Event::TRIGGERED, [this](display::Event&) { close(false); });
    addChild(mOkBtn);

    // The player's very first summary shows Continue glowing, once.
    if (nlohmann::json* record = TalvoroGame::userData();
        record && record->is_object() && !record->contains(CONTINUE_HIGHLIGHTED_KEY)) {
        // The flag is saved while the summary is being built, not when Continue is tapped, so the
        // glow does not return even if the player leaves by the menu button. Without a record
        // there is no glow and nothing is saved.
        mOkBtn->setFilter(display::GlowFilter{GLOW_COLOR, 1, 5, 0.5f});
        (*record)[CONTINUE_HIGHLIGHTED_KEY] = true;
        TalvoroGame::saveUserData();
    }

    mMenuBtn = std::make_shared<S_UIButton>(DialogArt::picture("MenuBackArrow"));
    mMenuBtn->setPosition(mPopUp->x() + 15, belowCarousel + mMenuBtn->height() / 2 + 10);
    mMenuBtn->addEventListener(display::Event::TRIGGERED, [this](display::Event&) { close(true); });
    addChild(mMenuBtn);
}

display::ImagePtr SummaryDialog::addSharePanel(const std::string& picture, float x, void (SummaryDialog::*action)())
{
    auto panel = std::make_shared<display::Image>(DialogArt::picture(picture));
    panel->setX(x);
    // The listener belongs to the panel. Holding a shared pointer to the panel in it would form a
    // cycle that keeps the panel alive, hence the raw one.
    display::Image* raw = panel.get();
    panel->addEventListener(display::TouchEvent::TOUCH, [this, raw, action](display::Event& event) {
        const auto& touch = static_cast<const display::TouchEvent&>(event);
        // A touch that ends a drag of the carousel is no tap.
        if (touch.getTouch(raw, display::TouchPhase::Ended) && !mShareScroller->isDragging())
            (this->*action)();
    });
    // Goes into the view port and not the summary itself, so it scrolls with the carousel.
    mShareScroller->viewPort()->addChild(panel);
    return panel;
}

void SummaryDialog::reportAtConstruction()
{
    const Figures figures = figuresOf(*this);
    // An existing panel already means the right platform and Game Center support, so only the
    // sign-in is left to test.
    if (mGameCenterPanel && GameServices::instance().gameCenterAuthenticated()) {
        // A total time means something only for a complete set, and it is sent only when it got
        // better. The two progress reports below go out at any share, such as 0.58.
        if (figures.setCompletionPercent >= 1 && figures.timeImproved)
            TalvoroGame::gameCenterReportScore(figures.setTotalTime, figures.leaderboard());
        TalvoroGame::gameCenterReportAchievement(figures.setAchievement(), figures.setCompletionPercent, true);
        TalvoroGame::gameCenterReportAchievement("grp.beat_all_sets", figures.allSetsShare(), true);
    }
    // The reverse of the sign-in test for the panel in `buildLayout`: on a supported device the
    // player either gets the panel or has the scores sent here.
    if (TalvoroGame::getPlatform() == TalvoroGame::ANDROID && GameServices::instance().googleGamesSupported() &&
        TalvoroGame::isGoogleGamesSignedIn())
        submitGoogleGamesScores(figures);
}

// The 4 is the gap `buildLayout` leaves under the frame, so the result is the distance from the
// stage's bottom to the frame's top. The two values have to change together.
float SummaryDialog::actualHeight() const { return mPopUp->height() + 4; }

// --- Texts ------------------------------------------------------------------------------------

std::string SummaryDialog::feedMessage() const
{
    // `mLevelIndex` counts from 0 and players count from 1: index 0 of set "3" reads "3-1".
    return "I beat level " + mSetID + "-" + std::to_string(mLevelIndex + 1) + " in " + formatSeconds(mRoundTime) +
           "! Can you do better?!?";
}

std::string SummaryDialog::shortMessage() const
{
    // Plain text for the composer; only `webShareURL` encodes its text.
    return "I beat level " + mSetID + "-" + std::to_string(mLevelIndex + 1) + " in " + formatSeconds(mRoundTime) +
           "! #Talvoro " + GameSettings::SHARE_LINK;
}

std::string SummaryDialog::emailBody() const
{
    return "I beat level " + mSetID + "-" + std::to_string(mLevelIndex + 1) + " in " + formatSeconds(mRoundTime) +
           "! " + GameSettings::SHARE_LINK;
}

std::string SummaryDialog::webShareURL() const
{
    const std::string text = "I beat level " + mSetID + " - " + std::to_string(mLevelIndex + 1) + " in " +
                             formatSeconds(mRoundTime) + "! #Talvoro " + GameSettings::SHARE_LINK;
    // Both values are encoded because a bare "#" would start the fragment and cut the text off.
    // "#Talvoro" travels as "%23Talvoro", and the spaces around the level's dash as "+".
    return std::string(GameSettings::WEB_SHARE_URL) +
           "?source=webclient&related=" + formEncode(GameSettings::WEB_SHARE_RELATED) + "&text=" + formEncode(text);
}

// --- Buttons ----------------------------------------------------------------------------------

void SummaryDialog::close(bool returnToMenu)
{
    // `closeOnce` lets only the first of Continue, menu button and back key through, so the
    // function hears one answer: false from Continue, true from the other two.
    closeOnce([this, returnToMenu] {
        DialogArt::playMenuSound();
        if (mCallback)
            mCallback(returnToMenu);
    });
}

void SummaryDialog::backButtonHandler()
{
    // Leaves to the menu, like the menu button, and never continues to the next level.
    if (backKeyAllowed())
        close(true);
}

// --- Shares -----------------------------------------------------------------------------------
// The answers of the clients may come after the summary has gone: they hold copies of what they
// need, never the summary, and lower the cover they raised in any case.

void SummaryDialog::facebookShare()
{
    services::SocialSharingClient* client = sharing();
    // A tap during an open sign-in or feed is dropped without the sound.
    if (!client || socialPostPending(*client))
        return;
    DialogArt::playMenuSound();
    // Built before the sign-in starts, because the text reads the summary's members and the answer
    // may come when they are gone.
    const services::FeedPost post{
        "I'm playing Talvoro!", "The challenging new word game", "Try it out!",
        feedMessage(),          GameSettings::SHARE_LINK,        GameSettings::SHARE_PICTURE_URL};
    if (client->isSignedInToSocialNetwork()) {
        showFeedDialog(*client, post);
        return;
    }
    OneShotListeners signedIn;
    // The message and the sign-in state are looked at separately, so a message does not rule out
    // the feed. On success the feed raises the cover again before this answer lowers it, which
    // gives two raises and two lowers.
    signedIn.on(client->signInEnded, [client, post](const services::SocialSignIn& outcome) {
        if (!outcome.playerMessage.empty())
            showMessage(std::make_shared<ErrorDialog>(outcome.playerMessage));
        if (client->isSignedInToSocialNetwork())
            showFeedDialog(*client, post);
        lowerLoadingCover();
    });
    raiseLoadingCover();
    client->signInToSocialNetwork();
}

void SummaryDialog::twitterShare()
{
    services::SocialSharingClient* client = sharing();
    // An open composer blocks a tap only where the composer would be used; the web page has no
    // such limit.
    if (client && client->canSendShortMessage() && shortMessagePending(*client))
        return;
    DialogArt::playMenuSound();
    if (client && client->canSendShortMessage()) {
        // Both ways of ending get a listener before the composer opens, so the cover comes down
        // whichever one is reported.
        OneShotListeners ended;
        ended.on(client->shortMessageEnded, [](services::ShareOutcome) { lowerLoadingCover(); });
        ended.on(client->dialogFailed, [] { lowerLoadingCover(); });
        raiseLoadingCover();
        client->showShortMessageComposer(shortMessage());
        return;
    }
    // Without a composer the text goes to a web page. No cover is raised, as no answer is awaited,
    // and a failure is only traced.
    if (!TalvoroGame::openURL(webShareURL()))
        runtime::Trace::line("Summary: the web share page could not be opened");
}

void SummaryDialog::gameCenterShare()
{
    // A tap while a sign-in is still running is ignored, so one sign-in runs at a time.
    if (!GameServices::instance().gameCenterSupported() || GameServices::instance().gameCenterAuthenticating())
        return;
    // Taken now and captured by value below, because the sign-in may outlast the summary.
    const Figures figures = figuresOf(*this);
    if (GameServices::instance().gameCenterAuthenticated()) {
        gameCenterChallenge(figures);
        return;
    }
    raiseLoadingCover();
    GameServices::instance().gameCenterSignIn([figures](bool authenticated) {
        // Lowered first on both paths, before the challenge or the error box appears.
        lowerLoadingCover();
        if (authenticated)
            gameCenterChallenge(figures);
        else
            showMessage(std::make_shared<ErrorDialog>(GAME_CENTER_LOGIN_FAILED));
    });
}

void SummaryDialog::gameServicesShare()
{
    // The panel is built for a signed-out player but stays after a successful sign-in, so a later
    // tap ends here with a notice.
    if (TalvoroGame::isGoogleGamesSignedIn()) {
        showMessage(std::make_shared<InfoDialog>(GOOGLE_ALREADY_CONNECTED));
        return;
    }
    // The panel stays tappable above the cover. A second sign-in would replace the first one's
    // callback, whose lowering of the cover would then never come: one at a time.
    if (GameServices::instance().hasPendingGoogleGamesLogin())
        return;
    const Figures figures = figuresOf(*this);
    raiseLoadingCover();
    // Scores are sent only if the login succeeded and the player is still signed in when the
    // answer comes. If just the second fails, nothing is shown.
    TalvoroGame::googleGamesLogin([figures](bool signedIn) {
        lowerLoadingCover();
        if (!signedIn)
            showMessage(std::make_shared<ErrorDialog>(GOOGLE_LOGIN_FAILED));
        else if (TalvoroGame::isGoogleGamesSignedIn())
            submitGoogleGamesScores(figures);
    });
}

void SummaryDialog::emailShare()
{
    services::SocialSharingClient* client = sharing();
    // Asked again although the panel exists only where mail could be sent, since that was tested
    // when the summary was built.
    if (!client || !client->canSendEmail() || emailPending(*client))
        return;
    DialogArt::playMenuSound();
    OneShotListeners ended;
    ended.on(client->emailEnded, [](services::ShareOutcome) { lowerLoadingCover(); });
    raiseLoadingCover();
    // The texts are passed by value or copied from members during the call; the listener above
    // needs none of them.
    client->showEmailComposer(EMAIL_SUBJECT, "", emailBody(), false);
}

// --- Teardown ---------------------------------------------------------------------------------

void SummaryDialog::destroy()
{
    // The touch listeners capture the summary and read its carousel, so they go before anything is
    // released. Panels that were not offered are null and are passed over.
    for (const display::ImagePtr& panel :
         {mFacebookSharePanel, mTwitterSharePanel, mGameCenterPanel, mGameServicesPanel, mEmailSharePanel})
        if (panel)
            panel->removeEventListeners(display::TouchEvent::TOUCH);
    // The carousel's disposal takes its panels with it.
    mShareScroller->removeFromParent(true);
    // Carousel, buttons and frame need no null test, because `buildLayout` makes them on every
    // platform.
    mMenuBtn->removeFromParent(true);
    mOkBtn->removeFromParent(true);
    mPopUp->removeFromParent(true);
    Dialog::destroy();
}
