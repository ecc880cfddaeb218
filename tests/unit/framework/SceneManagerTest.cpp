/*
 * Pins down the order in which the scene manager calls a scene's hooks, and what a scene can see
 * of the manager at those moments, during immediate switches, slides and teardown. Recording
 * scenes append "name.hook" entries to one log owned by the fixture and keep snapshots for the
 * tests to compare. The manager sits on the fixture's stage, and a slide moves on when a test
 * calls advance, so its timing is repeatable. Several tests clear the log after loading the first
 * scene, leaving just the step under examination.
 */
#include "FrameworkFixture.h"

#include "Scenes/Scene.h"
#include "Scenes/SceneManager.h"
#include "Scenes/Transitions/SceneSlideTransition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

/// A scene that writes every hook into a shared log, with what it saw of the manager.
class RecordingScene : public Scene {
public:
    RecordingScene(std::string name, std::vector<std::string>& log) : Scene(this), mName(std::move(name)), mLog(log) {}

    void destroy() override
    {
        record("destroy");
        Scene::destroy();
    }
    void sceneTransitionStarting(bool isNewScene) override
    {
        record(std::string("starting(") + (isNewScene ? "true" : "false") + ")");
        transitioningAtStart = sceneManager() && sceneManager()->isTransitioning();
    }
    // Looks at the manager through the pointer saved in load, because a destroyed scene's own
    // sceneManager() is already null when this hook runs. The direct value is stored separately so
    // that a test can check exactly that.
    void sceneTransitionEnding(bool isNewScene) override
    {
        record(std::string("ending(") + (isNewScene ? "true" : "false") + ")");
        transitioningAtEnd = managerSeen && managerSeen->isTransitioning();
        if (managerSeen)
            currentAtEnd = managerSeen->currentScene().get();
        managerAtEnd = sceneManager();
    }

    std::string mName;
    std::vector<std::string>& mLog;
    SceneManager* managerSeen = nullptr;
    const Scene* prevSeen = nullptr;
    bool willAnimateSeen = false;
    // Starts as true so that a false reading proves load ran and saw no transition.
    bool transitioningDuringLoad = true;
    bool transitioningAtStart = false;
    bool transitioningAtEnd = false;
    const Scene* currentAtEnd = nullptr;
    // A non-null marker that is compared but not dereferenced: finding null later proves the
    // ending hook ran and overwrote it.
    SceneManager* managerAtEnd = reinterpret_cast<SceneManager*>(1);

protected:
    // Dereferences sceneManager() unchecked, so the manager must attach itself to the scene before
    // loading it. The base load is not called because it throws.
    void load(const ScenePtr& prevScene, bool willAnimate) override
    {
        record("load");
        managerSeen = sceneManager();
        prevSeen = prevScene.get();
        willAnimateSeen = willAnimate;
        transitioningDuringLoad = sceneManager()->isTransitioning();
    }
    void preUnload(const ScenePtr&) override { record("preUnload"); }
    void unload(const ScenePtr& newScene) override
    {
        record("unload");
        Scene::unload(newScene);
    }

private:
    void record(const std::string& hook) { mLog.push_back(mName + "." + hook); }
};

/// A scene that forgets to load itself.
class LazyScene : public Scene {
public:
    LazyScene() : Scene(this) {}
};

/// A scene that hands its base something other than itself.
class MisbuiltScene : public Scene {
public:
    MisbuiltScene() : Scene(nullptr) {}
};

class SceneManagerTest : public FrameworkFixture {
protected:
    void SetUp() override
    {
        // The base goes first: it creates the stage that the manager is added to.
        FrameworkFixture::SetUp();
        manager = std::make_shared<SceneManager>();
        stage->addChild(manager);
    }

    std::shared_ptr<RecordingScene> makeScene(const std::string& name)
    {
        return std::make_shared<RecordingScene>(name, log);
    }

    std::vector<std::string> log;
    std::shared_ptr<SceneManager> manager;
};

TEST_F(SceneManagerTest, ConstructorRefusesAnythingButTheSceneItself)
{
    try {
        MisbuiltScene scene;
        FAIL() << "a scene was built for another object";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(error.what(), std::string("Scene is an abstract class and cannot be instantiated directly."));
    }
}

