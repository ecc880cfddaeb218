// The collision bursts of the particle layer: which collisions start one and for how long it
// emits, the cap on bursts running at once, a burst leaving when its last particle has died, the
// particle clock standing still while play is stopped, and every burst going with the level.
#include "LevelFixture.h"

#include "platform/display/ParticleSystem.h"

#include <algorithm>
#include <vector>

using namespace leveltest;

namespace {

class CollisionBurstTest : public LevelFixture {
protected:
    // Whether a burst is where the level keeps one: on the particle layer, on its clock, in the list.
    static bool runs(const GameScene& scene, const display::ParticleSystemPtr& effect)
    {
        return effect->parent() == scene.particleLayer().get() && scene.particleJuggler()->contains(effect.get()) &&
               std::count(scene.particleSystems().begin(), scene.particleSystems().end(), effect) == 1;
    }
    // Seconds the burst emits on its own clock, to a hundredth.
    static double emitTime(const GameScene& scene, const display::ParticleSystemPtr& effect)
    {
        double seconds = 0;
        for (; effect->isEmitting() && seconds < 5; seconds += 0.01)
            scene.particleJuggler()->advanceTime(0.01);
        return seconds;
    }
    // Runs the particle clock until every burst has died out.
    static void runOut(const GameScene& scene)
    {
        for (int i = 0; i < 30; ++i)
            scene.particleJuggler()->advanceTime(0.1);
    }
    // Leaves for a plain scene with a slide, as the way back to the menu does.
    void leave()
    {
        sceneManager->transitionToScene(std::make_shared<BlankScene>(), true,
                                        std::make_shared<SceneSlideTransition>("x", 1.6, true));
        advance(2);
    }
};

} // namespace

TEST_F(CollisionBurstTest, AnActiveGameBurstsFromAnIntensityOfFiveForUpToASecond)
{
    struct Case {
        const char* what;
        bool active;
        float intensity;
        double emits; // seconds; 0: no burst
    };
    const Case cases[] = {
        {"inactive", false, 12, 0},    {"just too weak", true, 4.9f, 0}, {"the weakest", true, 5, 0.2},
        {"a hard one", true, 12, 0.9}, {"capped", true, 40, 1.0},
    };
    auto scene = enterGrid({{"ab"}});
    ASSERT_TRUE(scene->gameActive());
    unsigned made = 0;
    for (const Case& c : cases) {
        if (!c.active)
            scene->dialogActivating(); // as a shown dialog stops play
        scene->addCollisionEffect(210, 340, c.intensity, "1-bod_2-bod");
        if (!c.active)
            scene->dialogDeactivating();
        if (c.emits == 0) {
            EXPECT_TRUE(scene->particleSystems().empty()) << c.what;
            EXPECT_EQ(scene->particleLayer()->numChildren(), 0) << c.what;
            continue;
        }
        ASSERT_EQ(scene->particleSystems().size(), 1u) << c.what;
        const display::ParticleSystemPtr effect = scene->particleSystems().front();
        EXPECT_TRUE(runs(*scene, effect)) << c.what;
        EXPECT_EQ(effect->name(), std::to_string(made++)) << c.what;
        EXPECT_FLOAT_EQ(effect->x(), 210) << c.what;
        EXPECT_FLOAT_EQ(effect->y(), 340) << c.what;
        EXPECT_NEAR(emitTime(*scene, effect), c.emits, 0.015) << c.what;
        runOut(*scene); // its last particles die
        EXPECT_FALSE(runs(*scene, effect)) << c.what;
        EXPECT_EQ(effect->parent(), nullptr) << c.what;
        EXPECT_TRUE(scene->particleSystems().empty()) << c.what;
        EXPECT_EQ(scene->particleJuggler()->size(), 0u) << c.what;
    }
}

TEST_F(CollisionBurstTest, TheBurstShowsTheEmbeddedDescriptionWithTheBorrowedSparkPicture)
{
    auto scene = enterGrid({{"ab"}});
    scene->addCollisionEffect(320, 480, 8, "1-bod_2-bod");
    ASSERT_EQ(scene->particleSystems().size(), 1u);
    const display::ParticleSystemPtr effect = scene->particleSystems().front();
    const display::ParticleConfig& config = effect->config();
    // the baked description: 24 sparks at 80 a second, 0.6 to 0.1 of the 32-unit picture
    EXPECT_EQ(config.maxParticles, 24);
    EXPECT_DOUBLE_EQ(config.emissionRate, 80);
    EXPECT_NEAR(config.startSize, 0.6 * 32, 1e-4);
    EXPECT_NEAR(config.endSize, 0.1 * 32, 1e-4);
    EXPECT_EQ(config.endColor, 0xFFE870u);
    scene->particleJuggler()->advanceTime(0.1);
    EXPECT_NEAR(effect->numParticles(), 8, 1);
    const display::TexturePtr spark = LevelAssets::gameTexture(GameScene::COLLISION_TEXTURE);
    ASSERT_TRUE(spark);
    leave();
    EXPECT_FALSE(spark->root()->isDisposed()); // the atlas page is only borrowed
}

