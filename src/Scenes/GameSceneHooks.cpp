// The level screen's answers to the scene stack and the dialog manager: music and tile sounds,
// the accelerometer, the start of play, pausing while dialogs are shown, the back key, leaving,
// the saved progress of an unfinished level, and the collision bursts of the particle layer.
#include "Scenes/GameScene.h"

#include "API/Config.h"
#include "Dialogs/DialogManager.h"
#include "EmbeddedAssets.h"
#include "PlayerRecord.h"
#include "Scenes/LevelAssets.h"
#include "TalvoroGame.h"
#include "UI/GameUI.h"
#include "Utils/LocalStorage.h"
#include "Utils/SoundManager.h"

#include "platform/assets/AssetManager.h"
#include "platform/audio/Sound.h"
#include "platform/display/DisplayHost.h"
#include "platform/runtime/Trace.h"

#include <pugixml.hpp>

#include <algorithm>
#include <stdexcept>

namespace {

// Milliseconds between requested readings, so about ten a second.
constexpr double ACCELEROMETER_INTERVAL_MS = 100;
// Serves twice in sceneTransitionEnding: as the key whose absence from the player's record marks a
// first play, and as the name of the event logged then.
const std::string FIRST_PLAY_EVENT = "onboard_tutorial_spawn";

// The set's music: the first pair of its record, or none.
const std::pair<std::string, std::string>* setMusic(const std::string& setID)
{
    const SetRecord* set = Config::setData(setID);
    // An unknown set and a set without music both give null. The pointer reaches into the set's
    // record rather than a copy, so callers use it at once and do not keep it.
    return set && !set->music.empty() ? &set->music.front() : nullptr;
}

// Registers an asset's sound under an id; a missing asset is traced and registers nothing.
void addSound(SoundManager& manager, const std::string& id, const std::string& asset)
{
    const assets::AssetManager* assets = TalvoroGame::assets();
    // With no asset manager the sound counts as missing, just like an asset it cannot find.
    if (audio::SoundPtr sound = assets ? assets->findSound(asset) : nullptr)
        manager.addSound(id, std::move(sound));
    else
        runtime::Trace::line("Level sound not registered: " + asset + " is not loaded");
}

void removeSound(SoundManager* manager, const std::string& id)
{
    // Takes a null manager, so callers can pass TalvoroGame's pointer without testing it first.
    if (manager && manager->soundIsAdded(id))
        manager->removeSound(id);
}

void startMusic(const std::string& setID)
{
    SoundManager* music = TalvoroGame::musicManager();
    const auto* track = setMusic(setID);
    if (!music || !track)
        return;
    // The pair holds the sound id first and the asset name second. Registration can fail on a
    // missing asset, which is why the id is looked up again before it is played.
    addSound(*music, track->first, track->second);
    if (music->soundIsAdded(track->first))
        music->playSound(track->first, GameScene::MUSIC_VOLUME, -1);
}

// A burst as the embedded description draws it with its picture (borrowed from the atlas), or
// null, traced, when either is missing or the description is damaged.
display::ParticleSystemPtr collisionEffect()
{
    const assets::AssetManager* assets = TalvoroGame::assets();
    display::TexturePtr texture = LevelAssets::gameTexture(GameScene::COLLISION_TEXTURE);
    const std::string name(EmbeddedAssets::CollisionEffectConfig);
    try {
        // Thrown only to reach the catch below, so a missing texture ends in the same trace and
        // null as a damaged description.
        if (!assets || !texture)
            throw std::out_of_range(GameScene::COLLISION_TEXTURE + " is not loaded");
        // The width has to be read here, because the next line moves the texture away and leaves
        // this pointer empty.
        display::ParticleConfig config = display::parseParticleConfig(*assets->getXml(name), texture->width());
        return std::make_shared<display::ParticleSystem>(config, std::move(texture));
    } catch (const std::exception& error) {
        runtime::Trace::line("No collision burst: " + std::string(error.what()));
        return nullptr;
    }
}

} // namespace

