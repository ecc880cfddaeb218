// The full-board check and what follows a match: the records of the player's times, the victory
// overlay with its stats plate, the level summary, the shrinking board, the rewards of a first
// completion, and the summary's way on to the next level or back to the menu.
#include "Scenes/GameScene.h"

#include "API/Config.h"
#include "Dialogs/CongratulationsDialog.h"
#include "Dialogs/DialogManager.h"
#include "Dialogs/HintAwardedDialog.h"
#include "Dialogs/Transitions/DialogSlideTransition.h"
#include "PlayerRecord.h"
#include "Scenes/LevelAssets.h"
#include "Scenes/SceneManager.h"
#include "TalvoroGame.h"
#include "UI/GameUI.h"
#include "Utils/Time.h"

#include "platform/display/DisplayHost.h"
#include "platform/display/DisplayTween.h"
#include "platform/display/TextField.h"
#include "platform/runtime/Trace.h"
#include "platform/services/RatePromptClient.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// The longest list of times kept for one level.
constexpr std::size_t HIGH_SCORE_COUNT = 6;
constexpr double OVERLAY_TURN_TIME = 0.5;
constexpr double OVERLAY_RISE_TIME = 0.75;
constexpr double PLATE_TIME = 0.75;
constexpr double SUMMARY_SLIDE_TIME = 0.75;
constexpr double VICTORY_VOLUME = 0.5;
constexpr float PLATE_TEXT_SIZE = 60;
// Keeps a small board from being blown up to fill the free room.
constexpr double MAX_BOARD_SCALE = 1.15;

// The record's object under `key`, made an empty object when it is anything else.
nlohmann::json& objectField(nlohmann::json& record, const char* key)
{
    // Indexing adds a null entry when the key is absent, and any value that is not an object is
    // replaced and lost. The reference points into the record, so writes through it change the
    // record itself.
    nlohmann::json& field = record[key];
    if (!field.is_object())
        field = nlohmann::json::object();
    return field;
}

unsigned setLevelCount(const std::string& setID)
{
    const SetRecord* set = Config::setData(setID);
    // An unknown set counts as having no levels, so callers that divide by this must test for
    // zero.
    return set ? static_cast<unsigned>(set->levels.size()) : 0;
}

} // namespace

// --- The check ---------------------------------------------------------------------------------------

void GameScene::checkForWin(const TileSlotPtr& targetTile, const LetterPtr& letterObj)
{
    if (mGameOver)
        return;
    // One empty slot, or one whose tile is still being placed, ends the check without a verdict,
    // so it has to be called again when that tile has arrived.
    for (const TileSlotPtr& slot : mTiles)
        if (!slot->placedLetterID() || slot->placingTile())
            return;
    if (checkGameCompleted()) {
        startVictory();
        return;
    }
    // The slot and letter are captured by value for the delay. Both can be null when the check
    // comes from judgeRestoredBoard.
    delayStep(WRONG_BOARD_DELAY,
              [targetTile, letterObj](GameScene& scene) { scene.incorrectBoard(targetTile, letterObj); });
}

bool GameScene::checkGameCompleted() const
{
    // Matching any one solution wins. A level without solutions is never won.
    return std::any_of(mSolutions.begin(), mSolutions.end(),
                       [this](const LevelGrid& grid) { return gridMatches(grid); });
}

bool GameScene::gridMatches(const LevelGrid& grid) const
{
    for (std::size_t y = 0; y < grid.size(); ++y)
        for (std::size_t x = 0; x < grid[y].size(); ++x) {
            const char cell = grid[y][x];
            // A '0' cell asks for nothing, and a slot at that place is not looked at.
            if (cell == '0')
                continue;
            // Slot ids put the column first: a 'K' in grid[1][2] needs slot "2_1" to hold the
            // letter "k".
            const TileSlotPtr slot = tile(std::to_string(x) + "_" + std::to_string(y));
            if (!slot || !slot->placedLetterID())
                return false;
            const LetterPtr placed = letter(*slot->placedLetterID());
            // The detour through unsigned char is needed because tolower is undefined for negative
            // char values.
            const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(cell)));
            if (!placed || placed->letterData().letter != std::string(1, wanted))
                return false;
        }
    return true;
}

// --- Victory --------------------------------------------------------------------------------------------

void GameScene::startVictory()
{
    if (mHintMode)
        setHintMode(false);
    if (GameUI* ui = TalvoroGame::ui())
        ui->stopTimer();
    setGameActive(false);
    // From here on checkForWin returns at once, dialogDeactivating no longer resumes play, and
    // saveProgress writes nothing.
    mGameOver = true;
    // The handle is kept so that settleVictory can tell whether the step has run.
    mVictoryCall = delayStep(VICTORY_DELAY, [](GameScene& scene) { scene.victoryStep(); });
}