TEST_F(SceneManagerTest, SceneWithoutItsOwnLoadFailsAtItsFirstLoad)
{
    try {
        manager->loadNewScene(std::make_shared<LazyScene>());
        FAIL() << "the base load ran silently";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(error.what(), std::string("Scene.load() must be overridden."));
    }
}

TEST_F(SceneManagerTest, FirstSceneOnlyLoadsWithoutPreviousSceneAndIsPushed)
{
    const auto first = makeScene("a");
    manager->loadNewScene(first);

    EXPECT_THAT(log, ElementsAre("a.load"));
    EXPECT_EQ(first->prevSeen, nullptr);
    EXPECT_FALSE(first->willAnimateSeen);
    EXPECT_EQ(first->sceneManager(), manager.get());
    EXPECT_EQ(manager->currentScene(), first);
    EXPECT_EQ(first->parent(), manager.get());
}

TEST_F(SceneManagerTest, ImmediateSwitchCallsHooksInOrderAndDestroysTheOldScene)
{
    const auto first = makeScene("a");
    const auto second = makeScene("b");
    manager->loadNewScene(first);
    log.clear();

    // The new scene loads between the old one's preUnload and unload, so it can still be handed
    // the old scene as its predecessor. Destruction comes last and clears the old scene's manager
    // pointers.
    manager->loadNewScene(second);

    EXPECT_THAT(log, ElementsAre("a.preUnload", "b.load", "a.unload", "a.destroy"));
    EXPECT_EQ(second->prevSeen, first.get());
    EXPECT_FALSE(second->willAnimateSeen);
    EXPECT_FALSE(manager->isTransitioning());
    EXPECT_EQ(manager->sceneStack().size(), 1u);
    EXPECT_EQ(manager->currentScene(), second);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(first->sceneManager(), nullptr);
    EXPECT_EQ(first->dialogManager(), nullptr);
}

TEST_F(SceneManagerTest, ImmediateSwitchWithoutDestroyKeepsTheOldSceneBelowOffTheDisplay)
{
    const auto first = makeScene("a");
    const auto second = makeScene("b");
    manager->loadNewScene(first);
    // Passing false skips the destroy: "a" leaves the display list but stays in the stack with its
    // manager pointer intact, so the stack holds two scenes while the manager has one child.
    manager->loadNewScene(second, false);

    EXPECT_THAT(manager->sceneStack(), ElementsAre(first, second));
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(first->sceneManager(), manager.get());
    EXPECT_EQ(manager->numChildren(), 1);
}

TEST_F(SceneManagerTest, TransitionToSceneWithoutTransitionOrWithEmptyStackLoadsAtOnce)
{
    const auto first = makeScene("a");
    // A transition is supplied, but with an empty stack there is no old scene to animate away, so
    // the load is immediate and willAnimate is false. The second call is immediate for the other
    // reason: it has no transition.
    manager->transitionToScene(first, true, std::make_shared<SceneSlideTransition>("x", 1.6));
    const auto second = makeScene("b");
    manager->transitionToScene(second);

    EXPECT_THAT(log, ElementsAre("a.load", "a.preUnload", "b.load", "a.unload", "a.destroy"));
    EXPECT_FALSE(first->willAnimateSeen);
    EXPECT_FALSE(second->willAnimateSeen);
    EXPECT_FALSE(manager->isTransitioning());
    EXPECT_EQ(manager->currentScene(), second);
}

