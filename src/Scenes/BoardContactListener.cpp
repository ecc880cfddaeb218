/*
 * Picks the strongest point of a solved contact between two tiles and passes its place, in pixels,
 * to the level screen.
 */
#include "Scenes/BoardContactListener.h"

#include "Scenes/GameScene.h"

#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

const FixtureRecord* fixtureRecord(b2Fixture* fixture)
{
    return fixture ? reinterpret_cast<const FixtureRecord*>(fixture->GetUserData().pointer) : nullptr;
}

void BoardContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse)
{
    const FixtureRecord* a = fixtureRecord(contact->GetFixtureA());
    const FixtureRecord* b = fixtureRecord(contact->GetFixtureB());
    // A fixture without a record is skipped, and so are two circles of the same tile.
    if (!a || !b || a->type != "LetterTile" || b->type != "LetterTile" || a->tileID == b->tileID)
        return;

    float maxImpulse = 0;
    int index = 0;
    for (int i = 0; i < impulse->count; ++i) {
        if (impulse->normalImpulses[i] > maxImpulse) {
            maxImpulse = impulse->normalImpulses[i];
            index = i;
        }
    }
    if (maxImpulse < SPARK_IMPULSE)
        return;

    // Impulses and manifold points share their order, so `index` also selects the point where the
    // strongest impulse acted.
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    if (contact->GetManifold()->pointCount < 1 || index >= contact->GetManifold()->pointCount)
        return;
    const b2Vec2 point = manifold.points[index];
    // The last argument names both circles: tile "5" circle "bod" against tile "7" circle "0"
    // gives "5-bod_7-0".
    mGameScene->addCollisionEffect(point.x * GameScene::PIXELS_IN_A_METER, point.y * GameScene::PIXELS_IN_A_METER,
                                   maxImpulse, a->tileID + "-" + a->id + "_" + b->tileID + "-" + b->id);
}
