// The level frame on the headless runtime, beside the raw physics step of the same world.
//
// The whole game runs in-process with recording service fakes; Play is tapped and a level slides
// in. One iteration of the level frame is one runtime frame (events, "enterFrame" with the
// physics steps, repulsion, tiles and tweens) and one walk of the display list on a renderer that
// batches without rasterising. Beside it, a copy of that level's world (the same bodies, fixtures
// and joints) is stepped raw with the level's step and iterations. `frame_vs_step` is their ratio.

#include "EmbeddedAssets.h"
#include "FakeServices.h"
#include "GameSettings.h"
#include "HeadlessApp.h"
#include "Scenes/GameScene.h"
#include "Scenes/SceneManager.h"
#include "Scenes/Transitions/SceneSlideTransition.h"
#include "Talvoro.h"
#include "TalvoroGame.h"
#include "UI/widgets/S_UIButton.h"

#include "platform/display/DisplayHost.h"
#include "platform/display/Renderer.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/TestDriver.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

class EmptyScene : public Scene {
public:
    EmptyScene() : Scene(this) {}

protected:
    void load(const ScenePtr&, bool) override {}
};

// The game on a headless runtime with the level `set`_`index` in play.
class LevelRun {
public:
    LevelRun(const std::string& set, unsigned index)
    {
        runtime::ApplicationOptions options = headless::HeadlessApp::defaultOptions();
        options.dataDir = mDir.path();
        mApp = std::make_unique<runtime::Application>(options);
        mDriver = std::make_unique<runtime::TestDriver>(*mApp);
        mPump = mApp->onBeforeEvents([this] { mFakes.release(); });
        mGame = std::make_unique<Talvoro>(*mApp, EmbeddedAssets::files(), mFakes.services, GameSettings{});
        mDriver->runUntil([this] { return mGame->root() && mGame->root()->playButton(); }, 10);
        const display::Rectangle play = mGame->root()->playButton()->getBounds(mGame->root());
        mDriver->tap(play.x + play.width / 2, play.y + play.height / 2);
        mDriver->runSeconds(1);
        (*TalvoroGame::userData())["onboard_tutorial_spawn"] = true;
        SceneManager* scenes = TalvoroGame::sceneManager();
        scenes->loadNewScene(std::make_shared<EmptyScene>());
        mLevel = GameScene::forLevel(set, index);
        scenes->transitionToScene(mLevel, true, std::make_shared<SceneSlideTransition>("x", 1.6));
        mDriver->runSeconds(4);
    }
    ~LevelRun()
    {
        mLevel.reset();
        mGame.reset();
        mApp->removeListener(mPump);
        mDriver.reset();
        mApp.reset();
    }

    /// One runtime frame (events, "enterFrame", physics, tweens).
    void logic() { mDriver->runFrames(1); }
    /// One walk of the display list, batched as for drawing.
    void walk()
    {
        display::DisplayHost* host = display::DisplayHost::current();
        const float scale = host->contentScaleFactor();
        mWalker.render(host->stage(), display::Matrix{scale, 0, 0, scale, 0, 0});
    }

    GameScene& level() { return *mLevel; }
    display::Renderer& walker() { return mWalker; }
    runtime::Application& app() { return *mApp; }

private:
    headless::TempDir mDir{"talvoro-bench"};
    std::unique_ptr<runtime::Application> mApp;
    std::unique_ptr<runtime::TestDriver> mDriver;
    fakes::FakeServices mFakes;
    runtime::ListenerId mPump = 0;
    std::unique_ptr<Talvoro> mGame;
    std::shared_ptr<GameScene> mLevel;
    display::Renderer mWalker;
};

