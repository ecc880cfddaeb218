#pragma once

#include <box2d/b2_world_callbacks.h>

#include <string>

class GameScene;

/// What every fixture of the level's world carries as its user data: `type` "LetterTile" or
/// "Wall"; for a tile, its letter id and the circle's id ("bod" for the main circle, "0".."3"
/// for the corners).
struct FixtureRecord {
    std::string type;
    std::string tileID;
    std::string id;
};

/// The record a fixture carries, or null.
const FixtureRecord* fixtureRecord(b2Fixture* fixture);

/// The level world's contact listener: after a contact between two different tiles has been
/// solved with a large enough impulse, it asks the level screen for a spark there. The walls
/// never spark, and under the level's collision filter tiles never touch one another.
class BoardContactListener : public b2ContactListener {
public:
    /// Smallest normal impulse that asks for a spark.
    static constexpr float SPARK_IMPULSE = 0.1f;

    /// A listener for this level screen (borrowed; it owns the world and the listener).
    explicit BoardContactListener(GameScene* gameScene) : mGameScene(gameScene) {}

    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

private:
    GameScene* mGameScene;
};
