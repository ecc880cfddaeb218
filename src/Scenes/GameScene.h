#pragma once

#include "API/SetRecord.h"
#include "Dialogs/Dialog.h"
#include "Scenes/BoardContactListener.h"
#include "Scenes/GravityEmitter.h"
#include "Scenes/Letter.h"
#include "Scenes/Scene.h"
#include "Scenes/TileSlot.h"
#include "UI/GameUI.h"

#include "platform/animation/DelayedCall.h"
#include "platform/animation/Juggler.h"
#include "platform/display/Image.h"
#include "platform/display/ParticleSystem.h"
#include "platform/display/Sprite.h"
#include "platform/display/Texture.h"
#include "platform/display/TouchEvent.h"
#include "platform/runtime/Accelerometer.h"

#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace services {
class RatePromptClient;
}
class BackgroundControl;
class TalvoroGame;

/// The level screen: one level of one set. It lays the board out from the level's first
/// solution grid (slots, fixed gold tiles for the given letters, loose tiles at the set's spawn
/// points, placed tiles restored from saved progress), runs the zero-gravity physics world in
/// which the loose tiles float as soft bodies and push one another apart, and sends a tile that
/// the player drops on an empty slot into it.
///
/// Display layers, from the bottom: the board layer (board image, slots, given tiles and settled
/// placed tiles; drawn as one cached batch, so every change to it is made between uncaching and
/// caching again), the physics layer (free, carried, flying and freshly placed tiles) and the
/// particle layer. Both lower layers sit at (0, 0): a position in either is a stage position.
///
/// Around play: a full board is compared with the level's grids; a match records the times,
/// shows the victory overlay and the level summary and rewards new pages and sets, and a wrong
/// board blinks red and knocks the last tile loose. Hint mode places a correct tile on a tapped
/// slot for one hint, and shaking the device knocks every placed tile loose. Leaving an
/// unfinished level saves its placed tiles and time, which the next layout restores.
class GameScene : public Scene, public GameUI::LevelScreen {
public:
    static constexpr double TARGET_TILE_WIDTH = 120;
    static constexpr double TARGET_TILE_HEIGHT = 120;
    static constexpr double WIDTH_SPACING_FREE_BONUS = 0.14;
    static constexpr double HEIGHT_SPACING_FREE_BONUS = 0.09;
    /// The layout scale never exceeds this, however few columns and rows a level has.
    static constexpr double MAX_CONTENT_SCALE = 1.2;

    /// The one conversion between stage pixels and world metres.
    static constexpr float PIXELS_IN_A_METER = 30;

    // Collision scheme: walls meet both kinds of tile circle; tile circles meet walls only, so
    // tiles never touch one another.
    static constexpr std::uint16_t BOUNDARY = 1;
    static constexpr std::uint16_t LETTER_BODY = 2;
    static constexpr std::uint16_t LETTER_CORNER = 4;
    static constexpr std::uint16_t BOUNDARY_MASK = 6;
    static constexpr std::uint16_t LETTER_BODY_MASK = 1;
    static constexpr std::uint16_t LETTER_CORNER_MASK = 1;

    /// Board picture: a 516-pixel square with rounded corners, 10 pixels around the grid.
    static constexpr int BOARD_TEXTURE_SIZE = 516;
    static constexpr float BOARD_CORNER = 40;
    static constexpr std::uint32_t BOARD_COLOR = 0x343B40;
    static constexpr float CELL_WIDTH = 134;
    static constexpr float CELL_HEIGHT = 128;
    static constexpr float CELL_SPACING = 2;
    static constexpr float BOARD_MARGIN = 20;
    /// Prefix of the board texture's restoration id (followed by the level key).
    static inline const std::string BOARD_TEXTURE_ID = "BoardBackground_";

    /// Seconds after the layout at which the free tiles get their bodies.
    static constexpr double BODIES_DELAY = 0.2;
    /// Thrown when a level entry has no grid or its first grid no row.
    static inline const std::string EMPTY_LEVEL_ERROR = "A level needs at least one grid with at least one row.";

