// Dragging tiles with injected touches: picking up, carrying within the stage, releasing with the
// finger's speed, dropping on an empty slot and the flight into it, drops that find no slot,
// pulling a placed tile out again, and the touches a tile ignores.
#include "LevelFixture.h"

#include <cmath>

using namespace leveltest;

namespace {

class DragTest : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        // The first level with its "d" loose too, so that placing "i" does not fill the board:
        // the free tile "i" (id 5) belongs on slot 1_1.
        scene = enterGrid({{"WEE", "Bid", "LAB"}});
        tile = scene->letter("5");
        slot = scene->tile("1_1");
        stopEffects();
    }

    // Carries the tile from its centre to `to` in steps of about 20 units, a frame between moves.
    void carry(display::Point to)
    {
        const display::Point from{tile->x(), tile->y()};
        press(from.x, from.y);
        advance(1.0 / 30);
        const int steps = std::max(1, static_cast<int>(std::hypot(to.x - from.x, to.y - from.y) / 20));
        for (int i = 1; i <= steps; ++i) {
            const float f = static_cast<float>(i) / static_cast<float>(steps);
            move(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f);
            advance(1.0 / 30);
        }
    }
    // Drops the tile on its slot and waits until it has settled into the board layer.
    void placeOnSlot()
    {
        const display::Point target = centreOf(*slot);
        carry(target);
        lift(target.x, target.y);
        for (int i = 0; i < 120 && !tile->isPlaced(); ++i)
            advance(1.0 / 30);
        advance(0.8);
        stopEffects();
    }

    std::shared_ptr<GameScene> scene;
    LetterPtr tile;
    TileSlotPtr slot;
};

} // namespace

TEST_F(DragTest, PickingUpEnlargesTheTileAndTakesItsBodyAway)
{
    ASSERT_TRUE(tile->body());
    press(tile->x(), tile->y());
    EXPECT_TRUE(tile->isPickedUp());
    EXPECT_FALSE(tile->body());
    EXPECT_FALSE(tile->gravitationObject());
    EXPECT_FLOAT_EQ(tile->scaleX(), Letter::PICKED_UP_SCALE);
    EXPECT_FLOAT_EQ(tile->letterText()->scaleX(), 1);
    EXPECT_DOUBLE_EQ(effectVolume("tile_pickup"), 0.75);
    EXPECT_EQ(scene->physicsLayer()->children().back(), tile);
    EXPECT_TRUE(tile->letterImage()->useDefaults());
}

TEST_F(DragTest, ACarriedTileFollowsTheFingerAndStaysOnTheStage)
{
    const display::Point start{tile->x(), tile->y()};
    press(start.x + 5, start.y - 3); // off-centre: the offset is kept
    advance(1.0 / 30);
    move(start.x + 45, start.y - 43);
    EXPECT_NEAR(tile->x(), start.x + 40, 1e-3);
    EXPECT_NEAR(tile->y(), start.y - 40, 1e-3);
    EXPECT_TRUE(tile->isMoving());
    // half of the enlarged tile (120 × 1.28 / 2 = 76.8) stays inside every edge
    move(2, 2);
    EXPECT_NEAR(tile->x(), 76.8, 1e-3);
    EXPECT_NEAR(tile->y(), 76.8, 1e-3);
    move(639, 959);
    EXPECT_NEAR(tile->x(), 640 - 76.8, 1e-3);
    EXPECT_NEAR(tile->y(), 960 - 76.8, 1e-3);
}

TEST_F(DragTest, ACarriedTileWaitsForAFrameThatStepped)
{
    press(tile->x(), tile->y());
    const float x = tile->x();
    GameScene::mShouldDraw = false;
    move(x + 30, tile->y());
    EXPECT_FLOAT_EQ(tile->x(), x);
    EXPECT_TRUE(tile->isMoving()); // the move still counts
}

