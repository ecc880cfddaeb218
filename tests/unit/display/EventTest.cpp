/*
 * Pins down how events travel through the display tree and how dispatch copes with listeners that
 * change the tree or the listener list while it runs. Chain sets up a stage, a parent and a child;
 * listeners write names into its shared log, and comparing the log with an expected list checks
 * both who was called and in what order. The later tests cover the events sent on joining and
 * leaving the stage, and the frame broadcast with the listener counts behind it.
 */
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

using namespace display;

namespace {

struct Chain {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(640, 960);
    std::shared_ptr<Sprite> parent = std::make_shared<Sprite>();
    std::shared_ptr<Quad> child = std::make_shared<Quad>(10, 10);
    std::vector<std::string> log;

    Chain()
    {
        stage->addChild(parent);
        parent->addChild(child);
    }
    // The listener captures this Chain by address and the name by value, so the Chain must outlive
    // any dispatch that reaches it. It can be attached to objects outside the chain too.
    void listen(EventDispatcher& on, const std::string& name, const std::string& type = "ping")
    {
        on.addEventListener(type, [this, name](Event&) { log.push_back(name); });
    }
};

TEST(Events, BubbleFromTheTargetToTheStageWithData)
{
    Chain c;
    c.listen(*c.child, "child");
    c.listen(*c.parent, "parent");
    c.listen(*c.stage, "stage");
    int seen = 0;
    // A second listener on the parent, beside the logging one: target stays the child where the
    // event began, while currentTarget is the object being visited.
    c.parent->addEventListener("ping", [&](Event& event) {
        seen = std::any_cast<int>(event.data());
        EXPECT_EQ(event.target(), c.child.get());
        EXPECT_EQ(event.currentTarget(), c.parent.get());
    });
    // The 7 travels as std::any, and any_cast<int> in the listener needs exactly an int; another
    // type would throw.
    c.child->dispatchEventWith("ping", true, 7);
    EXPECT_EQ(c.log, (std::vector<std::string>{"child", "parent", "stage"}));
    EXPECT_EQ(seen, 7);
    c.log.clear();
    // Without bubbling the parent is not visited, so its any_cast does not run on an event that
    // carries no data.
    c.child->dispatchEventWith("ping", false);
    EXPECT_EQ(c.log, (std::vector<std::string>{"child"}));
}

TEST(Events, StoppingEndsTheTravel)
{
    Chain c;
    // stopPropagation lets the other listeners of the same object finish, so the child's second
    // one still logs, but the parent hears nothing.
    c.child->addEventListener("ping", [](Event& e) { e.stopPropagation(); });
    c.listen(*c.child, "child after stop");
    c.listen(*c.parent, "parent");
    c.child->dispatchEventWith("ping", true);
    EXPECT_EQ(c.log, (std::vector<std::string>{"child after stop"}));
    c.log.clear();
    // stopImmediatePropagation also cuts off the listeners registered later on the same object.
    c.parent->addEventListener("pong", [](Event& e) { e.stopImmediatePropagation(); });
    c.listen(*c.parent, "parent after immediate stop", "pong");
    c.parent->dispatchEventWith("pong", true);
    EXPECT_TRUE(c.log.empty());
}

TEST(Events, DispatchWorksOnASnapshotOfTheListeners)
{
    Chain c;
    // Declared ahead of the first listener, which captures it by reference, because the id exists
    // only once the second listener is registered.
    ListenerId later = 0;
    c.child->addEventListener("ping", [&](Event&) {
        c.log.push_back("first");
        // Removal takes effect at once, even for a listener that was registered when the dispatch
        // began, whereas one added now waits for the next dispatch.
        c.child->removeEventListener(later);
        c.child->addEventListener("ping", [&](Event&) { c.log.push_back("added"); });
    });
    later = c.child->addEventListener("ping", [&](Event&) { c.log.push_back("removed"); });
    c.child->dispatchEventWith("ping");
    EXPECT_EQ(c.log, (std::vector<std::string>{"first"}));
    c.log.clear();
    // On this second round the listener added earlier runs, and the one being added now waits
    // again, so "added" appears once. Removing the same id a second time has no effect.
    c.child->dispatchEventWith("ping");
    EXPECT_EQ(c.log, (std::vector<std::string>{"first", "added"}));
}

// The only listener of a type is called without a snapshot of the list; it still lives until its
// call returns when it removes itself (its captured state is read after the removal).
TEST(Events, ALoneListenerThatRemovesItselfFinishesItsCall)
{
    Chain c;
    ListenerId self = 0;
    auto words = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"still", "here"});
    // The id is captured by reference because it is assigned only after registration; the words
    // are captured by value, so the listener shares their ownership.
    self = c.child->addEventListener("ping", [&c, &self, words](Event& e) {
        EXPECT_EQ(e.currentTarget(), c.child.get());
        c.child->removeEventListener(self);
        c.log.insert(c.log.end(), words->begin(), words->end());
    });
    // From here the listener holds the sole reference to the words: destroying it during its own
    // call would free them before they are copied to the log.
    words.reset();
    c.child->dispatchEventWith("ping");
    c.child->dispatchEventWith("ping");
    EXPECT_EQ(c.log, (std::vector<std::string>{"still", "here"}));
}