    /// Seconds from a matching check to the records and the overlay.
    static constexpr double VICTORY_DELAY = 0.71;
    /// Seconds from a full wrong board to its blinking, and from the blinking to the ejection.
    static constexpr double WRONG_BOARD_DELAY = 0.75;
    static constexpr double EJECTION_DELAY = 1;
    /// Readings beyond this on two axes (in units of gravity) shake the board.
    static constexpr double SHAKE_THRESHOLD = 0.95;
    /// Seconds after a shake during which another does nothing.
    static constexpr double SHAKE_LOCKOUT = 2;
    static constexpr std::uint32_t HINT_BACKGROUND_COLOR = 0xFFC612;
    static constexpr std::uint32_t ERROR_COLOR = 0xCC0000;
    /// Hints added for a newly opened page or a completed set.
    static constexpr int REWARD_HINTS = 2;
    static inline const std::string SET_COMPLETE_TEXT = "You Completed A Set!";
    static inline const std::string PAGE_UNLOCKED_TEXT = "You Unlocked A New Page!";
    /// Volume of the set's looped music.
    static constexpr double MUSIC_VOLUME = 0.4;
    /// The five tile sounds and their assets, registered on the effects manager while levels are
    /// shown.
    static const std::vector<std::pair<std::string, std::string>>& tileSounds();

    /// What a won level hands the level summary.
    struct SummaryRequest {
        std::string setID;
        unsigned levelIndex = 0;
        /// The level time in whole seconds.
        int time = 0;
        /// The time's place among the six best (from 0), or -1.
        int place = -1;
        /// Whether the best time improved.
        bool improved = false;
        /// Continue (false) or back to the menu (true).
        std::function<void(bool returnToMenu)> callback;
    };
    /// The summary dialog, not yet shown, and the height it takes at the bottom of the stage.
    struct SummaryHandle {
        DialogPtr dialog;
        float actualHeight = 0;
    };
    /// What the level screen takes from outside the scene stack; the application installs it.
    /// Each part may be empty: without a tutorial play starts at once (or nothing follows a
    /// wrong board), without a summary the board still shrinks above the bottom of the stage.
    struct Hooks {
        /// The first-play tutorial; its callback gets true when it closes.
        std::function<DialogPtr(std::function<void(bool)>)> helpTutorial;
        /// The hint tutorial; its callback runs when it closes.
        std::function<DialogPtr(std::function<void()>)> hintTutorial;
        /// The level summary.
        std::function<SummaryHandle(const SummaryRequest&)> summary;
        /// The rating prompt, whose event count rises with every win (borrowed; may be null).
        services::RatePromptClient* ratePrompt = nullptr;
        /// The device's accelerometer (borrowed; may be null).
        runtime::Accelerometer* accelerometer = nullptr;
    };
    static void setHooks(Hooks hooks);
    static const Hooks& hooks();

    /// A level screen for level `levelIndex` of set `setID`, from the set record's fields. Writes
    /// the level key into the player record's `lastLevel` and saves the record when it changed. Throws
    /// std::invalid_argument (`EMPTY_LEVEL_ERROR`) for an empty level entry.
    GameScene(std::string setID, unsigned levelIndex, LevelEntry levelData, std::vector<std::string> pattern,
              std::vector<SpawnPoint> spawnLocations, double boardSpawnY, std::vector<BonusEntry> bonusColumns,
              std::vector<BonusEntry> bonusRows);
    /// A level screen for a level of the content tables, or null when there is no such level.
    static std::shared_ptr<GameScene> forLevel(const std::string& setID, unsigned levelIndex);
    ~GameScene() override;

    // --- What tiles use ----------------------------------------------------------------------------

