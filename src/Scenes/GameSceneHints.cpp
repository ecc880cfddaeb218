// Besides normal play: the wrong-board sequence (red blinking, a pulse of the board, then the last
// placed tile knocked loose), hint mode (a tap on an empty slot fixes a correct tile there for one
// hint) and shaking the device, which knocks every placed tile loose.
#include "Scenes/GameScene.h"

#include "Dialogs/DialogManager.h"
#include "PlayerRecord.h"
#include "Scenes/LevelAssets.h"
#include "TalvoroGame.h"
#include "UI/GameUI.h"

#include "platform/display/DisplayHost.h"
#include "platform/display/DisplayTween.h"

#include <cctype>
#include <cmath>

namespace {

constexpr double BLINK_TIME = 0.25;
constexpr int BLINK_PASSES = 4;
constexpr float PULSE_SCALE = 1.2f;
constexpr double INCORRECT_VOLUME = 0.75;
constexpr double HINT_VOLUME = 0.5;
constexpr double SHAKE_VOLUME = 0.75;

} // namespace

BackgroundControl* GameScene::backgroundRoot() { return TalvoroGame::backgroundControl(); }

// --- Wrong board -----------------------------------------------------------------------------------

void GameScene::incorrectBoard(const TileSlotPtr& targetTile, const LetterPtr& letterObj)
{
    if (mGameOver)
        return;
    if (GameUI* ui = TalvoroGame::ui())
        ui->stopTimer();
    LevelAssets::playEffect("incorrect", INCORRECT_VOLUME);
    incorrectBoardEffect([targetTile, letterObj](GameScene& scene) { scene.ejectTile(targetTile, letterObj); });
}

void GameScene::incorrectBoardEffect(std::function<void(GameScene&)> completionCallback)
{
    if (mBackground)
        mBackground->unflatten();
    for (const LetterPtr& tile : mLetters)
        if (!tile->isLocked())
            display::DisplayHost::sharedJuggler().add(tile->createErrorFlash());

    if (mBoardBackground) {
        if (mBoardErrorTween)
            display::DisplayHost::sharedJuggler().remove(mBoardErrorTween.get());
        const float scaleX = mBoardBackground->scaleX();
        const float scaleY = mBoardBackground->scaleY();
        const float width = mBoardBackground->width();
        const float height = mBoardBackground->height();
        mBoardErrorTween = display::DisplayTween::make(mBoardBackground, BLINK_TIME);
        display::DisplayTween::animate(*mBoardErrorTween, *mBoardBackground, "scaleX", scaleX * PULSE_SCALE);
        display::DisplayTween::animate(*mBoardErrorTween, *mBoardBackground, "scaleY", scaleY * PULSE_SCALE);
        display::DisplayTween::animate(*mBoardErrorTween, *mBoardBackground, "x", mBoardBackground->x() - width * 0.1f);
        display::DisplayTween::animate(*mBoardErrorTween, *mBoardBackground, "y",
                                       mBoardBackground->y() - height * 0.1f);
        mBoardErrorTween->setRepeatCount(BLINK_PASSES).setReverse(true);
        std::weak_ptr<display::Image> board = mBoardBackground;
        mBoardErrorTween->onComplete([this, board, scaleX, scaleY] {
            if (auto image = board.lock()) {
                image->setScaleX(scaleX);
                image->setScaleY(scaleY);
            }
            mBoardErrorTween.reset();
        });
        display::DisplayHost::sharedJuggler().add(mBoardErrorTween);
    }
    if (BackgroundControl* root = backgroundRoot())
        root->flashBackgroundColor(ERROR_COLOR, BLINK_TIME, BLINK_PASSES, true);
    delayStep(EJECTION_DELAY, std::move(completionCallback));
}