TEST_F(DragTest, ATileDroppedOnItsEmptySlotFliesInAndIsPlaced)
{
    const display::Point target = centreOf(*slot);
    carry(target);
    lift(target.x, target.y);
    EXPECT_EQ(slot->placedLetterID(), "5");
    EXPECT_TRUE(slot->placingTile());
    EXPECT_TRUE(tile->isGuiding());
    ASSERT_TRUE(tile->guidingTarget());
    EXPECT_FLOAT_EQ(tile->guidingTarget()->x, target.x);
    EXPECT_FALSE(tile->isPickedUp());
    EXPECT_FALSE(tile->isMoving());
    EXPECT_EQ(effectVolume("tile_drop"), -1);

    for (int i = 0; i < 120 && !tile->isPlaced(); ++i)
        advance(1.0 / 30);
    ASSERT_TRUE(tile->isPlaced());
    EXPECT_FALSE(slot->placingTile());
    EXPECT_FALSE(tile->isGuiding());
    EXPECT_FALSE(tile->body());
    EXPECT_FLOAT_EQ(tile->x(), target.x);
    EXPECT_FLOAT_EQ(tile->y(), target.y);
    EXPECT_FLOAT_EQ(tile->scaleX(), 1.2f);
    EXPECT_EQ(scene->physicsLayer()->getChildIndex(tile.get()), 0);
    advance(0.3);
    EXPECT_DOUBLE_EQ(effectVolume("tile_placement"), 0.65);
    advance(0.5);
    EXPECT_EQ(tile->currentColor(), Letter::TileColorPlaced);
    EXPECT_EQ(tile->parent(), scene->boardLayer().get());
    // the flight's target joint went with the tile's bodies: only the loose "d" keeps its springs
    EXPECT_EQ(scene->physicsWorld()->GetJointCount(), static_cast<int>(scene->letter("6")->distanceJoints().size()));
}

TEST_F(DragTest, ADropWithoutAnEmptySlotPlaysTheDropSoundAndTheTileDriftsOn)
{
    struct Case {
        const char* what;
        display::Point at;
    };
    const Case cases[] = {
        {"below the board", {320, 700}},
        {"between two slots", {238, 300}},
        {"on a given tile's slot", {centreOf(*scene->tile("0_0")).x, centreOf(*scene->tile("0_0")).y}},
    };
    for (const Case& c : cases) {
        carry(c.at);
        lift(c.at.x, c.at.y);
        EXPECT_DOUBLE_EQ(effectVolume("tile_drop"), 0.8) << c.what;
        EXPECT_FALSE(tile->isGuiding()) << c.what;
        EXPECT_TRUE(tile->body()) << c.what;
        EXPECT_FALSE(slot->placedLetterID()) << c.what;
        stopEffects();
        advance(0.5);
    }
}

TEST_F(DragTest, ATapThrowsTheTileFromItsCentreTowardsTheTouchWithoutTryingASlot)
{
    const display::Point centre{tile->x(), tile->y()};
    press(centre.x + 12, centre.y - 6);
    lift(centre.x + 12, centre.y - 6);
    EXPECT_DOUBLE_EQ(effectVolume("tile_pickup"), 0.75);
    EXPECT_EQ(effectVolume("tile_drop"), -1);
    ASSERT_TRUE(tile->body());
    EXPECT_NEAR(tile->body()->GetLinearVelocity().x, 12 * 10.0 / 30, 1e-4);
    EXPECT_NEAR(tile->body()->GetLinearVelocity().y, -6 * 10.0 / 30, 1e-4);
    for (b2Body* corner : tile->bodyVector()) {
        const float ratio = corner->GetLinearVelocity().x / tile->body()->GetLinearVelocity().x;
        EXPECT_GE(ratio, 0.84f);
        EXPECT_LT(ratio, 1.16f);
    }
    EXPECT_FLOAT_EQ(tile->scaleX(), 1);
    EXPECT_FLOAT_EQ(tile->letterText()->scaleX(), 1.2f);
}

TEST_F(DragTest, AReleaseThrowsTheTileWithTheFingersLastStep)
{
    const display::Point start{tile->x(), tile->y()};
    press(start.x, start.y);
    advance(1.0 / 30);
    move(start.x, start.y - 100);
    advance(1.0 / 30);
    move(start.x + 9, start.y - 100);
    lift(start.x + 9, start.y - 100);
    ASSERT_TRUE(tile->body());
    EXPECT_NEAR(tile->body()->GetLinearVelocity().x, 9 * 10.0 / 30, 1e-4);
    EXPECT_NEAR(tile->body()->GetLinearVelocity().y, 0, 1e-4);
}