    /// The level's world (null until the board is laid out).
    b2World* physicsWorld() const { return mPhysicsWorld.get(); }
    /// The world's fixed body that target joints pull against.
    b2Body* groundBody() const { return mGroundBody; }
    /// Queues a body for removal after the next update's physics.
    void markBodyForDeletion(b2Body* body);
    /// Queues a joint for removal after the queued bodies.
    void markJointForDeletion(b2Joint* joint);
    /// Puts an emitter in the repulsion list.
    void addGravitationalForce(GravityEmitterPtr emitter);
    /// The last update ran at least one physics step (shared by all level screens).
    static inline bool mShouldDraw = false;

    /// Moves a tile on top of the physics layer.
    void bringLetterToTop(const LetterPtr& letter);
    /// Moves a tile on top of the board layer and caches the board again.
    void moveToBackground(const LetterPtr& letter);
    /// Caches the board layer again so that a change to it shows.
    void updateBackground();
    /// A tile was released after a move at (x, y): an empty slot there is reserved and the tile
    /// sent into it; otherwise the drop sound plays and the tile drifts on.
    void attemptLetterPlacement(const LetterPtr& letter, float x, float y);
    /// The first slot that holds this letter id loses it.
    void clearPlacedLetter(const std::string& letterID);
    /// The slot strictly containing a stage point (cut to whole numbers), or null.
    TileSlotPtr getTargetTileForCoord(int x, int y) const;
    /// While true, tiles ignore touches, play is stopped and a tap on an empty slot places a hint.
    bool hintMode() const override { return mHintMode; }
    /// Enters hint mode when it is off and leaves it when it is on; nothing once the level is won.
    void toggleHintMode() override;
    /// Writes the unfinished level's placed tiles (those on unlocked slots, and those in flight
    /// to one) and its timer into the player record's `levelProgress` and saves the record.
    /// Nothing once the level is won.
    void saveProgress() override;
    /// Writes a won level's records and grants its rewards when the victory sequence has not
    /// done so yet, for a game that ends or may be ended now; the sequence then only shows
    /// them. Nothing before a win, and nothing written twice.
    void settlePendingWin() override;
    /// The weakest collision (largest normal impulse) that makes a burst.
    static constexpr float MIN_COLLISION_INTENSITY = 5;
    /// Bursts running at once at the most; a collision beyond them makes none.
    static constexpr std::size_t MAX_COLLISION_EFFECTS = 10;
    /// The burst's picture on the atlas "Game_Layer".
    static inline const std::string COLLISION_TEXTURE = "collisionTexture";
    /// The contact listener's request for a spark where two tiles collided: while the game is
    /// active, a collision of at least `MIN_COLLISION_INTENSITY` with fewer than
    /// `MAX_COLLISION_EFFECTS` bursts running starts a burst of the embedded description at
    /// (x, y) on the particle layer, emitting for min(10, intensity - 3) / 10 s; it leaves the
    /// layer, the particle clock and the list once its last particle has died. Under the collision
    /// scheme tiles never touch one another, so in play it is never asked.
    virtual void addCollisionEffect(float x, float y, float intensity, const std::string& collisionID);
    /// The bursts running, oldest first.
    const std::vector<display::ParticleSystemPtr>& particleSystems() const { return mParticleSystems; }
    /// The clock the bursts run on: it advances only while the game is active.
    const std::shared_ptr<animation::Juggler>& particleJuggler() const { return mParticleJuggler; }

    /// A shake's lockout runs.
    bool shaking() const { return mShaking; }
    void setShaking(bool value) { mShaking = value; }
    /// One accelerometer reading: at least two axes beyond the threshold shake the board.
    void onAccelerometerUpdateEvent(const runtime::AccelerometerReading& reading);
    /// Knocks every placed unlocked tile loose and kicks the free ones; nothing during a lockout
    /// or in hint mode.
    void shakeBoard();
    /// The board matched a grid: play is over for good.
    bool gameOver() const { return mGameOver; }
    /// Whether the filled board matches one of the level's grids (letters compared in lower case).
    bool checkGameCompleted() const;
    /// The victory overlay, the stats plate and its picture while they are shown.
    const display::ImagePtr& victoryOverlay() const { return mVictoryOverlay; }
    const display::SpritePtr& victoryPopupSprite() const { return mVictoryPopupSprite; }
    const animation::TweenPtr& victoryTween() const { return mVictoryTween; }
    /// The board image's pulse while a wrong board blinks.
    const animation::TweenPtr& boardErrorTween() const { return mBoardErrorTween; }
    /// Whether the level listens to the accelerometer.
    bool listensToAccelerometer() const { return mAccelerometerListener != 0; }