void GameScene::settleVictory()
{
    // The win is the player's even when the level is left before it has been shown: write it
    // and hand out its rewards now rather than lose them.
    if (mVictoryCall && !mVictoryCall->isFinished()) {
        // The step has not run, so its lasting half is done here without the overlay: the times
        // are written and the board locked. recordVictory also sets mRewardsPending, which leads
        // into the test below.
        mVictoryCall->cancel();
        mVictoryCall.reset();
        recordVictory();
        lockBoard();
    }
    // Also catches a level left while the overlay is still moving, before the shrink has begun.
    // Once the shrink runs, its own completion makes this call.
    if (mRewardsPending && !mShrinkTween)
        checkForNotifications();
}

void GameScene::settlePendingWin()
{
    // The game may end before the victory step or the end of the shrink comes due (an exit, or
    // a suspended game that the system ends): the win and its rewards are written now. When the
    // game goes on, the sequence shows them as usual without writing them again.
    if (!mGameOver)
        return;
    recordVictory();
    // Any reward text stays in mRewardText, where checkForNotifications picks it up if the game
    // goes on.
    grantRewards();
}

GameScene::SummaryRequest GameScene::recordVictory()
{
    // Later calls return the first result, so a win is entered in the lists once, and its place
    // and improved flag do not change when settlePendingWin got here before the victory step.
    if (mVictoryResult)
        return *mVictoryResult;
    SummaryRequest result;
    result.setID = mSetID;
    result.levelIndex = mLevelIndex;
    GameUI* ui = TalvoroGame::ui();
    // Whole seconds, rounded down: 83.9 counts as 83. Without a heads-up display the time is 0.
    const int t = static_cast<int>(std::floor(ui ? ui->timerValue() : 0));
    result.time = t;
    // Set before the early return, so the reward check still follows when there is no record to
    // write to.
    mRewardsPending = true;

    nlohmann::json* record = TalvoroGame::userData();
    if (!record)
        return result;
    const std::string key = levelKey();
    // The level is finished, so its saved unfinished board is dropped.
    objectField(*record, PlayerRecord::LEVEL_PROGRESS).erase(key);

    nlohmann::json& completed = objectField(*record, PlayerRecord::LEVEL_COMPLETED);
    const auto best = completed.find(key);
    // A missing or non-numeric best time is replaced. Equalling the best does not count as
    // improved, as the comparison is strict.
    if (best == completed.end() || !PlayerRecord::storedNumber(*best) || best->get<double>() > t) {
        completed[key] = t;
        result.improved = true;
    }

    nlohmann::json& scores = objectField(*record, PlayerRecord::HIGH_SCORES);
    std::vector<int> times;
    // Entries that are not whole numbers are skipped here and so vanish when the list is written
    // back.
    if (scores.contains(key) && scores[key].is_array())
        for (const nlohmann::json& entry : scores[key])
            if (const std::optional<int> time = PlayerRecord::storedWholeNumber(entry))
                times.push_back(*time);
    if (!scores.contains(key) || !scores[key].is_array()) {
        times = {t};
        result.place = 0;
    } else {
        // The list is expected in ascending order. A new time goes before the first slower one and
        // after equal ones: 55 added to 40, 55, 70 gets place 2 and gives 40, 55, 55, 70.
        const auto slower = std::find_if(times.begin(), times.end(), [t](int time) { return time > t; });
        if (slower != times.end()) {
            // The place counts from 0 and must be taken before the insert, which invalidates the
            // iterator.
            result.place = static_cast<int>(slower - times.begin());
            times.insert(slower, t);
            // A seventh entry pushes out the slowest.
            if (times.size() > HIGH_SCORE_COUNT)
                times.pop_back();
        } else if (times.size() < HIGH_SCORE_COUNT) {
            // No kept time is slower, so the new one joins at the end while there is room. With
            // six times already kept it is not stored, and the place keeps its default.
            result.place = static_cast<int>(times.size());
            times.push_back(t);
        }
    }
    scores[key] = times;
    mVictoryResult = result;
    TalvoroGame::saveUserData();
    return result;
}