TEST_F(SceneManagerTest, SlideCallsHooksInOrderAndKeepsTheOldSceneCurrentUntilItEnds)
{
    const auto first = makeScene("a");
    const auto second = makeScene("b");
    manager->loadNewScene(first);
    log.clear();

    // Both scenes are on display during the slide, the new one on top. The transitioning flag is
    // still off in load and on by the starting hooks.
    manager->transitionToScene(second, true, std::make_shared<SceneSlideTransition>("x", 1.6));

    EXPECT_THAT(log, ElementsAre("a.preUnload", "b.load", "a.starting(false)", "b.starting(true)"));
    EXPECT_TRUE(second->willAnimateSeen);
    EXPECT_EQ(second->prevSeen, first.get());
    EXPECT_FALSE(second->transitioningDuringLoad);
    EXPECT_TRUE(first->transitioningAtStart);
    EXPECT_TRUE(second->transitioningAtStart);
    EXPECT_TRUE(manager->isTransitioning());
    EXPECT_EQ(manager->currentScene(), first);
    EXPECT_EQ(manager->numChildren(), 2);
    EXPECT_EQ(manager->getChildAt(1), second);

    log.clear();
    // The slide takes 0.2 s of delay plus 1.6 s of movement; the extra 0.05 s carries the clock
    // past the end despite the small steps.
    advance(1.8 + 0.05);

    EXPECT_THAT(log, ElementsAre("a.unload", "a.destroy", "a.ending(false)", "b.ending(true)"));
    EXPECT_TRUE(first->transitioningAtEnd);
    EXPECT_TRUE(second->transitioningAtEnd);
    EXPECT_EQ(second->currentAtEnd, second.get());
    // The old scene's last hook comes after its destroy: its managers are gone by then.
    EXPECT_EQ(first->managerAtEnd, nullptr);
    EXPECT_FALSE(manager->isTransitioning());
    EXPECT_EQ(manager->currentScene(), second);
    EXPECT_THAT(manager->sceneStack(), ElementsAre(second));
    EXPECT_EQ(first->parent(), nullptr);
}

TEST_F(SceneManagerTest, OldSceneStaysValidUntilItsLastHookAlthoughTheManagerLetsGoOfIt)
{
    std::weak_ptr<RecordingScene> weakFirst;
    {
        // The block drops the test's own pointer, so from here the scene lives on references held
        // elsewhere. The weak pointer then shows that the last of them is released once the slide
        // is over.
        const auto first = makeScene("a");
        weakFirst = first;
        manager->loadNewScene(first);
    }
    manager->transitionToScene(makeScene("b"), true, std::make_shared<SceneSlideTransition>("x", 1.6));
    advance(2.0);

    EXPECT_THAT(log, ::testing::Contains("a.ending(false)"));
    EXPECT_TRUE(weakFirst.expired());
}

// One slide direction and its expected end points. With "x", false, 1, -1 on the 640-wide stage,
// the new scene waits at 640 and the old one ends at -640; fromNegative swaps the signs.
struct SlideCase {
    const char* axis;
    bool fromNegative;
    float newStart; // where the new scene waits, in stage sizes
    float oldEnd;   // where the old scene ends, in stage sizes
};

// Names the case in test listings.
void PrintTo(const SlideCase& c, std::ostream* os)
{
    *os << "axis " << c.axis << (c.fromNegative ? " from negative" : "");
}

class SceneSlideTest : public SceneManagerTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SceneSlideTest, WaitsTwoTenthsThenMovesBothScenesAsOneStripForOnePointSix)
{
    const SlideCase& slide = GetParam();
    const bool horizontal = std::string(slide.axis) == "x";
    const float size = horizontal ? STAGE_WIDTH : STAGE_HEIGHT;
    const auto position = [horizontal](const Scene& scene) { return horizontal ? scene.x() : scene.y(); };

    const auto first = makeScene("a");
    const auto second = makeScene("b");
    manager->loadNewScene(first);
    manager->transitionToScene(second, true,
                               std::make_shared<SceneSlideTransition>(slide.axis, 1.6, slide.fromNegative));

    EXPECT_FLOAT_EQ(position(*second), slide.newStart * size);
    // Step and duration are equal, so the clock moves in a single tick that stops just short of
    // the 0.2 s delay.
    advance(0.19, 0.19);
    EXPECT_FLOAT_EQ(position(*second), slide.newStart * size) << "moved during the delay";
    EXPECT_FLOAT_EQ(position(*first), 0);

