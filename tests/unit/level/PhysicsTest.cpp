// The level's physics loop: fixed steps, the frame-time cap, walls, the collision scheme, the
// repulsion ticks, deferred removal of bodies and joints, and the contact listener's sparks.
#include "LevelFixture.h"

#include "platform/animation/Easing.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <array>
#include <cmath>
#include <vector>

using namespace leveltest;

namespace {

class PhysicsTest : public LevelFixture {
protected:
    // A body without damping that moves 3 m/s to the right: its x counts the steps.
    b2Body* probe(const std::shared_ptr<GameScene>& scene)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(10, 10);
        def.linearVelocity.Set(3, 0);
        return scene->physicsWorld()->CreateBody(&def);
    }
    static int steps(const b2Body* body, float startX)
    {
        return static_cast<int>(std::lround((body->GetPosition().x - startX) / 0.1f));
    }

    static double distance(const Letter& a, const Letter& b)
    {
        return (a.body()->GetPosition() - b.body()->GetPosition()).Length();
    }

    // Rebuilds a tile's soft body at a point, its own field switched off.
    static void putAt(Letter& tile, float x, float y)
    {
        tile.setPosition(x, y);
        tile.createBody();
        tile.gravitationObject()->setForce(0);
    }
    static void stop(Letter& tile)
    {
        tile.body()->SetLinearVelocity(b2Vec2_zero);
        for (b2Body* corner : tile.bodyVector())
            corner->SetLinearVelocity(b2Vec2_zero);
    }
    // Updates until a repulsion tick has run, then once more, so that its forces act in a step.
    static void runTick(GameScene& scene)
    {
        auto sentinel = std::make_shared<GravityEmitter>("tick", 0, 0, 0, 0, 0, 0, false, 1000);
        scene.addGravitationalForce(sentinel);
        for (int i = 0; i < 10 && sentinel->timeLeft() == 1000; ++i)
            scene.gameUpdate(1.0 / 15);
        scene.gameUpdate(1.0 / 30);
    }
    static void settle(GameScene& scene)
    {
        for (int i = 0; i < 90; ++i)
            scene.gameUpdate(1.0 / 30);
    }
};

/// A scene whose spark requests are recorded.
class SparkScene : public GameScene {
public:
    SparkScene() : GameScene("1", 0, LevelEntry{{"ab"}}, {}, {}, 0, {{0, 0, 1}}, {{0, 0, 1}}) {}
    void addCollisionEffect(float x, float y, float intensity, const std::string& collisionID) override
    {
        sparks.push_back({x, y, intensity, collisionID});
    }
    struct Spark {
        float x, y, intensity;
        std::string id;
    };
    std::vector<Spark> sparks;
};

} // namespace

TEST_F(PhysicsTest, AFrameOfExactlyAThirtiethRunsNoStepFromAnEmptyRemainder)
{
    auto scene = slideIn(makeGrid({{"ab"}})); // loaded, no frame yet: both remainders 0
    b2Body* body = probe(scene);
    const float x = body->GetPosition().x;
    scene->gameUpdate(1.0 / 30);
    EXPECT_EQ(steps(body, x), 0);
    EXPECT_FALSE(GameScene::mShouldDraw);
    scene->gameUpdate(1.0 / 30);
    EXPECT_EQ(steps(body, x), 1);
    EXPECT_TRUE(GameScene::mShouldDraw);
}

TEST_F(PhysicsTest, AStalledFrameAdvancesTheWorldByAFifteenthOnly)
{
    auto scene = slideIn(makeGrid({{"ab"}}));
    b2Body* body = probe(scene);
    const float x = body->GetPosition().x;
    scene->gameUpdate(0.5);
    EXPECT_EQ(steps(body, x), 1); // 1/15 = one step and a remainder of exactly 1/30
    scene->gameUpdate(0.001);
    EXPECT_EQ(steps(body, x), 2);
    // and the repulsion clock got 1/15 too: a tick needs more than 0.25
    int ticks = 0;
    auto emitter = std::make_shared<GravityEmitter>("x", 0, 0, 1, 1, 0, 1, false, 100);
    scene->addGravitationalForce(emitter);
    for (; emitter->timeLeft() == 100 && ticks < 10; ++ticks)
        scene->gameUpdate(1.0 / 15);
    EXPECT_EQ(ticks, 3); // 1/15 + 0.001 + 3 × 1/15 > 0.25 after the third
}