void GameScene::lockBoard()
{
    if (!mBackground)
        return;
    // Flattening is lifted for the changes and renewed at the end, so the cached picture includes
    // the locked letters.
    mBackground->unflatten();
    for (const TileSlotPtr& slot : mTiles) {
        slot->setIsLocked(true);
        if (!slot->placedLetterID())
            continue;
        if (LetterPtr tile = letter(*slot->placedLetterID())) {
            tile->lockTile();
            // As children of the background, the letters are scaled and moved along with the board
            // by shrinkBoard.
            mBackground->addChild(tile);
        }
    }
    mBackground->flatten();
}

void GameScene::victoryStep()
{
    // Tells settleVictory that the step has been taken.
    mVictoryCall.reset();
    const SummaryRequest result = recordVictory();
    lockBoard();

    GameUI* ui = TalvoroGame::ui();
    const display::TexturePtr picture = LevelAssets::gameTexture("victoryPopup");
    // The overlay is optional. showStatsPlate and shrinkBoard cope with its absence, so the
    // summary and the rewards still follow.
    if (!ui || !picture) {
        runtime::Trace::line("Victory overlay not shown: no heads-up display or picture");
        showStatsPlate(result);
        return;
    }
    mVictoryOverlay = std::make_shared<display::Image>(picture);
    // The size has to be read before the scale is set to 0, when it would be 0 too. With the pivot
    // in the middle, the overlay turns and grows about its centre, and its position means its
    // centre.
    mVictoryOverlay->setPivotX(mVictoryOverlay->width() / 2);
    mVictoryOverlay->setPivotY(mVictoryOverlay->height() / 2);
    mVictoryOverlay->setTouchable(false);
    mVictoryOverlay->setPosition(static_cast<float>(TalvoroGame::stageWidth()) / 2,
                                 static_cast<float>(TalvoroGame::stageHeight()) / 2);
    mVictoryOverlay->setRotation(-std::numbers::pi_v<float>);
    mVictoryOverlay->setScale(0);
    ui->addChild(mVictoryOverlay);

    std::weak_ptr<GameScene> self = std::static_pointer_cast<GameScene>(shared_from_this());
    mVictoryTween = display::DisplayTween::make(mVictoryOverlay, OVERLAY_TURN_TIME, "easeOut");
    display::DisplayTween::animate(*mVictoryTween, *mVictoryOverlay, "scale", 1);
    display::DisplayTween::animate(*mVictoryTween, *mVictoryOverlay, "rotation", 0);
    mVictoryTween->onComplete([self, result] {
        auto scene = self.lock();
        // The overlay is gone if the scene was left during the turn.
        if (!scene || !scene->mVictoryOverlay)
            return;
        const display::ImagePtr& overlay = scene->mVictoryOverlay;
        scene->mVictoryTween = display::DisplayTween::make(overlay, OVERLAY_RISE_TIME, "easeOut");
        // The target is the centre, so the top edge ends 2 below the top of the stage: an overlay
        // 200 high stops at y = 102.
        display::DisplayTween::animate(*scene->mVictoryTween, *overlay, "y", 2 + overlay->height() / 2);
        scene->mVictoryTween->onComplete([self, result] {
            if (auto level = self.lock())
                level->showStatsPlate(result);
        });
        display::DisplayHost::sharedJuggler().add(scene->mVictoryTween);
    });
    display::DisplayHost::sharedJuggler().add(mVictoryTween);
    LevelAssets::playEffect("victory", VICTORY_VOLUME);
}