    /// The area within which a carried tile's centre stays (inset by half the tile).
    float minX() const { return mMinX; }
    float maxX() const { return mMaxX; }
    float minY() const { return mMinY; }
    float maxY() const { return mMaxY; }

    // --- Frame loop -------------------------------------------------------------------------------

    /// One display frame of `passedTime` seconds: nothing while the game is inactive; else the
    /// particle clock and `gameUpdate`.
    void onEnterFrame(double passedTime);
    /// Steps the world in fixed steps of 1/30 s (the frame time capped at 1/15 s), runs the
    /// repulsion ticks every 0.25 s, removes the queued bodies and joints and, when a step ran,
    /// lets every tile follow its body.
    void gameUpdate(double passedTime);
    /// Whether the loop runs.
    bool gameActive() const { return mGameActive; }
    /// Whether a dialog is shown over the level (a reward toast among them, which takes no touches).
    bool dialogShown() const;

    // --- What the level is -----------------------------------------------------------------------

    const std::string& setID() const override { return mSetID; }
    unsigned levelIndex() const override { return mLevelIndex; }
    /// The set id, "_" and the level index.
    std::string levelKey() const;
    const std::vector<LevelGrid>& solutions() const { return mSolutions; }
    double gameContentScale() const { return mGameContentScale; }
    double placementWidthPercent() const { return mPlacementWidthPercent; }
    double placementHeightPercent() const { return mPlacementHeightPercent; }
    double availableWidth() const { return mAvailableWidth; }
    double availableHeight() const { return mAvailableHeight; }
    unsigned startingSetCompletedCount() const { return mStartingSetCompletedCount; }
    /// The completed levels of a set: the player record's `levelCompleted` keys "<set>_<index>".
    static unsigned completedInSet(const std::string& setID);
    double timeStartValue() const { return mTimeStartValue; }
    /// The letter records, in ascending letter id.
    const std::vector<LetterRecord>& letterRecords() const { return mLetterRecords; }
    /// The tiles, in ascending letter id (empty until the board is laid out).
    const std::vector<LetterPtr>& letters() const { return mLetters; }
    LetterPtr letter(const std::string& letterID) const;
    /// The slots, row by row from the top, each row left to right.
    const std::vector<TileSlotPtr>& tiles() const { return mTiles; }
    TileSlotPtr tile(const std::string& slotID) const;
    const std::map<std::string, b2Body*>& walls() const { return mWalls; }
    const display::SpritePtr& boardLayer() const { return mBackground; }
    const display::ImagePtr& boardBackground() const { return mBoardBackground; }
    const display::SpritePtr& physicsLayer() const { return mPhysicsLayer; }
    const display::SpritePtr& particleLayer() const { return mParticleLayer; }
    const std::vector<GravityEmitterPtr>& gravitationForces() const { return mGravitationForces; }
    std::size_t markedBodies() const { return mMarkedBodyForDeletion.size(); }
    std::size_t markedJoints() const { return mMarkedJointForDeletion.size(); }

    // --- Scene hooks -------------------------------------------------------------------------------

    void sceneTransitionStarting(bool isNewScene) override;
    void sceneTransitionEnding(bool isNewScene) override;
    /// Hint mode first, then nothing while play runs (0: the display goes back to the menu), then
    /// the shown dialog; never 2.
    unsigned backButtonHandler() override;
    /// Play stops while a dialog is shown.
    void dialogActivating() override;
    /// Play resumes unless hint mode is on, the level is won or play has not started yet.
    void dialogDeactivating() override;
    /// Also releases the tiles when the scene is destroyed without having been unloaded (the
    /// stack emptied at exit), so that no tile answers a touch for a level that is gone.
    void destroy() override;

protected:
    void load(const ScenePtr& prevScene, bool willAnimate) override;
    void preUnload(const ScenePtr& newScene) override;
    void unload(const ScenePtr& newScene) override;

private:
    static Hooks& hookStorage();

