#include "Scenes/GameScene.h"

#include "API/Config.h"
#include "PlayerRecord.h"
#include "Scenes/LevelAssets.h"
#include "Scenes/LevelRandom.h"
#include "TalvoroGame.h"
#include "UI/GameUI.h"
#include "Utils/ContextSaver.h"

#include "platform/animation/Easing.h"
#include "platform/display/DisplayHost.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/PixelImage.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace {

constexpr float PPM = GameScene::PIXELS_IN_A_METER;
constexpr double MAX_FRAME_TIME = 1.0 / 15;
constexpr int VELOCITY_ITERATIONS = 10;
constexpr int POSITION_ITERATIONS = 10;

} // namespace

unsigned GameScene::completedInSet(const std::string& setID)
{
    return PlayerRecord::completedInSet(TalvoroGame::userData(), setID);
}

GameScene::GameScene(std::string setID, unsigned levelIndex, LevelEntry levelData, std::vector<std::string> /*pattern*/,
                     std::vector<SpawnPoint> spawnLocations, double boardSpawnY, std::vector<BonusEntry> bonusColumns,
                     std::vector<BonusEntry> bonusRows)
    : Scene(this), mSetID(std::move(setID)), mLevelIndex(levelIndex), mLevelData(std::move(levelData)),
      mSpawnLocations(std::move(spawnLocations)), mBoardSpawnY(boardSpawnY), mBonusColumns(std::move(bonusColumns)),
      mBonusRows(std::move(bonusRows))
{
    if (mLevelData.empty() || mLevelData.front().empty())
        throw std::invalid_argument(EMPTY_LEVEL_ERROR);

    nlohmann::json* record = TalvoroGame::userData();
    const bool entered = record && record->is_object() && record->contains(PlayerRecord::LAST_LEVEL) &&
                         (*record)[PlayerRecord::LAST_LEVEL] == levelKey();
    if (record && !entered) {
        (*record)[PlayerRecord::LAST_LEVEL] = levelKey();
        TalvoroGame::saveUserData();
    }
    mStartingSetCompletedCount = completedInSet(mSetID);
    mSolutions = mLevelData;

    unsigned counter = 1;
    unsigned freeLetters = 0;
    const LevelGrid& grid = mSolutions.front();
    for (unsigned y = 0; y < grid.size(); ++y) {
        for (unsigned x = 0; x < grid[y].size(); ++x) {
            const char original = grid[y][x];
            const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(original)));
            if (lower == '0')
                continue;
            LetterRecord record;
            record.letter = std::string(1, lower);
            record.x = x;
            record.y = y;
            record.id = std::to_string(counter++);
            record.locked = lower != original;
            if (!record.locked)
                ++freeLetters;
            mLetterRecords.push_back(std::move(record));
        }
    }
    layout(freeLetters);
}

std::shared_ptr<GameScene> GameScene::forLevel(const std::string& setID, unsigned levelIndex)
{
    const SetRecord* set = Config::setData(setID);
    if (!set || levelIndex >= set->levels.size())
        return nullptr;
    return std::make_shared<GameScene>(setID, levelIndex, set->levels[levelIndex], set->pattern, set->spawnLocations,
                                       set->spawnBoardY, set->bonusColumns, set->bonusRows);
}

GameScene::~GameScene()
{
    if (mBodiesCall)
        mBodiesCall->cancel();
}

std::string GameScene::levelKey() const { return PlayerRecord::levelKey(mSetID, static_cast<int>(mLevelIndex)); }

void GameScene::layout(unsigned freeLetters)
{
    GameUI* ui = TalvoroGame::ui();
    mHeaderHeight = ui ? ui->gamesHeaderHeight() : 0;
    mAvailableHeight = TalvoroGame::stageHeight() - mHeaderHeight;
    mAvailableWidth = TalvoroGame::stageWidth();

    const LevelGrid& grid = mSolutions.front();
    double columns = static_cast<double>(grid.front().size());
    double rows = static_cast<double>(grid.size());
    mPlacementWidthPercent = 0;
    mPlacementHeightPercent = 0;
    for (const BonusEntry& entry : mBonusColumns)
        if (freeLetters >= entry.min) {
            columns += entry.add;
            mPlacementWidthPercent += entry.per;
        }
    for (const BonusEntry& entry : mBonusRows)
        if (freeLetters >= entry.min) {
            rows += entry.add;
            mPlacementHeightPercent += entry.per;
        }
    const double cellWidth = mAvailableWidth / columns;
    const double cellHeight = mAvailableHeight / rows;
    mGameContentScale = std::min({MAX_CONTENT_SCALE, cellWidth * (1 - WIDTH_SPACING_FREE_BONUS) / TARGET_TILE_WIDTH,
                                  cellHeight * (1 - HEIGHT_SPACING_FREE_BONUS) / TARGET_TILE_HEIGHT});
}