void GameScene::showStatsPlate(const SummaryRequest& result)
{
    GameUI* ui = TalvoroGame::ui();
    // Without an overlay, the stage's middle and zero heights stand in for it.
    const float overlayX = mVictoryOverlay ? mVictoryOverlay->x() : static_cast<float>(TalvoroGame::stageWidth()) / 2;
    const float overlayY = mVictoryOverlay ? mVictoryOverlay->y() : 0;
    const float overlayHeight = mVictoryOverlay ? mVictoryOverlay->height() : 0;

    if (const display::TexturePtr picture = LevelAssets::gameTexture("victoryStats"); picture && ui) {
        mVictoryPopupSprite = std::make_shared<display::Sprite>();
        mVictoryPopup = std::make_shared<display::Image>(picture);
        mVictoryPopupSprite->addChild(mVictoryPopup);
        const float width = mVictoryPopup->width();
        const float height = mVictoryPopup->height();
        mVictoryPopupSprite->setPivotX(width / 2);
        mVictoryPopupSprite->setPivotY(height / 2);
        // Centres the plate 22 above the overlay's lower edge: with the overlay at y = 102 and 200
        // high, 102 + 100 - 22 = 180.
        mVictoryPopupSprite->setPosition(overlayX, overlayY + overlayHeight / 2 - 22);
        mVictoryPopupSprite->setTouchable(false);
        mVictoryPopupSprite->setAlpha(0);

        // The index counts from 0, the shown number from 1: index 4 reads as 5.
        const std::string levelText = "Level " + mSetID + "-" + std::to_string(mLevelIndex + 1);
        auto left = std::make_shared<display::TextField>(width * 0.42f, height - 14, levelText, "Quicksand",
                                                         PLATE_TEXT_SIZE, 0x000000);
        left->setHAlign(display::HAlign::Left);
        left->setVAlign(display::VAlign::Bottom);
        left->setPosition(14, 0);
        auto right = std::make_shared<display::TextField>(
            width * 0.42f, height - 14, Time::formatTimeString(result.time), "Quicksand", PLATE_TEXT_SIZE, 0x000000);
        right->setHAlign(display::HAlign::Right);
        right->setVAlign(display::VAlign::Bottom);
        // The right field is placed by its own width to leave a margin of 16. On a plate 500 wide
        // the fields are 210 each: the left spans 14 to 224, and the right starts at 500 - 210 -
        // 16 = 274.
        right->setPosition(width - right->width() - 16, 0);
        mVictoryPopupSprite->addChild(left);
        mVictoryPopupSprite->addChild(right);
        ui->addChild(mVictoryPopupSprite);
    }

    TalvoroGame::logOneShotEvent("set" + mSetID + "_lvl" + std::to_string(mLevelIndex + 1) + "_complete");

    float summaryHeight = 0;
    if (hooks().summary) {
        // A copy takes the callback, so the recorded result stays free of it.
        SummaryRequest request = result;
        std::weak_ptr<GameScene> self = std::static_pointer_cast<GameScene>(shared_from_this());
        request.callback = [self](bool returnToMenu) {
            if (auto scene = self.lock())
                scene->summaryCallback(returnToMenu);
        };
        const SummaryHandle summary = hooks().summary(request);
        DialogManager* dialogs = TalvoroGame::dialogManager();
        if (summary.dialog && dialogs) {
            summary.dialog->setDarken(false);
            dialogs->displayDialog(
                summary.dialog, DialogManager::DIALOG_LAYER,
                std::make_shared<DialogSlideTransition>("y", SUMMARY_SLIDE_TIME, false, 0, "easeInElastic"));
            // Stays 0 when no summary is shown, which leaves the board the whole space below the
            // overlay.
            summaryHeight = summary.actualHeight;
        }
    }

    if (hooks().ratePrompt && hooks().ratePrompt->isSupported())
        hooks().ratePrompt->incrementEventCount();

    if (mVictoryPopupSprite) {
        mVictoryTween = display::DisplayTween::make(mVictoryPopupSprite, PLATE_TIME);
        display::DisplayTween::animate(*mVictoryTween, *mVictoryPopupSprite, "alpha", 1);
        display::DisplayHost::sharedJuggler().add(mVictoryTween);
    }
    shrinkBoard(summaryHeight);
}

void GameScene::shrinkBoard(float summaryHeight)
{
    // With no board to shrink there is no tween to wait for, so the rewards are handled at once.
    if (!mBackground || !mBoardBackground) {
        checkForNotifications();
        return;
    }
    const float overlayHeight = mVictoryOverlay ? mVictoryOverlay->height() : 0;
    const auto stageWidth = static_cast<float>(TalvoroGame::stageWidth());
    // The height left between overlay and summary: stage 1000, overlay 200 and summary 300 leave
    // 1000 - 210 - 300 = 490.
    const float room = static_cast<float>(TalvoroGame::stageHeight()) - (2 + overlayHeight + 8) - summaryHeight;
    mBackground->unflatten();
    const float width = mBackground->width();
    const float height = mBackground->height();
    // Only the height limits the scale. With 490 free, a board 700 high gets 0.7, while one 400
    // high would get 1.225 and is held at 1.15.
    const float scale = std::min(static_cast<float>(MAX_BOARD_SCALE), room / height);
    // Centres the board, counting the board background's offset on both sides: stage 800, width
    // 600, offset 20 and scale 0.7 give 400 - 640 * 0.7 / 2 = 176.
    const float x = stageWidth / 2 - (width + 2 * mBoardBackground->x()) * scale / 2;
    // The scaled offset is taken off so that the board background itself, not its parent, starts
    // 12 below the overlay's height.
    const float y = 12 + overlayHeight - mBoardBackground->y() * scale;

    mShrinkTween = display::DisplayTween::make(mBackground, PLATE_TIME);
    display::DisplayTween::animate(*mShrinkTween, *mBackground, "scaleX", scale);
    display::DisplayTween::animate(*mShrinkTween, *mBackground, "scaleY", scale);
    display::DisplayTween::animate(*mShrinkTween, *mBackground, "x", x);
    display::DisplayTween::animate(*mShrinkTween, *mBackground, "y", y);
    std::weak_ptr<GameScene> self = std::static_pointer_cast<GameScene>(shared_from_this());
    mShrinkTween->onComplete([self] {
        auto scene = self.lock();
        if (!scene)
            return;
        // Cleared before the rewards are handled, so mShrinkTween is set only while the shrink is
        // under way.
        scene->mShrinkTween.reset();
        if (scene->mBackground)
            scene->mBackground->flatten();
        scene->checkForNotifications();
    });
    display::DisplayHost::sharedJuggler().add(mShrinkTween);
}