    // Forgets the joints that the world destroyed along with a body.
    class JointForgetter : public b2DestructionListener {
    public:
        explicit JointForgetter(GameScene* scene) : mScene(scene) {}
        void SayGoodbye(b2Joint* joint) override;
        void SayGoodbye(b2Fixture*) override {}

    private:
        GameScene* mScene;
    };

    void loadCompleted();
    // Stops listening to frames and drops the pending first bodies.
    void stopFrames();
    // Queues every tile's bodies, takes tiles and slots off the display and disposes them.
    void releaseTiles();
    void layout(unsigned freeLetters);
    // The grid's width and height at the layout scale: 134 x 128 cells, 2 apart, 2 added.
    std::pair<float, float> gridSize() const;
    void buildBoard();
    void buildSlots();
    void buildWorld();
    void buildTiles();
    void giveFreeTilesBodies();
    display::Point spawnPoint(unsigned k) const;
    const nlohmann::json* savedProgress() const;
    void applyGravitationalForces(double dt);
    void deleteMarked();
    /// Every tile's `updateLocation(t)`, in ascending letter id.
    void followBodies(double t);
    void setGameActive(bool active) { mGameActive = active; }
    static display::Point slotCentre(const TileSlot& slot);
    // A burst leaves the layer, the particle clock and the list.
    void removeParticleEffect(const display::ParticleSystem* effect);
    // Every burst stops at once, its particles gone, and the particle clock is emptied.
    void clearParticleEffects();

    // Start of play at the end of the slide in.
    void finishedTransitionCallback(bool startPlay);

    // Music, tile sounds and the accelerometer at load; the level timer when play starts.
    void loadMusicAndSounds(const ScenePtr& prevScene);
    void startShakeListening();
    void stopShakeListening();
    void startLevelTimer();
    // Runs `step` on the scene after `seconds` on the shared clock, unless the scene has begun
    // to leave by then (pending steps are cancelled in `preUnload`).
    animation::DelayedCallPtr delayStep(double seconds, std::function<void(GameScene&)> step);
    void cancelPendingSteps();

    // Full-board check and victory (a null slot and tile: a hint filled the board).
    void checkForWin(const TileSlotPtr& targetTile = nullptr, const LetterPtr& letterObj = nullptr);
    bool gridMatches(const LevelGrid& grid) const;
    void startVictory();
    void victoryStep();
    // Writes the level's times and removes its saved progress; answers the summary's figures.
    SummaryRequest recordVictory();
    void lockBoard();
    void showStatsPlate(const SummaryRequest& result);
    void shrinkBoard(float summaryHeight);
    void summaryCallback(bool returnToMenu);
    // Grants the rewards (once) and shows what they announce.
    void checkForNotifications();
    // Adds the hints of a newly opened page or a completed set, once; the announcement waits.
    void grantRewards();
    // Leaving before the win has been written or rewarded: do both now.
    void settleVictory();
    // Play has started on a board restored full from saved progress: judge it as a drop would.
    void judgeRestoredBoard();

    // Wrong board, hints and shaking.
    void incorrectBoard(const TileSlotPtr& targetTile, const LetterPtr& letterObj);
    void incorrectBoardEffect(std::function<void(GameScene&)> completionCallback);
    void ejectTile(const TileSlotPtr& targetTile, const LetterPtr& letterObj);
    void setHintMode(bool value);
    void showHintHalos();
    void hideHintHalos();
    void hintTouchHandler(display::TouchEvent& event);
    void boardTouchEndedHandler(float x, float y);
    void placeHintTile(const TileSlotPtr& targetTile, const LetterPtr& letterTile, const std::string& letterID);
    // The slot that holds or awaits this letter id, or null.
    TileSlotPtr slotHolding(const std::string& letterID) const;
    double levelColorPercent() const;
    // The root object, when its tiled background exists (from Play on) and can be tinted.
    static BackgroundControl* backgroundRoot();