LetterPtr GameScene::letter(const std::string& letterID) const
{
    for (const LetterPtr& tile : mLetters)
        if (tile->letterID() == letterID)
            return tile;
    return nullptr;
}

TileSlotPtr GameScene::tile(const std::string& slotID) const
{
    for (const TileSlotPtr& slot : mTiles)
        if (slot->id() == slotID)
            return slot;
    return nullptr;
}

// --- Leaving ---------------------------------------------------------------------------------------

void GameScene::stopFrames()
{
    if (mFrameListener) {
        removeEventListener(mFrameListener);
        mFrameListener = 0;
    }
    if (mBodiesCall) {
        mBodiesCall->cancel();
        mBodiesCall.reset();
    }
}

void GameScene::destroy()
{
    stopFrames();
    cancelPendingSteps();
    stopShakeListening();
    releaseTiles();
    Scene::destroy();
}

void GameScene::releaseTiles()
{
    for (const LetterPtr& tile : mLetters) {
        tile->destroyBody();
        tile->removeFromParent();
        tile->dispose();
    }
    mLetters.clear();
    for (const TileSlotPtr& slot : mTiles) {
        slot->removeFromParent();
        slot->dispose();
    }
    mTiles.clear();
    if (mBoardBackground) {
        mBoardBackground->removeFromParent(true);
        mBoardBackground.reset();
    }
    if (mBoardTexture) {
        if (ContextSaver* saver = TalvoroGame::contextSaver())
            saver->clearBitmapDataRestore(BOARD_TEXTURE_ID + levelKey(), mBoardTexture);
        mBoardTexture->dispose();
        mBoardTexture.reset();
    }
}

// --- Board -------------------------------------------------------------------------------------------

void GameScene::loadCompleted()
{
    mBackground = std::make_shared<display::Sprite>();
    addChildAt(mBackground, 0);
    buildBoard();

    mPhysicsLayer = std::make_shared<display::Sprite>();
    mParticleLayer = std::make_shared<display::Sprite>();
    mParticleLayer->setTouchable(false);
    mParticleJuggler = std::make_shared<animation::Juggler>();
    addChildAt(mPhysicsLayer, 1);

    const auto width = static_cast<float>(TalvoroGame::stageWidth());
    const auto height = static_cast<float>(TalvoroGame::stageHeight());
    mMinX = 0;
    mMinY = 0;
    mMaxX = width;
    mMaxY = height;

    buildSlots();
    mBackground->flatten();
    buildWorld();
    buildTiles();
    // The given tiles went into the board layer after it was cached: cache it again so that
    // they show.
    updateBackground();

    const nlohmann::json* saved = savedProgress();
    mTimeStartValue = saved && saved->contains(PlayerRecord::TIME)
                          ? PlayerRecord::storedNumber((*saved)[PlayerRecord::TIME]).value_or(0)
                          : 0;

    std::weak_ptr<GameScene> self = std::static_pointer_cast<GameScene>(shared_from_this());
    mBodiesCall = display::DisplayHost::sharedJuggler().delayCall(
        [self] {
            if (auto scene = self.lock())
                scene->giveFreeTilesBodies();
        },
        BODIES_DELAY);

    mFrameListener = addEventListener(display::Event::ENTER_FRAME, [this](display::Event& event) {
        onEnterFrame(static_cast<display::EnterFrameEvent&>(event).passedTime());
    });
}

std::pair<float, float> GameScene::gridSize() const
{
    const auto s = static_cast<float>(mGameContentScale);
    const LevelGrid& grid = mSolutions.front();
    const auto n = static_cast<float>(grid.front().size());
    const auto m = static_cast<float>(grid.size());
    return {(2 + CELL_WIDTH * n + CELL_SPACING * (n - 1)) * s, (2 + CELL_HEIGHT * m + CELL_SPACING * (m - 1)) * s};
}