// A copy of `source`: every body with its fixtures, then every distance and target joint.
std::unique_ptr<b2World> copyWorld(b2World& source, std::map<b2Body*, b2Body*>& twin, int& bodies, int& joints)
{
    auto world = std::make_unique<b2World>(source.GetGravity());
    bodies = 0;
    joints = 0;
    for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.awake = b->IsAwake();
        def.allowSleep = b->IsSleepingAllowed();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* copy = world->CreateBody(&def);
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.isSensor = f->IsSensor();
            fd.filter = f->GetFilterData();
            copy->CreateFixture(&fd);
        }
        twin[b] = copy;
        ++bodies;
    }
    for (b2Joint* j = source.GetJointList(); j; j = j->GetNext()) {
        if (j->GetType() == e_distanceJoint) {
            auto* d = static_cast<b2DistanceJoint*>(j);
            b2DistanceJointDef def;
            def.bodyA = twin[d->GetBodyA()];
            def.bodyB = twin[d->GetBodyB()];
            def.localAnchorA = d->GetLocalAnchorA();
            def.localAnchorB = d->GetLocalAnchorB();
            def.length = d->GetLength();
            def.minLength = d->GetMinLength();
            def.maxLength = d->GetMaxLength();
            def.stiffness = d->GetStiffness();
            def.damping = d->GetDamping();
            def.collideConnected = d->GetCollideConnected();
            world->CreateJoint(&def);
            ++joints;
        } else if (j->GetType() == e_mouseJoint) {
            auto* m = static_cast<b2MouseJoint*>(j);
            b2MouseJointDef def;
            def.bodyA = twin[m->GetBodyA()];
            def.bodyB = twin[m->GetBodyB()];
            def.target = m->GetTarget();
            def.maxForce = m->GetMaxForce();
            def.stiffness = m->GetStiffness();
            def.damping = m->GetDamping();
            world->CreateJoint(&def);
            ++joints;
        }
    }
    world->SetAllowSleeping(source.GetAllowSleeping());
    return world;
}

// Both figures in one run, so the ratio holds however busy the machine is.
void levelFrameAgainstRawStep(benchmark::State& state, const std::string& set, unsigned index)
{
    LevelRun run(set, index);
    int bodies = 0;
    int joints = 0;
    // Neither world lets its bodies sleep: the figure is that of a level whose tiles float, the
    // frames where the cost matters, and it stays the same however long the benchmark runs.
    run.level().physicsWorld()->SetAllowSleeping(false);
    std::map<b2Body*, b2Body*> twin;
    std::unique_ptr<b2World> raw = copyWorld(*run.level().physicsWorld(), twin, bodies, joints);
    const auto step = static_cast<float>(1.0 / 30.0);
    using Clock = std::chrono::steady_clock;
    double frameSeconds = 0;
    double stepSeconds = 0;
    double walkSeconds = 0;
    long long frames = 0;
    int awakeBodies = 0;
    for (auto _ : state) {
        // Frames and raw steps alternate in short runs, so both see the same machine.
        const auto a = Clock::now();
        double walking = 0;
        for (int i = 0; i < 30; ++i) {
            run.logic();
            const auto w = Clock::now();
            run.walk();
            walking += std::chrono::duration<double>(Clock::now() - w).count();
        }
        const auto b = Clock::now();
        walkSeconds += walking;
        // The copy starts each run where the level's world stands: positions, speeds, sleep.
        int awake = 0;
        for (const auto& [original, copy] : twin) {
            copy->SetTransform(original->GetPosition(), original->GetAngle());
            copy->SetLinearVelocity(original->GetLinearVelocity());
            copy->SetAngularVelocity(original->GetAngularVelocity());
            copy->SetAwake(original->IsAwake());
            awake += original->IsAwake() ? 1 : 0;
        }
        awakeBodies = awake;
        const auto b2 = Clock::now();
        for (int i = 0; i < 30; ++i) {
            raw->Step(step, 10, 10);
            raw->ClearForces();
        }
        const auto c = Clock::now();
        frameSeconds += std::chrono::duration<double>(b - a).count();
        stepSeconds += std::chrono::duration<double>(c - b2).count();
        frames += 30;
    }
    const double frameUs = frameSeconds / static_cast<double>(frames) * 1e6;
    const double stepUs = stepSeconds / static_cast<double>(frames) * 1e6;
    state.counters["frame_us"] = frameUs;
    state.counters["raw_step_us"] = stepUs;
    state.counters["frame_vs_step"] = frameUs / stepUs;
    state.counters["walk_us"] = walkSeconds / static_cast<double>(frames) * 1e6;
    state.counters["bodies"] = bodies;
    state.counters["joints"] = joints;
    state.counters["awake"] = awakeBodies;
    state.counters["draw_calls"] = run.walker().drawCalls();
    state.counters["quads"] = run.walker().quadCount();
    state.counters["frame_rate"] = run.app().frameRate();
}

void BM_Level_5_47(benchmark::State& state) { levelFrameAgainstRawStep(state, "5", 47); }
void BM_Level_1_0(benchmark::State& state) { levelFrameAgainstRawStep(state, "1", 0); }
BENCHMARK(BM_Level_5_47)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_Level_1_0)->Unit(benchmark::kMillisecond)->MinTime(3);

} // namespace

BENCHMARK_MAIN();