    advance(0.81, 0.81); // 1.0 s after the call: 0.8 s into the movement
    EXPECT_GT(std::abs(position(*second)), 0);
    EXPECT_LT(std::abs(position(*second)), size);
    // The gap between the scenes stays one stage size throughout: for the first case, a new scene
    // at 160 puts the old one at 160 - 640 = -480, a difference of -640.
    EXPECT_FLOAT_EQ(position(*first) - position(*second), slide.oldEnd * size) << "the strip came apart";
    EXPECT_TRUE(manager->isTransitioning());

    advance(0.79, 0.79); // 1.79 s
    EXPECT_TRUE(manager->isTransitioning());
    advance(0.02, 0.02); // 1.81 s
    EXPECT_FALSE(manager->isTransitioning());
    EXPECT_FLOAT_EQ(position(*second), 0);
    EXPECT_FLOAT_EQ(position(*first), slide.oldEnd * size);
}

INSTANTIATE_TEST_SUITE_P(Axes, SceneSlideTest,
                         ::testing::Values(SlideCase{"x", false, 1, -1}, SlideCase{"x", true, -1, 1},
                                           SlideCase{"y", false, 1, -1}, SlideCase{"y", true, -1, 1}));

TEST_F(SceneManagerTest, SlideWithoutPushLeavesTheOldSceneInPlace)
{
    const auto first = makeScene("a");
    const auto second = makeScene("b");
    manager->loadNewScene(first);
    // The last argument turns pushing off, so only the new scene moves. The old one is checked at
    // 1.0 s, mid-slide, and again after the end at 1.8 s.
    manager->transitionToScene(second, true,
                               std::make_shared<SceneSlideTransition>("x", 1.6, false, 0.2, "easeOut", false));
    advance(1.0);
    EXPECT_FLOAT_EQ(first->x(), 0);
    advance(1.0);
    EXPECT_FLOAT_EQ(second->x(), 0);
    EXPECT_FLOAT_EQ(first->x(), 0);
}

TEST_F(SceneManagerTest, SecondTransitionDuringASlideFailsAndChangesNothing)
{
    const auto first = makeScene("a");
    const auto second = makeScene("b");
    const auto third = makeScene("c");
    manager->loadNewScene(first);
    manager->transitionToScene(second, true, std::make_shared<SceneSlideTransition>("x", 1.6));
    advance(0.5);
    const float secondX = second->x();
    // Cleared before the refused call, so an empty log proves that no hook ran, not even the
    // preUnload that normally comes first.
    log.clear();

    try {
        manager->transitionToScene(third, true, std::make_shared<SceneSlideTransition>("x", 1.6));
        FAIL() << "a second transition started";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(error.what(), std::string("There is already a sceneTransition running!"));
    }
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager->numChildren(), 2);
    EXPECT_EQ(manager->currentScene(), first);
    EXPECT_FLOAT_EQ(second->x(), secondX);

    // Brings the total to 2.0 s, past the 1.8 s end: the running slide finishes as if the refused
    // call had not happened.
    advance(1.5);
    EXPECT_EQ(manager->currentScene(), second);
    // Set in load alone, so null means the third scene was never loaded.
    EXPECT_EQ(third->managerSeen, nullptr);
}

TEST_F(SceneManagerTest, DestroyPopsEverySceneFromTheTopDown)
{
    manager->loadNewScene(makeScene("a"));
    // Keeps "a" in the stack beneath "b", giving destroy two scenes to pop.
    manager->loadNewScene(makeScene("b"), false);
    log.clear();

    manager->destroy();

    EXPECT_THAT(log, ElementsAre("b.destroy", "a.destroy"));
    EXPECT_EQ(manager->currentScene(), nullptr);
}

TEST_F(SceneManagerTest, TransitionDroppedByDestroyNeverCompletes)
{
    manager->loadNewScene(makeScene("a"));
    manager->transitionToScene(makeScene("b"), true, std::make_shared<SceneSlideTransition>("x", 1.6));
    manager->destroy();
    log.clear();

    // Runs the clock beyond the 1.8 s the slide would have needed. A tween still alive on the
    // shared clock would complete here and write unload or ending hooks to the log.
    advance(2.0);

    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(manager->isTransitioning());
}

} // namespace