void GameScene::buildBoard()
{
    display::PixelImage pixels(BOARD_TEXTURE_SIZE, BOARD_TEXTURE_SIZE);
    pixels.fillRoundedRect(0, 0, BOARD_TEXTURE_SIZE, BOARD_TEXTURE_SIZE, BOARD_CORNER, BOARD_CORNER, BOARD_COLOR, 1);
    mBoardTexture = display::Texture::fromPixels(pixels, 1);
    if (ContextSaver* saver = TalvoroGame::contextSaver())
        saver->setBitmapDataRestore(mBoardTexture, BOARD_TEXTURE_ID + levelKey(), std::move(pixels));
    mBoardBackground = std::make_shared<display::Image>(mBoardTexture);
    mBoardBackground->setTouchable(false);

    const auto [gridWidth, gridHeight] = gridSize();
    mBoardBackground->setScaleX((gridWidth + BOARD_MARGIN) / BOARD_TEXTURE_SIZE);
    mBoardBackground->setScaleY((gridHeight + BOARD_MARGIN) / BOARD_TEXTURE_SIZE);

    const auto width = static_cast<float>(TalvoroGame::stageWidth());
    const auto height = static_cast<float>(TalvoroGame::stageHeight());
    const float boardWidth = mBoardBackground->width();
    const float boardHeight = mBoardBackground->height();
    mBoardBackground->setX(width / 2 - boardWidth / 2);
    if (mBoardSpawnY != 0)
        mBoardBackground->setY(
            static_cast<float>(mHeaderHeight + mBoardSpawnY / mPlacementHeightPercent * mAvailableHeight));
    else
        mBoardBackground->setY(height / 2 - boardHeight / 2);
    mBackground->addChild(mBoardBackground);
}

void GameScene::buildSlots()
{
    const auto s = static_cast<float>(mGameContentScale);
    const LevelGrid& grid = mSolutions.front();
    const auto m = static_cast<float>(grid.size());
    const auto [gridWidth, gridHeight] = gridSize();
    const float boardX = mBoardBackground->x();
    const float boardY = mBoardBackground->y();
    const float boardWidth = mBoardBackground->width();
    const float boardHeight = mBoardBackground->height();
    const display::TexturePtr picture = LevelAssets::gameTexture("TileSlotBackground");

    for (unsigned y = 0; y < grid.size(); ++y) {
        const float cellWidth = gridWidth / static_cast<float>(grid[y].size());
        const float cellHeight = gridHeight / m;
        for (unsigned x = 0; x < grid[y].size(); ++x) {
            if (grid[y][x] == '0')
                continue;
            auto slot = std::make_shared<TileSlot>();
            auto image = std::make_shared<display::Image>(picture);
            image->setTouchable(false);
            slot->addChild(image);
            slot->setScale(s);
            slot->setId(std::to_string(x) + "_" + std::to_string(y));
            slot->setXCoord(static_cast<int>(x));
            slot->setYCoord(static_cast<int>(y));
            const float slotWidth = slot->width();
            const float slotHeight = slot->height();
            slot->setPosition(boardX + boardWidth / 2 - gridWidth / 2 + x * cellWidth + cellWidth / 2 - slotWidth / 2,
                              boardY + boardHeight / 2 - gridHeight / 2 + y * cellHeight + cellHeight / 2 -
                                  slotHeight / 2);
            slot->setGlobalX(slot->x());
            slot->setGlobalY(slot->y());
            mBackground->addChild(slot);
            mTiles.push_back(slot);
        }
    }
}

void GameScene::buildWorld()
{
    mPhysicsWorld = std::make_unique<b2World>(b2Vec2(0, 0));
    mPhysicsWorld->SetAllowSleeping(true);
    mContactListener = std::make_unique<BoardContactListener>(this);
    mPhysicsWorld->SetContactListener(mContactListener.get());
    mPhysicsWorld->SetDestructionListener(&mJointForgetter);

    b2BodyDef groundDef;
    mGroundBody = mPhysicsWorld->CreateBody(&groundDef);

    const auto w = static_cast<float>(TalvoroGame::stageWidth());
    const auto h = static_cast<float>(TalvoroGame::stageHeight());
    struct Wall {
        const char* name;
        float x, y, halfWidth, halfHeight;
    };
    const Wall walls[] = {
        {"floor", -1, h, w, 1},
        {"ceiling", -1, -1, w, 1},
        {"leftWall", -1, -1, 1, h},
        {"rightWall", w, -1, 1, h},
    };
    for (const Wall& wall : walls) {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position.Set(wall.x / PPM, wall.y / PPM);
        b2Body* body = mPhysicsWorld->CreateBody(&def);
        b2PolygonShape box;
        box.SetAsBox(wall.halfWidth / PPM, wall.halfHeight / PPM);
        b2FixtureDef fixture;
        fixture.shape = &box;
        fixture.density = 1;
        fixture.friction = 0.5f;
        fixture.restitution = 0.2f;
        fixture.filter.categoryBits = BOUNDARY;
        fixture.filter.maskBits = BOUNDARY_MASK;
        fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(&mWallRecord);
        body->CreateFixture(&fixture);
        mWalls[wall.name] = body;
    }
}