TEST_F(CollisionBurstTest, TenBurstsRunAtOnceAndAnEleventhIsNotStarted)
{
    auto scene = enterGrid({{"ab"}});
    for (int i = 0; i < 11; ++i)
        scene->addCollisionEffect(100 + 10 * i, 300, 6, "1-bod_2-bod");
    ASSERT_EQ(scene->particleSystems().size(), GameScene::MAX_COLLISION_EFFECTS);
    EXPECT_EQ(scene->particleLayer()->numChildren(), 10);
    EXPECT_EQ(scene->particleSystems().back()->name(), "9");
    EXPECT_FLOAT_EQ(scene->particleSystems().back()->x(), 190);
    // once they have gone, the next collision bursts again
    runOut(*scene);
    ASSERT_TRUE(scene->particleSystems().empty());
    scene->addCollisionEffect(400, 300, 6, "1-bod_2-bod");
    ASSERT_EQ(scene->particleSystems().size(), 1u);
    EXPECT_EQ(scene->particleSystems().front()->name(), "10");
}

TEST_F(CollisionBurstTest, TheParticleClockStandsStillWhilePlayIsStopped)
{
    auto scene = enterGrid({{"ab"}});
    scene->addCollisionEffect(320, 480, 12, "1-bod_2-bod");
    ASSERT_EQ(scene->particleSystems().size(), 1u);
    const display::ParticleSystemPtr effect = scene->particleSystems().front();
    const double before = scene->particleJuggler()->elapsedTime();
    advance(0.2);
    const double ran = scene->particleJuggler()->elapsedTime();
    EXPECT_NEAR(ran - before, 0.2, 1e-9);
    const int particles = effect->numParticles();
    EXPECT_GT(particles, 0);
    scene->dialogActivating();
    advance(3);
    EXPECT_DOUBLE_EQ(scene->particleJuggler()->elapsedTime(), ran);
    EXPECT_EQ(effect->numParticles(), particles);
    EXPECT_TRUE(runs(*scene, effect));
    scene->dialogDeactivating();
    advance(3);
    EXPECT_TRUE(scene->particleSystems().empty());
}

TEST_F(CollisionBurstTest, LeavingTheLevelStopsAndDropsEveryBurst)
{
    auto scene = enterGrid({{"ab"}});
    for (int i = 0; i < 3; ++i)
        scene->addCollisionEffect(200 + 50 * i, 400, 9, "1-bod_2-bod");
    advance(0.1);
    std::vector<std::weak_ptr<display::ParticleSystem>> effects;
    for (const display::ParticleSystemPtr& effect : scene->particleSystems()) {
        EXPECT_GT(effect->numParticles(), 0);
        effects.push_back(effect);
    }
    ASSERT_EQ(effects.size(), 3u);
    const display::SpritePtr layer = scene->particleLayer();
    leave();
    EXPECT_TRUE(scene->particleSystems().empty());
    EXPECT_EQ(layer->numChildren(), 0);
    EXPECT_EQ(scene->particleJuggler()->size(), 0u);
    for (const auto& effect : effects)
        EXPECT_TRUE(effect.expired()); // nothing keeps a burst alive once the level has let it go
}

// Two tile circles thrown at each other hard (with the default filter, so that they can meet at
// all): the contact listener's request becomes a burst where they met.
TEST_F(CollisionBurstTest, AHardContactBetweenTwoTilesBurstsWhereTheyMet)
{
    auto scene = enterGrid({{"ab"}}); // active; the test drives the updates
    b2World* world = scene->physicsWorld();
    FixtureRecord one{"LetterTile", "1", "bod"};
    FixtureRecord two{"LetterTile", "2", "bod"};
    ball(*world, 8, 12, 15, &one, 2);
    ball(*world, 9.2f, 12, -15, &two, 2);
    for (int i = 0; i < 4 && scene->particleSystems().empty(); ++i)
        scene->gameUpdate(1.0 / 30 + 0.001);
    ASSERT_EQ(scene->particleSystems().size(), 1u);
    const display::ParticleSystemPtr effect = scene->particleSystems().front();
    EXPECT_NEAR(effect->x(), 8.6 * 30, 15);
    EXPECT_NEAR(effect->y(), 12 * 30, 1);
    EXPECT_TRUE(effect->isEmitting());
}