TEST(Events, ListenerMayRemoveTheChainWhileItBubbles)
{
    Chain c;
    // Watches the parent without keeping it alive, so the end of the test can tell that it was
    // really released.
    std::weak_ptr<Sprite> parentAlive = c.parent;
    c.child->addEventListener("ping", [&](Event&) {
        c.parent->removeFromParent();
        c.parent.reset(); // the last outside reference goes; the dispatch still holds it
        c.child.reset();
    });
    c.listen(*c.parent, "parent");
    c.listen(*c.stage, "stage");
    // The listener empties c.child during the call, so the test keeps a plain pointer to start
    // from and does not touch it afterwards.
    Quad* raw = c.child.get();
    raw->dispatchEventWith("ping", true);
    // The path was fixed when the dispatch began.
    EXPECT_EQ(c.log, (std::vector<std::string>{"parent", "stage"}));
    // Nothing may hold on to the parent after the dispatch, or every such event would leak its
    // path.
    EXPECT_TRUE(parentAlive.expired());
}

TEST(Events, ListenerMayDisposeTheNextObjectOnThePath)
{
    Chain c;
    // Passing true also disposes the parent. Chain still points to it, so the object exists when
    // its turn comes but has lost its listeners.
    c.child->addEventListener("ping", [&](Event&) { c.parent->removeFromParent(true); });
    c.listen(*c.parent, "parent");
    c.listen(*c.stage, "stage");
    c.child->dispatchEventWith("ping", true);
    // A disposed object has no listeners left; the event goes on past it.
    EXPECT_EQ(c.log, (std::vector<std::string>{"stage"}));
}

TEST(Events, StageEventsArriveInOrder)
{
    Chain c;
    auto sprite = std::make_shared<Sprite>();
    auto inner = std::make_shared<Quad>(1, 1);
    sprite->addChild(inner);
    // Both objects listen for all four types, so an event that wrongly reached one of them would
    // show up in the log.
    for (const std::string& type : {Event::ADDED, Event::ADDED_TO_STAGE, Event::REMOVED, Event::REMOVED_FROM_STAGE}) {
        c.listen(*sprite, "sprite " + type, type);
        c.listen(*inner, "inner " + type, type);
    }
    // "added" is logged just for the sprite that was attached, while "addedToStage" goes to its
    // whole subtree, parent before child.
    c.parent->addChild(sprite);
    EXPECT_EQ(c.log, (std::vector<std::string>{"sprite added", "sprite addedToStage", "inner addedToStage"}));
    c.log.clear();
    sprite->removeFromParent();
    EXPECT_EQ(c.log, (std::vector<std::string>{"sprite removed", "sprite removedFromStage", "inner removedFromStage"}));
    c.log.clear();
    Sprite offStage;
    // The new parent is not on a stage, so "added" comes alone.
    offStage.addChild(sprite);
    EXPECT_EQ(c.log, (std::vector<std::string>{"sprite added"}));
}