    std::string mSetID;
    unsigned mLevelIndex;
    LevelEntry mLevelData;
    std::vector<LevelGrid> mSolutions;
    std::vector<SpawnPoint> mSpawnLocations;
    double mBoardSpawnY;
    std::vector<BonusEntry> mBonusColumns;
    std::vector<BonusEntry> mBonusRows;
    unsigned mStartingSetCompletedCount = 0;
    double mAvailableWidth = 0;
    double mAvailableHeight = 0;
    double mHeaderHeight = 0;
    double mPlacementWidthPercent = 0;
    double mPlacementHeightPercent = 0;
    double mGameContentScale = 1;
    double mTimeStartValue = 0;
    float mMinX = 0, mMaxX = 0, mMinY = 0, mMaxY = 0;
    bool mHintMode = false;
    bool mShaking = false;
    bool mGameOver = false;
    // Play has started (the first-play tutorial, when shown, has closed).
    bool mPlayStarted = false;
    // The level timer has been set from `mTimeStartValue`.
    bool mTimerStarted = false;
    // Records written, rewards not yet looked at.
    bool mRewardsPending = false;
    // The records as written at the win (written once, whatever asks first).
    std::optional<SummaryRequest> mVictoryResult;
    // The rewards' hints have been added; the text of their announcement, until it is shown.
    bool mRewardsGranted = false;
    std::string mRewardText;
    // Saved progress put tiles on the board: the board is judged when play starts.
    bool mJudgeRestoredBoard = false;
    // A hint tutorial is shown or waiting: no second one joins it.
    bool mHintTutorialShown = false;
    display::ImagePtr mVictoryOverlay;
    display::SpritePtr mVictoryPopupSprite;
    display::ImagePtr mVictoryPopup;
    animation::TweenPtr mVictoryTween;
    animation::TweenPtr mShrinkTween;
    animation::DelayedCallPtr mVictoryCall;
    animation::TweenPtr mBoardErrorTween;
    std::vector<animation::DelayedCallPtr> mPendingSteps;
    runtime::Accelerometer* mAccelerometer = nullptr;
    runtime::ListenerId mAccelerometerListener = 0;
    display::ListenerId mBoardTouchListener = 0;

    std::vector<LetterRecord> mLetterRecords;
    std::vector<TileSlotPtr> mTiles;
    display::SpritePtr mBackground;
    display::ImagePtr mBoardBackground;
    display::TexturePtr mBoardTexture;
    display::SpritePtr mPhysicsLayer;
    display::SpritePtr mParticleLayer;
    std::shared_ptr<animation::Juggler> mParticleJuggler;
    std::vector<display::ParticleSystemPtr> mParticleSystems;
    // Names the next burst.
    unsigned mParticleSystemID = 0;
    animation::DelayedCallPtr mBodiesCall;
    display::ListenerId mFrameListener = 0;

    // The tiles hold the user data their fixtures point at, so they are declared before the
    // world, which goes first.
    std::vector<LetterPtr> mLetters;
    FixtureRecord mWallRecord{"Wall", "", ""};
    std::unique_ptr<BoardContactListener> mContactListener;
    JointForgetter mJointForgetter{this};
    std::unique_ptr<b2World> mPhysicsWorld;
    b2Body* mGroundBody = nullptr;
    std::map<std::string, b2Body*> mWalls;

    double mStepAmount = 1.0 / 30;
    double mDTRemaining = 0;
    double mGravityStepAmount = 0.25;
    double mGravityDT = 0;
    std::vector<GravityEmitterPtr> mGravitationForces;
    std::deque<b2Body*> mMarkedBodyForDeletion;
    std::deque<b2Joint*> mMarkedJointForDeletion;
    bool mGameActive = false;
};