TEST_F(PhysicsTest, WhileTheGameIsInactiveNothingMovesAndNothingIsRemoved)
{
    auto scene = enterLevel("1", 0);
    LetterPtr tile = scene->letter("5");
    ASSERT_TRUE(tile->body());
    tile->body()->SetLinearVelocity(b2Vec2(5, 0));
    scene->sceneTransitionStarting(false); // as a slide or a dialog would
    const float shownX = tile->x();
    tile->destroyBody();
    advance(1);
    EXPECT_EQ(scene->markedBodies(), 5u);
    EXPECT_EQ(scene->markedJoints(), 4u);
    EXPECT_FLOAT_EQ(tile->x(), shownX);
    scene->sceneTransitionEnding(true);
    advance(0.1);
    EXPECT_EQ(scene->markedBodies(), 0u);
    EXPECT_EQ(scene->markedJoints(), 0u);
}

TEST_F(PhysicsTest, TheWallsKeepAThrownTileOnTheStage)
{
    auto scene = enterLevel("1", 0);
    LetterPtr tile = scene->letter("5");
    for (const char* name : {"floor", "ceiling", "leftWall", "rightWall"}) {
        b2Body* wall = scene->walls().at(name);
        EXPECT_EQ(wall->GetType(), b2_staticBody) << name;
        EXPECT_EQ(wall->GetFixtureList()->GetFilterData().categoryBits, GameScene::BOUNDARY);
        EXPECT_EQ(wall->GetFixtureList()->GetFilterData().maskBits, GameScene::BOUNDARY_MASK);
        EXPECT_EQ(fixtureRecord(wall->GetFixtureList())->type, "Wall");
    }
    for (const b2Vec2 speed : {b2Vec2(0, 60), b2Vec2(60, 0), b2Vec2(0, -60), b2Vec2(-60, 0)}) {
        tile->body()->SetLinearVelocity(speed);
        for (b2Body* corner : tile->bodyVector())
            corner->SetLinearVelocity(speed);
        advance(1.5);
        EXPECT_GT(tile->x(), 0);
        EXPECT_LT(tile->x(), 640);
        EXPECT_GT(tile->y(), 0);
        EXPECT_LT(tile->y(), 960);
    }
}

TEST_F(PhysicsTest, TilesPassThroughEachOtherAndOnlyRepulsionSeparatesThem)
{
    auto scene = enterGrid({{"ab"}});
    LetterPtr a = scene->letter("1");
    LetterPtr b = scene->letter("2");
    // without their fields, two tiles put almost on top of each other stay together
    putAt(*a, 300, 500);
    putAt(*b, 302, 500);
    advance(1);
    EXPECT_LT(distance(*a, *b), 0.2);
    // with them, they are pushed apart along the line between them
    a->gravitationObject()->setForce(-40);
    b->gravitationObject()->setForce(-40);
    advance(2);
    EXPECT_GT(distance(*a, *b), 1.0);
    EXPECT_LT(a->x(), b->x());
}

TEST_F(PhysicsTest, RepulsionFallsOffWithTheEasingTurnsIntoAWeakPullAndEndsAtItsReach)
{
    auto scene = enterGrid({{"ab"}});
    scene->sceneTransitionStarting(false); // the test drives the updates
    LetterPtr a = scene->letter("1");
    LetterPtr b = scene->letter("2");
    struct Case {
        double fraction;           // of a's reach between the two
        double minSpeed, maxSpeed; // of b along +x after one tick (a is on its left)
    };
    const Case cases[] = {
        {0.0, -0.001, 0.001}, // its own field never pushes a tile (a measured against itself below)
        {0.1, 0.5, 2},        // 380 × (1 - e(0.1)) on about 10 kg for a thirtieth
        {0.5, 0.1, 1},        {0.9, -0.05, -0.002}, // past about 0.69 the easing overshoots: a weak pull
        {1.1, -0.001, 0.001},                       // out of reach
    };
    for (const Case& c : cases) {
        putAt(*a, 100, 500);
        const double reach = a->gravitationObject()->maxD();
        putAt(*b, static_cast<float>(100 + std::max(c.fraction, 0.1) * reach * 30), 500);
        settle(*scene);
        stop(*a);
        stop(*b);
        a->gravitationObject()->setPos(a->body()->GetPosition());
        a->gravitationObject()->setForce(-40);
        runTick(*scene);
        const float vx = c.fraction == 0 ? a->body()->GetLinearVelocity().x : b->body()->GetLinearVelocity().x;
        EXPECT_GE(vx, c.minSpeed) << c.fraction;
        EXPECT_LE(vx, c.maxSpeed) << c.fraction;
        a->gravitationObject()->setForce(0);
    }
}

/*
 * The five forces of one field on one tile in one tick. The pushed tile's springs are taken away,
 * so each of its five bodies moves on its own force alone: from rest, one step of h leaves it at
 * v = h f / m / (1 + h c) (c its linear damping), from which the force is read back.
 */