TEST(Events, EnterFrameReachesEveryListenerOnTheStageWithThePassedTime)
{
    Chain c;
    auto offStage = std::make_shared<Quad>(1, 1);
    double passed = 0;
    int calls = 0;
    // The cast relies on the stage sending an EnterFrameEvent for this type.
    c.child->addEventListener(Event::ENTER_FRAME, [&](Event& e) {
        passed = static_cast<EnterFrameEvent&>(e).passedTime();
        ++calls;
        c.parent->removeFromParent(); // taking a receiver off the stage mid-broadcast is safe
    });
    offStage->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++calls; });
    // 0.25 is exact in binary, so the time can be compared for equality. The first frame calls the
    // child once; by the second its branch is off the stage, so the count stays at 1.
    c.stage->advanceTime(0.25);
    EXPECT_EQ(passed, 0.25);
    EXPECT_EQ(calls, 1);
    c.stage->advanceTime(0.25);
    EXPECT_EQ(calls, 1);
}

// The broadcast walks only branches that hold frame listeners; the counts behind that must follow
// listeners and children as they come and go, or a listener would be skipped or called twice.
TEST(Events, EnterFrameFollowsListenersAndBranchesThatMove)
{
    auto stage = std::make_shared<Stage>(640, 960);
    auto branch = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>(1, 1);
    auto other = std::make_shared<Sprite>();
    branch->addChild(inner);
    inner->addChild(leaf);
    stage->addChild(other);
    std::vector<std::string> log;
    const ListenerId onLeaf = leaf->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("leaf"); });
    inner->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("inner"); });
    // Runs one frame and returns a copy of just that frame's calls, so the checks do not build on
    // each other.
    const auto frame = [&] {
        log.clear();
        stage->advanceTime(0.1);
        return log;
    };
    const std::vector<std::string> none;
    EXPECT_EQ(frame(), none) << "a branch off the stage";
    // The branch already carries two listeners, but they do not count for a stage it has not
    // joined.
    EXPECT_EQ(stage->frameListenersHere(), 0);

    stage->addChild(branch); // listeners added before the branch joined the stage
    // Order follows the tree, parent first, although the leaf's listener was registered before the
    // inner one's.
    EXPECT_EQ(frame(), (std::vector<std::string>{"inner", "leaf"}));
    EXPECT_EQ(stage->frameListenersHere(), 2);

    // inner takes its own listener and the leaf's along: the count of 2 must leave branch and
    // arrive at other, while the stage total stays the same.
    other->addChild(inner); // moved between branches
    EXPECT_EQ(frame(), (std::vector<std::string>{"inner", "leaf"}));
    EXPECT_EQ(branch->frameListenersHere(), 0);
    EXPECT_EQ(other->frameListenersHere(), 2);

    leaf->removeEventListener(onLeaf);
    EXPECT_EQ(frame(), (std::vector<std::string>{"inner"}));
    inner->removeEventListeners(Event::ENTER_FRAME);
    EXPECT_EQ(frame(), none);
    EXPECT_EQ(stage->frameListenersHere(), 0);

    leaf->addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("leaf again"); });
    leaf->addEventListener("ping", [](Event&) {}); // another type counts for nothing
    EXPECT_EQ(stage->frameListenersHere(), 1);
    EXPECT_EQ(frame(), (std::vector<std::string>{"leaf again"}));
    // Without a type this removes the frame listener and the "ping" one together; the stage count
    // must drop by one, not two.
    leaf->removeEventListeners();
    // This branch no longer holds frame listeners, so taking it away must leave the count at 0.
    inner->removeFromParent();
    EXPECT_EQ(stage->frameListenersHere(), 0);
    EXPECT_EQ(frame(), none);
}

} // namespace