GameScene::Hooks& GameScene::hookStorage()
{
    // Built on the first call, so the hooks can be set from code that runs during static
    // initialisation. All level scenes share this one object.
    static Hooks hooks;
    return hooks;
}

// Replaces the whole set of hooks: one left empty in the argument is empty afterwards, even if it
// was set before.
void GameScene::setHooks(Hooks hooks) { hookStorage() = std::move(hooks); }

const GameScene::Hooks& GameScene::hooks() { return hookStorage(); }

const std::vector<std::pair<std::string, std::string>>& GameScene::tileSounds()
{
    // Each pair is sound id, then asset name. loadMusicAndSounds registers from this list and
    // preUnload removes by it, so an entry added here is covered at both ends.
    static const std::vector<std::pair<std::string, std::string>> sounds{
        {"tile_placement", "SFX_Placement"}, {"tile_remove", "SFX_PopOut"}, {"tile_pickup", "SFX_Pickup"},
        {"tile_drop", "SFX_Drop"},           {"tile_shake", "SFX_Shake"},
    };
    return sounds;
}

// --- Entering ------------------------------------------------------------------------------------

void GameScene::load(const ScenePtr& prevScene, bool /*willAnimate*/)
{
    loadMusicAndSounds(prevScene);
    startShakeListening();
    loadCompleted();
}

void GameScene::loadMusicAndSounds(const ScenePtr& prevScene)
{
    // The cast gives null for another kind of screen and also when there is no previous scene.
    // Either way the level takes the full path at the bottom and registers music and tile sounds.
    const auto* previous = dynamic_cast<const GameScene*>(prevScene.get());
    if (previous && previous->setID() == mSetID)
        return; // the music plays on and the tile sounds stay registered
    if (previous) {
        // The previous level left its track registered, since its preUnload removes sounds only
        // when the next scene is not a level. The change of music between two sets therefore
        // happens here, while the tile sounds carry over.
        if (const auto* track = setMusic(previous->setID()))
            removeSound(TalvoroGame::musicManager(), track->first);
        startMusic(mSetID);
        return;
    }
    startMusic(mSetID);
    if (SoundManager* sfx = TalvoroGame::sfxManager())
        for (const auto& [id, asset] : tileSounds())
            addSound(*sfx, id, asset);
}

void GameScene::startShakeListening()
{
    // Absent (or no storage loaded) counts as off.
    const nlohmann::json option =
        LocalStorage::isLoaded() ? LocalStorage::getItem(PlayerRecord::SHAKE_OPTION, false) : nlohmann::json(false);
    runtime::Accelerometer* accelerometer = hooks().accelerometer;
    // A stored option of another type than boolean counts as off too. mAccelerometer is set only
    // past this point, so it is non-null just while the scene listens.
    if (!option.is_boolean() || !option.get<bool>() || !accelerometer || !accelerometer->isSupported())
        return;
    mAccelerometer = accelerometer;
    mAccelerometer->setRequestedUpdateInterval(ACCELEROMETER_INTERVAL_MS);
    // The listener captures a bare this, so it must be removed before the scene is destroyed;
    // preUnload does that through stopShakeListening.
    mAccelerometerListener = mAccelerometer->onReading(
        [this](const runtime::AccelerometerReading& reading) { onAccelerometerUpdateEvent(reading); });
}

void GameScene::stopShakeListening()
{
    if (mAccelerometer && mAccelerometerListener)
        mAccelerometer->removeListener(mAccelerometerListener);
    // Zero stands for no listener, so a second call finds nothing to remove.
    mAccelerometerListener = 0;
    mAccelerometer = nullptr;
}