// --- After the summary ---------------------------------------------------------------------------------

void GameScene::summaryCallback(bool returnToMenu)
{
    SceneManager* scenes = TalvoroGame::sceneManager();
    // A second press during the slide is ignored.
    if (scenes && scenes->isTransitioning())
        return;
    const unsigned completed = completedInSet(mSetID);
    const std::size_t allCompleted = PlayerRecord::completedInAllSets(TalvoroGame::userData());
    std::size_t allLevels = 0;
    for (const auto& [id, set] : Config::allSetData())
        allLevels += set.levels.size();
    if (allCompleted >= allLevels)
        TalvoroGame::logOneShotEvent("sets_complete");

    GameUI* ui = TalvoroGame::ui();
    const unsigned levels = setLevelCount(mSetID);
    const unsigned next = mLevelIndex + 1;
    // The next level must exist and lie on a page that the completed count has opened; otherwise
    // the player goes to the menu even after asking to go on.
    if (!returnToMenu && next < levels &&
        PlayerRecord::isPageOpen(completed, PlayerRecord::pageOf(static_cast<int>(next))) && scenes) {
        LevelAssets::playEffect("slide_right", 0.25);
        if (ui)
            ui->slideToLevel(forLevel(mSetID, next), mSetID, next, {true, false});
        return;
    }
    // The menu opens on the page of the level just played, not of the next one.
    if (ui)
        ui->slideLeftToMainMenu(mSetID, PlayerRecord::pageOf(static_cast<int>(mLevelIndex)));
}

void GameScene::checkForNotifications()
{
    mRewardsPending = false;
    grantRewards();
    if (mRewardText.empty())
        return;
    // Taking the text out empties the member, so a later call shows no second pair of dialogs.
    const std::string text = std::exchange(mRewardText, {});
    if (DialogManager* dialogs = TalvoroGame::dialogManager()) {
        dialogs->displayDialog(std::make_shared<CongratulationsDialog>(text), DialogManager::DIALOG_LAYER);
        // Comes second so that the hint notice follows the congratulations.
        dialogs->displayDialog(std::make_shared<HintAwardedDialog>(REWARD_HINTS), DialogManager::DIALOG_LAYER);
    }
}

void GameScene::grantRewards()
{
    if (mRewardsGranted)
        return;
    // Set before the tests, so one scene decides about its rewards once, even if the answer is
    // none. recordVictory must have run by then, because the count below is meant to include this
    // win.
    mRewardsGranted = true;
    const unsigned count = completedInSet(mSetID);
    // Replaying a level already completed leaves the count as it was at the start, so it earns
    // nothing.
    if (count == mStartingSetCompletedCount)
        return;
    // Tested before the page, so a win that completes the set is rewarded once, as a completed
    // set, even if the count would also open a page.
    if (count == setLevelCount(mSetID)) {
        mRewardText = SET_COMPLETE_TEXT;
        TalvoroGame::setHints(TalvoroGame::hints() + REWARD_HINTS);
        TalvoroGame::logOneShotEvent("set" + mSetID + "_complete");
    } else if (PlayerRecord::opensPage(count)) {
        mRewardText = PAGE_UNLOCKED_TEXT;
        TalvoroGame::setHints(TalvoroGame::hints() + REWARD_HINTS);
    }
}

double GameScene::levelColorPercent() const
{
    const unsigned levels = setLevelCount(mSetID);
    // The cast avoids integer division. The result runs from 0 to just under 1: index 5 of 20
    // gives 0.25, and the last, 19, gives 0.95.
    return levels ? static_cast<double>(mLevelIndex) / levels : 0;
}