const nlohmann::json* GameScene::savedProgress() const
{
    return PlayerRecord::savedProgress(TalvoroGame::userData(), levelKey());
}

display::Point GameScene::slotCentre(const TileSlot& slot)
{
    return {slot.x() + slot.width() / 2, slot.y() + slot.height() / 2};
}

display::Point GameScene::spawnPoint(unsigned k) const
{
    if (k < mSpawnLocations.size()) {
        const SpawnPoint& location = mSpawnLocations[k];
        return {static_cast<float>(mAvailableWidth / 2 + location.x / mPlacementWidthPercent * mAvailableWidth / 2),
                static_cast<float>(mHeaderHeight + location.y / mPlacementHeightPercent * mAvailableHeight)};
    }
    // Without (enough) spawn locations: a five-column grid over the stage.
    const auto w = static_cast<float>(TalvoroGame::stageWidth());
    const auto h = static_cast<float>(TalvoroGame::stageHeight());
    return {(w / 5) / 2 + static_cast<float>(k % 5) * w / 5, (h / 5) / 2 + static_cast<float>(k / 5) * h / 5};
}

void GameScene::buildTiles()
{
    const auto s = static_cast<float>(mGameContentScale);
    std::map<std::string, std::string> placed;
    if (const nlohmann::json* saved = savedProgress();
        saved && saved->contains(PlayerRecord::PLACED_TILES) && (*saved)[PlayerRecord::PLACED_TILES].is_object())
        for (const auto& [letterID, slotID] : (*saved)[PlayerRecord::PLACED_TILES].items())
            if (slotID.is_string())
                placed[letterID] = slotID.get<std::string>();

    std::vector<std::size_t> order(mLetterRecords.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), LevelRandom::engine());

    // A given tile always keeps its cell: the cells are claimed before any saved placement is
    // looked at, so the outcome does not depend on the random order below.
    for (const LetterRecord& record : mLetterRecords)
        if (record.locked)
            this->tile(std::to_string(record.x) + "_" + std::to_string(record.y))->setPlacedLetterID(record.id);

    std::vector<LetterPtr> made(mLetterRecords.size());
    unsigned spawned = 0;
    for (std::size_t index : order) {
        const LetterRecord& record = mLetterRecords[index];
        auto tile = std::make_shared<Letter>(this, record, s);
        made[index] = tile;
        if (record.locked) {
            TileSlotPtr slot = this->tile(std::to_string(record.x) + "_" + std::to_string(record.y));
            slot->setPlacedLetterID(record.id);
            slot->setIsLocked(true);
            tile->lockTile(true);
            const display::Point centre = slotCentre(*slot);
            tile->setPosition(centre.x, centre.y);
            mBackground->addChild(tile);
            continue;
        }
        // A saved placement on a slot that the board lacks or that is taken already (a damaged
        // or outdated record) is dropped: the tile starts free.
        const auto saved = placed.find(record.id);
        TileSlotPtr slot = saved != placed.end() ? this->tile(saved->second) : nullptr;
        if (slot && !slot->placedLetterID()) {
            slot->setPlacedLetterID(record.id);
            tile->placeTile(false);
            mJudgeRestoredBoard = true;
            const display::Point centre = slotCentre(*slot);
            tile->setPosition(centre.x, centre.y);
            mPhysicsLayer->addChildAt(tile, 0);
            continue;
        }
        const display::Point at = spawnPoint(spawned++);
        tile->setPosition(at.x, at.y);
        mPhysicsLayer->addChild(tile);
    }
    mLetters = std::move(made);
}

void GameScene::giveFreeTilesBodies()
{
    mBodiesCall.reset();
    const auto s = static_cast<float>(mGameContentScale);
    for (const LetterPtr& tile : mLetters) {
        // A tile already in the finger keeps having no body until it is released.
        if (tile->isLocked() || tile->isPlaced() || tile->isPickedUp() || tile->body())
            continue;
        if (!TalvoroGame::getLowMemDevice())
            tile->setCurrentScale(1, s);
        tile->createBody();
    }
}