TEST_F(PhysicsTest, OneFieldPushesATileWithAVectorThatTurnsAtEveryCornerAndPullsItWithOneThatKeeps)
{
    auto scene = slideIn(makeGrid({{"ab"}})); // loaded, no frame yet: the test runs every update
    LetterPtr a = scene->letter("1");
    LetterPtr b = scene->letter("2");
    b2World& world = *scene->physicsWorld();
    struct Case {
        const char* what;
        double fraction;              // of a's reach between the two
        std::array<int, 5> direction; // along +x (away from a, on the left) of the main body, then the corners
    };
    const Case cases[] = {
        {"push", 0.3, {1, -1, 1, -1, 1}}, // a negative strength turns the vector at every corner
        {"weak pull", 0.9, {-1, -1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        putAt(*a, 100, 500);
        const GravityEmitterPtr field = a->gravitationObject();
        const double reach = field->maxD();
        putAt(*b, static_cast<float>(100 + c.fraction * reach * 30), 500);
        // both at rest without springs (whose pulls would move the emitter and add to the forces)
        for (Letter* tile : {a.get(), b.get()}) {
            for (b2Joint* spring : std::vector<b2Joint*>(tile->distanceJoints())) {
                world.DestroyJoint(spring);
                tile->forgetJoint(spring);
            }
            stop(*tile);
        }
        std::vector<b2Body*> bodies{b->body()};
        bodies.insert(bodies.end(), b->bodyVector().begin(), b->bodyVector().end());
        ASSERT_EQ(bodies.size(), 5u);
        field->setPos(a->body()->GetPosition());
        field->setForce(-40);

        // the strength and the corners' shares as the tick will draw them
        const b2Vec2 d = field->pos() - b->body()->GetPosition();
        const double strength =
            field->maxForce() * (1 - animation::Easing::apply(field->equation(), d.Length() / reach));
        const bool pushes = strength < 0;
        EXPECT_EQ(pushes, c.direction[0] > 0) << c.what;
        LevelRandom::seed(11);
        std::array<double, 5> share{1, 0, 0, 0, 0};
        for (int k = 1; k < 5; ++k)
            share[k] = 0.7 + 0.6 * LevelRandom::unit();
        LevelRandom::seed(11);

        auto sentinel = std::make_shared<GravityEmitter>("tick", 0, 0, 0, 0, 0, 0, false, 1000);
        scene->addGravitationalForce(sentinel);
        for (int i = 0; i < 10 && sentinel->timeLeft() == 1000; ++i)
            scene->gameUpdate(1.0 / 15); // steps first, then the tick: its forces wait for a step
        const float h = 1.0f / 30;
        world.Step(h, 10, 10);
        for (int k = 0; k < 5; ++k) {
            const b2Body* body = bodies[k];
            const b2Vec2 v = body->GetLinearVelocity();
            const double scale = body->GetMass() * (1 + h * body->GetLinearDamping()) / h;
            const double fx = v.x * scale;
            EXPECT_NEAR(fx, c.direction[k] * std::abs(strength) * share[k], 1e-3 * std::abs(strength))
                << c.what << " body " << k;
            EXPECT_NEAR(v.y * scale, 0, 1e-6) << c.what << " body " << k;
        }
        field->setForce(0);
    }
}

TEST_F(PhysicsTest, ARetiredFieldIsDroppedAtTheNextTickAndATimedOneRunsOut)
{
    auto scene = enterGrid({{"ab"}});
    LetterPtr a = scene->letter("1");
    GravityEmitterPtr field = a->gravitationObject();
    a->destroyBody();
    EXPECT_DOUBLE_EQ(field->force(), 0);
    EXPECT_DOUBLE_EQ(field->maxD(), 0);
    EXPECT_FALSE(field->locked());
    int completed = 0;
    auto timed = std::make_shared<GravityEmitter>("z", 1, 1, -1, -10, 0, 5, false, 0.5);
    timed->setOnComplete([&completed] { ++completed; });
    scene->addGravitationalForce(timed);
    advance(0.3);
    EXPECT_EQ(std::count(scene->gravitationForces().begin(), scene->gravitationForces().end(), field), 0);
    EXPECT_NEAR(timed->timeLeft(), 0.25, 1e-9);
    EXPECT_EQ(completed, 0);
    advance(0.3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(std::count(scene->gravitationForces().begin(), scene->gravitationForces().end(), timed), 0);
}

TEST_F(PhysicsTest, RemovingBodiesInFlightQueuesEverythingAndSkipsTheJointsAlreadyGone)
{
    auto scene = enterLevel("1", 0);
    scene->sceneTransitionStarting(false);
    LetterPtr tile = scene->letter("5");
    TileSlotPtr slot = scene->tile("1_1");
    scene->attemptLetterPlacement(tile, centreOf(*slot).x, centreOf(*slot).y);
    ASSERT_TRUE(tile->isGuiding());
    tile->destroyBody();
    tile->stopGuiding(false);
    EXPECT_EQ(scene->markedBodies(), 5u);
    EXPECT_EQ(scene->markedJoints(), 5u); // four springs and the target joint
    tile->destroyBody();                  // twice is harmless
    scene->markBodyForDeletion(scene->walls().at("floor"));
    scene->markBodyForDeletion(scene->walls().at("floor")); // queued twice, removed once
    scene->gameUpdate(0.05);
    EXPECT_EQ(scene->markedBodies(), 0u);
    EXPECT_EQ(scene->markedJoints(), 0u);
    EXPECT_EQ(scene->physicsWorld()->GetJointCount(), 0);
    EXPECT_EQ(scene->physicsWorld()->GetBodyCount(), 4); // ground and three walls
    EXPECT_TRUE(tile->guidingJoints().empty());
}

// The head of the world's list is the body destroyed first: nothing destroyed is read again.
TEST_F(PhysicsTest, TheFirstAndLastBodiesOfTheWorldGoInOneFrame)
{
    auto scene = enterLevel("1", 0);
    b2World& world = *scene->physicsWorld();
    // A body of its own at the head (the newest comes first), and at the tail the oldest: the
    // static ground the joints hang from.
    b2BodyDef def;
    b2Body* first = world.CreateBody(&def);
    ASSERT_EQ(world.GetBodyList(), first);
    b2Body* last = first;
    while (last->GetNext())
        last = last->GetNext();
    ASSERT_EQ(last->GetType(), b2_staticBody);
    const int before = world.GetBodyCount();
    scene->markBodyForDeletion(first);
    scene->markBodyForDeletion(last);
    scene->markBodyForDeletion(first);
    scene->gameUpdate(0.05);
    EXPECT_EQ(scene->markedBodies(), 0u);
    EXPECT_EQ(world.GetBodyCount(), before - 2);
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        EXPECT_NE(body, first);
        EXPECT_NE(body, last);
    }
}

TEST_F(PhysicsTest, TwoTilesCollidingHardAskForASparkAndWallsNever)
{
    auto scene = std::make_shared<SparkScene>();
    slideIn(scene);
    b2World* world = scene->physicsWorld();
    FixtureRecord one{"LetterTile", "1", "bod"};
    FixtureRecord two{"LetterTile", "2", "3"};
    FixtureRecord same{"LetterTile", "1", "0"};
    const auto ball = [world](float x, float vx, FixtureRecord* record) {
        return LevelFixture::ball(*world, x, 10, vx, record);
    };
    // fixtures with the default filter, so that these two can meet at all
    ball(5, 4, &one);
    ball(6.2f, -4, &two);
    for (int i = 0; i < 30; ++i)
        scene->gameUpdate(1.0 / 15);
    ASSERT_FALSE(scene->sparks.empty());
    EXPECT_EQ(scene->sparks.front().id, "1-bod_2-3");
    EXPECT_GE(scene->sparks.front().intensity, 0.1f);
    EXPECT_NEAR(scene->sparks.front().x, 5.6 * 30, 15);
    EXPECT_NEAR(scene->sparks.front().y, 10 * 30, 1);

    // the same tile's circles, a gentle touch and a wall ask for nothing
    scene->sparks.clear();
    ball(20, 4, &one);
    ball(21.2f, -4, &same);
    ball(30, 0.01f, &one);
    ball(31.01f, 0, &two);
    FixtureRecord wall{"Wall", "", ""};
    ball(40, 4, &one);
    ball(41.2f, -4, &wall);
    for (int i = 0; i < 30; ++i)
        scene->gameUpdate(1.0 / 15);
    EXPECT_TRUE(scene->sparks.empty());
}

TEST_F(PhysicsTest, AFloatingTileShowsItsBodyInWholePixelsAndTakesItsFieldAlong)
{
    auto scene = enterLevel("1", 0);
    LetterPtr tile = scene->letter("5");
    tile->body()->SetLinearVelocity(b2Vec2(-2.5f, -1.7f));
    advance(0.2);
    const b2Vec2 p = tile->body()->GetPosition();
    EXPECT_FLOAT_EQ(tile->x(), std::floor(p.x * 30));
    EXPECT_FLOAT_EQ(tile->y(), std::floor(p.y * 30));
    EXPECT_FLOAT_EQ(tile->gravitationObject()->x(), p.x);
    EXPECT_FLOAT_EQ(tile->gravitationObject()->y(), p.y);
}