void GameScene::sceneTransitionStarting(bool isNewScene)
{
    // On the scene being left, the victory pieces must be taken down by hand: the overlay and the
    // plate are children of the heads-up display, not of this scene, and would stay on screen
    // after it. The tween goes first so that it no longer moves them.
    if (!isNewScene) {
        if (mVictoryTween) {
            display::DisplayHost::sharedJuggler().remove(mVictoryTween.get());
            mVictoryTween->cancel();
            mVictoryTween.reset();
        }
        if (mVictoryPopup) {
            mVictoryPopup->removeFromParent(true);
            mVictoryPopup.reset();
        }
        if (mVictoryPopupSprite) {
            mVictoryPopupSprite->removeFromParent(true);
            mVictoryPopupSprite.reset();
        }
        if (mVictoryOverlay) {
            mVictoryOverlay->removeFromParent(true);
            mVictoryOverlay.reset();
        }
        if (GameUI* ui = TalvoroGame::ui())
            ui->stopTimer();
    }
    // From here on both the arriving and the leaving scene are handled alike: play stops and the
    // particle layer is detached before the scene is flattened. sceneTransitionEnding undoes the
    // flattening, and finishedTransitionCallback puts the layer back.
    setGameActive(false);
    if (mParticleLayer)
        mParticleLayer->removeFromParent();
    flatten();
}

void GameScene::sceneTransitionEnding(bool isNewScene)
{
    if (!isNewScene)
        return;
    unflatten();
    nlohmann::json* record = TalvoroGame::userData();
    if (record && !record->contains(FIRST_PLAY_EVENT)) {
        TalvoroGame::logOneShotEvent(FIRST_PLAY_EVENT);
        DialogManager* dialogs = TalvoroGame::dialogManager();
        // When a tutorial is shown, this method returns without starting play, and the tutorial's
        // callback starts it instead. Without a hook, a dialog manager or a dialog from the hook,
        // control falls through to the plain start below.
        if (hooks().helpTutorial && dialogs) {
            // Held weakly, so an open tutorial does not keep a scene alive that has been left.
            std::weak_ptr<GameScene> self = std::static_pointer_cast<GameScene>(shared_from_this());
            DialogPtr tutorial = hooks().helpTutorial([self](bool startPlay) {
                if (auto scene = self.lock())
                    scene->finishedTransitionCallback(startPlay);
            });
            if (tutorial) {
                tutorial->setDarken(true);
                dialogs->displayDialog(tutorial, DialogManager::DIALOG_LAYER);
                return;
            }
        }
    }
    finishedTransitionCallback(true);
}

void GameScene::finishedTransitionCallback(bool startPlay)
{
    // A dialog still shown (the reward toasts of the last win, queued behind its summary) holds
    // play: the dialog hooks start it when the last one goes.
    const bool shown = dialogShown();
    if (startPlay) {
        if (GameUI* ui = TalvoroGame::ui())
            ui->showGameScene();
        // Set even while a dialog holds play, because dialogDeactivating refuses to resume a level
        // whose play has not started.
        mPlayStarted = true;
        setGameActive(!shown);
        // The parent test keeps a second call from adding the layer again. The index is capped by
        // the child count: with one child the layer goes in at 1, with two or more at 2.
        if (mParticleLayer && mParticleLayer->parent() != this)
            addChildAt(mParticleLayer, std::min(2, numChildren()));
    }
    // Runs even when a dialog is up and the timer is stopped again right after: this puts the
    // level's own start value on the display and sets mTimerStarted, and dialogDeactivating later
    // resumes from there.
    startLevelTimer();
    if (shown) {
        if (GameUI* ui = TalvoroGame::ui())
            ui->stopTimer();
    } else if (startPlay) {
        // Comes last, since a winning board stops the timer and play again through startVictory.
        judgeRestoredBoard();
    }
}

void GameScene::judgeRestoredBoard()
{
    if (!mJudgeRestoredBoard)
        return;
    // Cleared before the check, so the restored board is judged once, whether the end of the slide
    // or the closing of a dialog gets here first.
    mJudgeRestoredBoard = false;
    // No tile arrived to cause this check: the restored tile on the last slot stands in for it,
    // and a wrong board knocks that one loose.
    TileSlotPtr last;
    // The loop has no break on purpose: the last unlocked, filled slot in mTiles order wins. If
    // there is none, checkForWin receives two nulls.
    for (const TileSlotPtr& slot : mTiles)
        if (!slot->isLocked() && slot->placedLetterID())
            last = slot;
    checkForWin(last, last ? letter(*last->placedLetterID()) : nullptr);
}