// --- Layers --------------------------------------------------------------------------------------------

void GameScene::bringLetterToTop(const LetterPtr& letter)
{
    if (mPhysicsLayer)
        mPhysicsLayer->addChild(letter);
}

void GameScene::moveToBackground(const LetterPtr& letter)
{
    if (!mBackground)
        return;
    mBackground->unflatten();
    mBackground->addChild(letter);
    mBackground->flatten();
}

void GameScene::updateBackground()
{
    if (!mBackground)
        return;
    mBackground->unflatten();
    mBackground->flatten();
}

// --- Slots -------------------------------------------------------------------------------------------------

TileSlotPtr GameScene::getTargetTileForCoord(int x, int y) const
{
    for (const TileSlotPtr& slot : mTiles) {
        const float left = slot->globalX();
        const float top = slot->globalY();
        if (left < x && x < left + slot->width() && top < y && y < top + slot->height())
            return slot;
    }
    return nullptr;
}

void GameScene::attemptLetterPlacement(const LetterPtr& letter, float x, float y)
{
    TileSlotPtr slot = getTargetTileForCoord(static_cast<int>(x), static_cast<int>(y));
    if (!slot || slot->placedLetterID()) {
        LevelAssets::playEffect("tile_drop", 0.8);
        return;
    }
    slot->setPlacedLetterID(letter->letterID());
    slot->setPlacingTile(true);
    std::weak_ptr<Letter> weakLetter = letter;
    std::weak_ptr<TileSlot> weakSlot = slot;
    letter->guideToLocation({slot->globalX() + slot->width() / 2, slot->globalY() + slot->height() / 2},
                            [this, weakLetter, weakSlot] {
                                LetterPtr tile = weakLetter.lock();
                                TileSlotPtr target = weakSlot.lock();
                                if (!tile || !target)
                                    return;
                                target->setPlacingTile(false);
                                tile->placeTile();
                                const display::Point centre = slotCentre(*target);
                                tile->setPosition(centre.x, centre.y);
                                mPhysicsLayer->addChildAt(tile, 0);
                                checkForWin(target, tile);
                            });
    if (!letter->isGuiding()) {
        // The tile could not fly (no body or no world): give the slot back.
        slot->setPlacedLetterID(std::nullopt);
        slot->setPlacingTile(false);
    }
}

void GameScene::clearPlacedLetter(const std::string& letterID)
{
    for (const TileSlotPtr& slot : mTiles)
        if (slot->placedLetterID() == letterID) {
            slot->setPlacedLetterID(std::nullopt);
            return;
        }
}

// --- Physics loop -----------------------------------------------------------------------------------------

void GameScene::markBodyForDeletion(b2Body* body)
{
    if (body)
        mMarkedBodyForDeletion.push_back(body);
}

void GameScene::markJointForDeletion(b2Joint* joint)
{
    if (joint)
        mMarkedJointForDeletion.push_back(joint);
}

void GameScene::addGravitationalForce(GravityEmitterPtr emitter)
{
    if (emitter)
        mGravitationForces.push_back(std::move(emitter));
}

void GameScene::JointForgetter::SayGoodbye(b2Joint* joint)
{
    auto& queue = mScene->mMarkedJointForDeletion;
    queue.erase(std::remove(queue.begin(), queue.end(), joint), queue.end());
    for (const LetterPtr& tile : mScene->mLetters)
        tile->forgetJoint(joint);
}

void GameScene::onEnterFrame(double passedTime)
{
    if (!mGameActive)
        return;
    if (mParticleJuggler)
        mParticleJuggler->advanceTime(passedTime);
    gameUpdate(passedTime);
}