void GameScene::ejectTile(const TileSlotPtr& targetTile, const LetterPtr& letterObj)
{
    // A level won while the board blinked stays won.
    if (mGameOver)
        return;
    // A dialog shown meanwhile (the hint tutorial of an earlier wrong board) keeps the clock
    // stopped; its going resumes it.
    if (!mHintMode && !dialogShown())
        if (GameUI* ui = TalvoroGame::ui())
            ui->resumeTimer();
    if (targetTile && letterObj) {
        // The board stays live while it blinks: knock the tile loose only when it still stands
        // on that slot, so that a tile the player put there meanwhile keeps its place.
        if (targetTile->placedLetterID() == letterObj->letterID() && letterObj->isPlaced() && !letterObj->isLocked()) {
            targetTile->setPlacedLetterID(std::nullopt);
            letterObj->removeFromParent();
            const display::Point centre = slotCentre(*targetTile);
            letterObj->setPosition(centre.x, centre.y);
            mPhysicsLayer->addChild(letterObj);
            letterObj->unplaceTile();
        }
    } else {
        shakeBoard();
    }
    nlohmann::json* record = TalvoroGame::userData();
    const bool seen = record && record->contains(PlayerRecord::HINT_TUTORIAL_SEEN) &&
                      (*record)[PlayerRecord::HINT_TUTORIAL_SEEN].is_boolean() &&
                      (*record)[PlayerRecord::HINT_TUTORIAL_SEEN].get<bool>();
    DialogManager* dialogs = TalvoroGame::dialogManager();
    if (!seen && !mHintTutorialShown && hooks().hintTutorial && dialogs) {
        std::weak_ptr<GameScene> self = std::static_pointer_cast<GameScene>(shared_from_this());
        DialogPtr tutorial = hooks().hintTutorial([self] {
            if (auto scene = self.lock())
                scene->mHintTutorialShown = false;
            if (nlohmann::json* player = TalvoroGame::userData()) {
                (*player)[PlayerRecord::HINT_TUTORIAL_SEEN] = true;
                TalvoroGame::saveUserData();
            }
        });
        if (tutorial) {
            tutorial->setDarken(true);
            mHintTutorialShown = true;
            dialogs->displayDialog(tutorial, DialogManager::DIALOG_LAYER);
        }
    }
    updateBackground();
}

// --- Hint mode ---------------------------------------------------------------------------------------

void GameScene::toggleHintMode()
{
    if (mGameOver && !mHintMode)
        return;
    setHintMode(!mHintMode);
}

void GameScene::setHintMode(bool value)
{
    GameUI* ui = TalvoroGame::ui();
    if (value) {
        if (mBoardBackground) {
            mBoardBackground->setTouchable(true);
            if (!mBoardTouchListener)
                mBoardTouchListener =
                    mBoardBackground->addEventListener(display::TouchEvent::TOUCH, [this](display::Event& event) {
                        hintTouchHandler(static_cast<display::TouchEvent&>(event));
                    });
        }
        showHintHalos();
        if (BackgroundControl* root = backgroundRoot())
            root->setToBackgroundColor(HINT_BACKGROUND_COLOR);
        mHintMode = true;
        setGameActive(false);
        if (ui)
            ui->stopTimer();
        return;
    }
    if (mBoardBackground) {
        mBoardBackground->setTouchable(false);
        if (mBoardTouchListener)
            mBoardBackground->removeEventListener(mBoardTouchListener);
    }
    mBoardTouchListener = 0;
    hideHintHalos();
    if (BackgroundControl* root = backgroundRoot())
        root->setBackgroundColor(levelColorPercent());
    mHintMode = false;
    // A won level never returns to play, and a shown dialog holds it until the last one goes.
    if (mGameOver || dialogShown())
        return;
    setGameActive(true);
    if (ui)
        ui->resumeTimer();
}

void GameScene::showHintHalos()
{
    const auto s = static_cast<float>(mGameContentScale);
    for (const TileSlotPtr& slot : mTiles)
        if (!slot->placedLetterID() && mPhysicsLayer)
            mPhysicsLayer->addChild(slot->createHalo(s));
}

void GameScene::hideHintHalos()
{
    for (const TileSlotPtr& slot : mTiles)
        slot->destroyHalo();
}

void GameScene::hintTouchHandler(display::TouchEvent& event)
{
    const display::Touch* touch = event.getTouch(mBoardBackground.get(), display::TouchPhase::Ended);
    if (!touch || touch->target() != mBoardBackground.get())
        return;
    boardTouchEndedHandler(touch->globalX(), touch->globalY());
}