void GameScene::startLevelTimer()
{
    GameUI* ui = TalvoroGame::ui();
    if (!ui)
        return;
    ui->resetTimer(mTimeStartValue);
    ui->resumeTimer();
    // Stays false without a heads-up display, and saveProgress then stores mTimeStartValue instead
    // of a timer reading.
    mTimerStarted = true;
}

// --- Dialogs and the back key ----------------------------------------------------------------------

bool GameScene::dialogShown() const
{
    const DialogManager* dialogs = TalvoroGame::dialogManager();
    return dialogs && dialogs->currentDialog();
}

void GameScene::dialogActivating()
{
    if (GameUI* ui = TalvoroGame::ui())
        ui->stopTimer();
    setGameActive(false);
}

void GameScene::dialogDeactivating()
{
    // Before play has started (a dialog closing while the level slides in) the end of the slide
    // starts it; hint mode and a won level keep play stopped.
    if (mHintMode || mGameOver || !mPlayStarted)
        return;
    if (GameUI* ui = TalvoroGame::ui())
        ui->resumeTimer();
    // Play is resumed before the restored board is judged. In the other order a win found by the
    // check would have its stopped timer and play switched on again.
    setGameActive(true);
    judgeRestoredBoard();
}

unsigned GameScene::backButtonHandler()
{
    // Hint mode is tested before active play, so the key first closes the hints.
    if (mHintMode) {
        toggleHintMode();
        return BACK_ACTION_INTERNAL;
    }
    // During play the key is left to the caller; the other branches report it as handled here.
    if (mGameActive)
        return BACK_ACTION_EXTERNAL;
    // Swallows the key while a victory animation runs, so it does not reach a dialog.
    if (mVictoryTween && !mVictoryTween->isComplete())
        return BACK_ACTION_INTERNAL;
    if (DialogManager* dialogs = TalvoroGame::dialogManager())
        if (DialogPtr dialog = dialogs->currentDialog())
            dialog->backButtonHandler();
    return BACK_ACTION_INTERNAL;
}

// --- Leaving ---------------------------------------------------------------------------------------

void GameScene::preUnload(const ScenePtr& newScene)
{
    stopFrames();
    // Must precede cancelPendingSteps. The victory step is one of the pending steps, and
    // settleVictory has to see it still waiting to know that the win is not yet written.
    settleVictory();
    cancelPendingSteps();
    clearParticleEffects();
    stopShakeListening();
    mShaking = false;
    setHintMode(false);
    // The next level reuses the tile sounds, and its load swaps the music if the set differs. A
    // null newScene fails the cast, so everything is removed.
    if (!dynamic_cast<const GameScene*>(newScene.get())) {
        if (const auto* track = setMusic(mSetID))
            removeSound(TalvoroGame::musicManager(), track->first);
        for (const auto& [id, asset] : tileSounds())
            removeSound(TalvoroGame::sfxManager(), id);
    }
}

void GameScene::unload(const ScenePtr& newScene)
{
    releaseTiles();
    Scene::unload(newScene);
}

animation::DelayedCallPtr GameScene::delayStep(double seconds, std::function<void(GameScene&)> step)
{
    // Drops the calls that have run, so the list does not grow over a long level.
    mPendingSteps.erase(std::remove_if(mPendingSteps.begin(), mPendingSteps.end(),
                                       [](const animation::DelayedCallPtr& call) { return call->isFinished(); }),
                        mPendingSteps.end());
    // The scene must be owned by a shared_ptr, or shared_from_this throws. Steps receive the scene
    // as an argument and should use that instead of capturing this, since a step whose scene is
    // gone is skipped.
    std::weak_ptr<GameScene> self = std::static_pointer_cast<GameScene>(shared_from_this());
    auto call = display::DisplayHost::sharedJuggler().delayCall(
        [self, step = std::move(step)] {
            if (auto scene = self.lock())
                step(*scene);
        },
        seconds);
    mPendingSteps.push_back(call);
    return call;
}