void GameScene::gameUpdate(double passedTime)
{
    if (!mPhysicsWorld)
        return;
    const double t = std::min(passedTime, MAX_FRAME_TIME);

    bool stepped = false;
    mDTRemaining += t;
    while (mDTRemaining > mStepAmount) {
        mDTRemaining -= mStepAmount;
        mPhysicsWorld->Step(static_cast<float>(mStepAmount), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
        mPhysicsWorld->ClearForces();
        stepped = true;
    }
    mShouldDraw = stepped;

    mGravityDT += t;
    while (mGravityDT > mGravityStepAmount) {
        mGravityDT -= mGravityStepAmount;
        applyGravitationalForces(mGravityStepAmount);
    }

    deleteMarked();

    if (stepped)
        followBodies(t);
}

void GameScene::followBodies(double t)
{
    // Only a tile that arrives in its slot calls out (its guiding callback, which places it and
    // may check for the win); the list itself changes only when the level is built or released.
    // By index, so a release during a callback ends the loop; the calling tile is held meanwhile.
    for (std::size_t i = 0; i < mLetters.size(); ++i) {
        if (mLetters[i]->isGuiding()) {
            const LetterPtr arriving = mLetters[i];
            arriving->updateLocation(t);
        } else {
            mLetters[i]->updateLocation(t);
        }
    }
}

/*
 * Deferred removal. Bodies go first; destroying a body takes its joints with it, and the world
 * tells `JointForgetter`, which drops those joints from the queue and from the tiles, so the joint
 * queue only ever holds joints that still exist. A body or joint queued twice is removed once:
 * each is looked up in the world before it is destroyed. The world's list is read afresh for each
 * lookup: its head is often the very body just destroyed, and a walk from a stale head reads freed
 * memory (which the physics engine's own allocator hides from AddressSanitizer).
 */
namespace {

// Whether `item` is still in the world's list that starts at `first`; `item` is only compared.
template <typename T>
bool listed(const T* first, const T* item)
{
    for (const T* entry = first; entry; entry = entry->GetNext())
        if (entry == item)
            return true;
    return false;
}

// Takes the queue from the front and destroys each entry the world still has.
template <typename T, typename First, typename Destroy>
void drain(std::deque<T*>& queue, First first, Destroy destroy)
{
    while (!queue.empty()) {
        T* item = queue.front();
        queue.pop_front();
        if (listed<T>(first(), item))
            destroy(item);
    }
}

} // namespace

void GameScene::deleteMarked()
{
    b2World& world = *mPhysicsWorld;
    // Destroying a body may shrink the joint queue (JointForgetter), never the body queue.
    drain(
        mMarkedBodyForDeletion, [&world] { return world.GetBodyList(); },
        [&world](b2Body* body) { world.DestroyBody(body); });
    drain(
        mMarkedJointForDeletion, [&world] { return world.GetJointList(); },
        [&world](b2Joint* joint) { world.DestroyJoint(joint); });
}

void GameScene::applyGravitationalForces(double dt)
{
    std::size_t i = 0;
    while (i < mGravitationForces.size()) {
        const GravityEmitterPtr emitter = mGravitationForces[i];
        const b2Vec2 p = emitter->pos();
        // Looked up by name at the first tile in reach, then used for every other one.
        const animation::EasingFunction* ease = nullptr;
        if (emitter->force() != 0 && emitter->maxD() != 0) {
            for (const LetterPtr& tile : mLetters) {
                b2Body* body = tile->body();
                if (tile->letterID() == emitter->id() || tile->isGuiding() || tile->isLocked() || tile->isPlaced() ||
                    !body)
                    continue;
                b2Vec2 d = p - body->GetPosition();
                double strength = 0;
                if (emitter->maxD() > 0) {
                    const double r = d.Length();
                    if ((emitter->minD() > 0 && r < emitter->minD()) || r > emitter->maxD())
                        continue;
                    double a = r;
                    double b = emitter->maxD();
                    if (emitter->minD() > 0) {
                        a -= emitter->minD();
                        b -= emitter->minD();
                    }
                    if (!ease)
                        ease = &animation::Easing::get(emitter->equation());
                    const double e = (*ease)(a / b);
                    strength = emitter->maxForce() * (1 - e);
                }
                // One vector carries the push from body to body: each corner normalises what the
                // body before it was pushed with. A negative strength therefore flips it at every
                // corner (the first and third corners are pulled towards the emitter, the second
                // and fourth pushed away), while a positive one keeps all five on one side.
                d.Normalize();
                d *= static_cast<float>(strength);
                body->ApplyForce(d, body->GetPosition(), true);
                for (b2Body* corner : tile->bodyVector()) {
                    d.Normalize();
                    d *= static_cast<float>(strength * (0.7 + 0.6 * LevelRandom::unit()));
                    corner->ApplyForce(d, corner->GetPosition(), true);
                }
            }
        }
        if (!emitter->locked())
            emitter->setTimeLeft(emitter->timeLeft() - dt);
        if (emitter->timeLeft() <= 0) {
            mGravitationForces.erase(mGravitationForces.begin() + static_cast<std::ptrdiff_t>(i));
            if (emitter->onComplete())
                emitter->onComplete()();
        } else {
            ++i;
        }
    }
}