void GameScene::boardTouchEndedHandler(float x, float y)
{
    if (!mHintMode || (x == 0 && y == 0))
        return;
    // Hint mode is only entered with hints left and ends with the last one; a count that fell
    // to 0 elsewhere meanwhile buys nothing.
    if (TalvoroGame::hints() <= 0) {
        setHintMode(false);
        return;
    }
    const TileSlotPtr slot = getTargetTileForCoord(static_cast<int>(x), static_cast<int>(y));
    if (!slot || slot->placedLetterID())
        return;
    // Hints follow the first grid, whatever grid the tiles on the board follow.
    const LevelGrid& grid = mSolutions.front();
    const auto row = static_cast<std::size_t>(slot->yCoord());
    const auto column = static_cast<std::size_t>(slot->xCoord());
    if (row >= grid.size() || column >= grid[row].size())
        return;
    const std::string wanted(1, static_cast<char>(std::tolower(static_cast<unsigned char>(grid[row][column]))));
    for (const LetterPtr& tile : mLetters)
        if (!tile->isLocked() && tile->letterData().letter == wanted) {
            placeHintTile(slot, tile, tile->letterID());
            return;
        }
}

TileSlotPtr GameScene::slotHolding(const std::string& letterID) const
{
    for (const TileSlotPtr& slot : mTiles)
        if (slot->placedLetterID() == letterID)
            return slot;
    return nullptr;
}

void GameScene::placeHintTile(const TileSlotPtr& targetTile, const LetterPtr& letterTile, const std::string& letterID)
{
    LevelAssets::playEffect("hint_sound", HINT_VOLUME);
    letterTile->removeFromParent();
    // The slot the tile stands on or flies to gives it up: a placed tile leaves an empty slot
    // with a halo, a flight ends without arriving.
    if (letterTile->isPlaced()) {
        if (TileSlotPtr former = slotHolding(letterID)) {
            former->setPlacedLetterID(std::nullopt);
            mPhysicsLayer->addChild(former->createHalo(static_cast<float>(mGameContentScale)));
        }
        letterTile->unplaceTile(false, false);
    } else if (letterTile->isGuiding()) {
        if (TileSlotPtr former = slotHolding(letterID)) {
            former->setPlacedLetterID(std::nullopt);
            former->setPlacingTile(false);
        }
        letterTile->stopGuiding(false);
    }
    targetTile->setPlacedLetterID(letterID);
    targetTile->setIsLocked(true);
    targetTile->destroyHalo();

    const display::Point centre = slotCentre(*targetTile);
    letterTile->setPosition(centre.x, centre.y);
    letterTile->lockTile();
    mPhysicsLayer->addChildAt(letterTile, 0);
    updateBackground();

    TalvoroGame::setHints(TalvoroGame::hints() - 1);
    if (TalvoroGame::hints() <= 0)
        setHintMode(false);
    checkForWin();
}

// --- Shaking -------------------------------------------------------------------------------------------

void GameScene::onAccelerometerUpdateEvent(const runtime::AccelerometerReading& reading)
{
    const int beyond = (std::abs(reading.x) > SHAKE_THRESHOLD) + (std::abs(reading.y) > SHAKE_THRESHOLD) +
                       (std::abs(reading.z) > SHAKE_THRESHOLD);
    if (beyond >= 2)
        shakeBoard();
}

void GameScene::shakeBoard()
{
    if (mShaking || mHintMode)
        return;
    mShaking = true;
    LevelAssets::playEffect("tile_shake", SHAKE_VOLUME);
    for (const LetterPtr& tile : mLetters) {
        // From the match on the board stays as it is, though the victory step locks it later.
        if (tile->isLocked() || mGameOver)
            continue;
        if (tile->isPlaced()) {
            if (TileSlotPtr slot = slotHolding(tile->letterID()))
                slot->setPlacedLetterID(std::nullopt);
            tile->removeFromParent();
            mPhysicsLayer->addChild(tile);
            tile->unplaceTile();
        } else {
            tile->shakenImpulse();
        }
    }
    updateBackground();
    delayStep(SHAKE_LOCKOUT, [](GameScene& scene) { scene.mShaking = false; });
}