TEST_F(DragTest, APlacedTileComesOffItsSlotOnlyBeyondSixtyUnits)
{
    placeOnSlot();
    ASSERT_TRUE(tile->isPlaced());
    const display::Point centre = centreOf(*slot);
    press(centre.x, centre.y);
    move(centre.x + 60, centre.y);
    EXPECT_TRUE(tile->isPlaced());
    EXPECT_FLOAT_EQ(tile->x(), centre.x);
    EXPECT_EQ(effectVolume("tile_remove"), -1);
    EXPECT_TRUE(tile->isMoving());

    move(centre.x + 61, centre.y);
    EXPECT_FALSE(tile->isPlaced());
    EXPECT_TRUE(tile->isPickedUp());
    EXPECT_FALSE(slot->placedLetterID());
    EXPECT_DOUBLE_EQ(effectVolume("tile_remove"), 0.75);
    EXPECT_FLOAT_EQ(tile->scaleX(), Letter::PICKED_UP_SCALE);
    EXPECT_FLOAT_EQ(tile->x(), centre.x + 61);
    EXPECT_EQ(tile->parent(), scene->physicsLayer().get());
    EXPECT_EQ(scene->physicsLayer()->children().back(), tile);
    EXPECT_FALSE(tile->body());
    advance(0.8);
    EXPECT_EQ(tile->currentColor(), Letter::TileColorFree);

    // dropped back on its slot, it flies in again
    move(centre.x + 5, centre.y);
    lift(centre.x + 5, centre.y);
    EXPECT_EQ(slot->placedLetterID(), "5");
    EXPECT_TRUE(tile->isGuiding());
}

TEST_F(DragTest, ATileInFlightIgnoresTouchesUntilTheirEnd)
{
    const display::Point target = centreOf(*slot);
    carry({target.x, target.y + 100});
    lift(target.x, target.y - 20); // a last jump onto the slot
    ASSERT_TRUE(tile->isGuiding());
    press(tile->x(), tile->y(), 2);
    EXPECT_FALSE(tile->isPickedUp());
    for (int i = 0; i < 120 && !tile->isPlaced(); ++i)
        advance(1.0 / 30);
    ASSERT_TRUE(tile->isPlaced());
    // the finger that touched it in flight moves far and lets go: nothing happens
    move(target.x + 200, target.y, 2);
    lift(target.x + 200, target.y, 2);
    EXPECT_TRUE(tile->isPlaced());
    EXPECT_EQ(slot->placedLetterID(), "5");
}

TEST_F(DragTest, TouchesAtAStageEdgeOfZeroAreIgnored)
{
    // a touch that begins at x 0 is ignored to its end (the tile is moved under it for the test)
    tile->setPosition(60, 500);
    press(0, 500);
    EXPECT_FALSE(tile->isPickedUp());
    move(100, 500);
    lift(100, 500);
    EXPECT_FALSE(tile->isMoving());
    EXPECT_EQ(effectVolume("tile_pickup"), -1);

    // a move to y 0 is ignored; an end at x 0 (y not 0) is not
    press(tile->x(), tile->y());
    const float x = tile->x();
    move(x + 10, 0);
    EXPECT_FLOAT_EQ(tile->x(), x);
    lift(0, 400);
    EXPECT_FALSE(tile->isPickedUp());
    EXPECT_TRUE(tile->body());
}

TEST_F(DragTest, AMovedFlagSurvivesAnEjectionSoALaterTapTriesASlot)
{
    placeOnSlot();
    const display::Point centre = centreOf(*slot);
    press(centre.x, centre.y);
    move(centre.x + 10, centre.y); // moved, not detached
    lift(centre.x + 10, centre.y); // ignored: the tile is placed
    scene->clearPlacedLetter("5");
    tile->unplaceTile();
    scene->bringLetterToTop(tile);
    EXPECT_TRUE(tile->isMoving());
    stopEffects();
    scene->sceneTransitionStarting(false); // hold it still for the tap
    tile->setPosition(320, 700);
    press(320, 700);
    lift(320, 700);
    EXPECT_DOUBLE_EQ(effectVolume("tile_drop"), 0.8); // a placement was tried
}