void GameScene::cancelPendingSteps()
{
    for (const animation::DelayedCallPtr& call : mPendingSteps) {
        call->cancel();
        display::DisplayHost::sharedJuggler().remove(call.get());
    }
    mPendingSteps.clear();
}

// --- Saved progress ----------------------------------------------------------------------------------

void GameScene::saveProgress()
{
    nlohmann::json* record = TalvoroGame::userData();
    // A won level keeps no progress: recordVictory erases its entry, and saving here would bring
    // it back.
    if (mGameOver || !record)
        return;
    // Maps letter id to slot id for the unlocked slots that hold a letter. An empty board is
    // stored as an empty object.
    nlohmann::json placed = nlohmann::json::object();
    for (const TileSlotPtr& slot : mTiles)
        if (!slot->isLocked() && slot->placedLetterID())
            placed[*slot->placedLetterID()] = slot->id();
    // Until play has started the timer still shows another screen's time: the saved time stands.
    GameUI* ui = TalvoroGame::ui();
    const double time = mTimerStarted && ui ? ui->timerValue() : mTimeStartValue;
    PlayerRecord::storeProgress(*record, levelKey(), std::move(placed), time);
    TalvoroGame::saveUserData();
}

// --- Collision bursts --------------------------------------------------------------------------------

void GameScene::addCollisionEffect(float x, float y, float intensity, const std::string& /*collisionID*/)
{
    // Weak hits are ignored, and hits beyond the limit are dropped, not queued.
    if (!mGameActive || !mParticleLayer || intensity < MIN_COLLISION_INTENSITY ||
        mParticleSystems.size() >= MAX_COLLISION_EFFECTS)
        return;
    display::ParticleSystemPtr effect = collisionEffect();
    if (!effect)
        return;
    effect->setName(std::to_string(mParticleSystemID++));
    effect->setPosition(x, y);
    mParticleLayer->addChild(effect);
    mParticleJuggler->add(effect);
    mParticleSystems.push_back(effect);
    // The effect holds its listener: it names itself by address, and the scene weakly.
    std::weak_ptr<GameScene> self = std::static_pointer_cast<GameScene>(shared_from_this());
    effect->addEventListener(display::Event::COMPLETE, [self, raw = effect.get()](display::Event&) {
        if (auto scene = self.lock())
            scene->removeParticleEffect(raw);
    });
    // Intensity 8 gives (8 - 3) / 10 = 0.5; from 13 upwards the value stays at 1.
    effect->start(std::min(10.0f, intensity - 3) / 10.0);
}

void GameScene::removeParticleEffect(const display::ParticleSystem* effect)
{
    const auto found =
        std::find_if(mParticleSystems.begin(), mParticleSystems.end(),
                     [effect](const display::ParticleSystemPtr& entry) { return entry.get() == effect; });
    // The effect may already have been taken out by clearParticleEffects.
    if (found == mParticleSystems.end())
        return;
    // A copy, not a reference: erase would invalidate the entry, and the effect has to outlive its
    // own COMPLETE listener, which is what calls this method.
    const display::ParticleSystemPtr held = *found;
    mParticleSystems.erase(found);
    mParticleJuggler->remove(held.get());
    held->removeFromParent(true);
}

void GameScene::clearParticleEffects()
{
    for (const display::ParticleSystemPtr& effect : mParticleSystems) {
        effect->stop(true);
        if (mParticleJuggler)
            mParticleJuggler->remove(effect.get());
        effect->removeFromParent(true);
    }
    mParticleSystems.clear();
    if (mParticleJuggler)
        mParticleJuggler->purge();
}
