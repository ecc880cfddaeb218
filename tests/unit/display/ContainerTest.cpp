/*
 * Exercises the child list of display containers: ordering, error reporting, moving between
 * parents, removal behind overrides, disposal and the lifetime of the parent link. Children get
 * short names, and a helper joins them in child order, so a whole arrangement is checked as one
 * string. A sealed subclass, whose public add and remove calls throw, shows which base operations
 * manage without them.
 */
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace display;

namespace {

std::shared_ptr<Quad> named(const std::string& name)
{
    auto quad = std::make_shared<Quad>(10, 10);
    quad->setName(name);
    return quad;
}

// Joins the names from the bottom child to the top one; with one-letter names the children c, a, b
// read "cab".
std::string order(const DisplayObjectContainer& container)
{
    std::string names;
    for (const auto& child : container.children())
        names += child->name();
    return names;
}

TEST(Container, ChildOperationsKeepTheOrder)
{
    Sprite sprite;
    auto a = named("a"), b = named("b"), c = named("c"), d = named("d");
    sprite.addChild(a);
    sprite.addChild(b);
    sprite.addChildAt(c, 0);
    EXPECT_EQ(order(sprite), "cab");
    sprite.addChild(c); // already a child: moves to the top
    EXPECT_EQ(order(sprite), "abc");
    // From "abc", moving c to index 0 gives "cab"; swapping a and b then gives "cba".
    sprite.setChildIndex(c.get(), 0);
    sprite.swapChildren(a.get(), b.get());
    EXPECT_EQ(order(sprite), "cba");
    // An index equal to the number of children is valid and appends: three children, index 3.
    sprite.addChildAt(d, 3);
    EXPECT_EQ(sprite.getChildIndex(d.get()), 3);
    EXPECT_EQ(sprite.getChildByName("b"), b);
    // Both ends of the range are included: in "cbad", indices 1 to 2 are b and a, which leaves
    // "cd".
    sprite.removeChildren(1, 2);
    EXPECT_EQ(order(sprite), "cd");
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(sprite.removeChildAt(0), c);
    EXPECT_EQ(order(sprite), "d");
}

TEST(Container, MisuseThrowsItsFixedErrors)
{
    auto parent = std::make_shared<Sprite>();
    auto child = std::make_shared<Sprite>();
    parent->addChild(child);
    try {
        // The parent already holds the child, so accepting this call would close a loop in the
        // tree.
        child->addChild(parent);
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(error.what(), DisplayObjectContainer::CHILD_IS_ANCESTOR);
    }
    EXPECT_THROW(parent->getChildAt(5), std::out_of_range);
    // With one child the valid insert positions are 0 and 1; 3 would leave a gap.
    EXPECT_THROW(parent->addChildAt(named("x"), 3), std::out_of_range);
    Quad stranger(1, 1);
    try {
        parent->setChildIndex(&stranger, 0);
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(error.what(), DisplayObjectContainer::NOT_A_CHILD);
    }
}

TEST(Container, AddingToAnotherParentMovesTheChild)
{
    // The parents live on the stack while the child is shared: a container needs no shared owner
    // to take children.
    Sprite first, second;
    auto child = named("x");
    first.addChild(child);
    // No removal comes first, so adding has to take the child out of its old parent itself, or it
    // would be listed in both.
    second.addChild(child);
    EXPECT_EQ(first.numChildren(), 0);
    EXPECT_EQ(child->parent(), &second);
    EXPECT_TRUE(second.contains(child.get()));
    EXPECT_FALSE(first.contains(child.get()));
}

// A container whose public child operations are forbidden, as a scroll container's are.
class Sealed : public Sprite {
public:
    static inline const std::string FORBIDDEN = "forbidden";
    void addChild(const DisplayObjectPtr&) override { throw std::logic_error(FORBIDDEN); }
    void addChildAt(const DisplayObjectPtr&, int) override { throw std::logic_error(FORBIDDEN); }
    void removeChild(const DisplayObjectPtr&, bool) override { throw std::logic_error(FORBIDDEN); }
    DisplayObjectPtr removeChildAt(int, bool) override { throw std::logic_error(FORBIDDEN); }
    // The one way in that does not throw: it calls the inherited insertChild directly and appends
    // at the end.
    void addInside(const DisplayObjectPtr& child) { insertChild(child, numChildren()); }
};

TEST(Container, InternalRemovalNeverGoesThroughOverrides)
{
    auto sealed = std::make_shared<Sealed>();
    auto inner = named("inner");
    EXPECT_THROW(sealed->addChild(inner), std::logic_error);
    sealed->addInside(inner);
    inner->removeFromParent(true); // through the base, not the throwing override
    EXPECT_EQ(sealed->numChildren(), 0);
    EXPECT_TRUE(inner->isDisposed());
    sealed->addInside(named("again"));
    // Called without a range, it empties the container.
    sealed->removeChildren();
    EXPECT_EQ(sealed->numChildren(), 0);
    sealed->addInside(named("last"));
    // One child is still inside, so disposal is tested with something to clean up and must not run
    // into a throwing override.
    EXPECT_NO_THROW(sealed->dispose());
}

TEST(Container, DisposeDisposesChildrenAndDropsListeners)
{
    auto sprite = std::make_shared<Sprite>();
    auto child = named("c");
    sprite->addChild(child);
    child->addEventListener("ping", [](Event&) {});
    sprite->dispose();
    EXPECT_TRUE(child->isDisposed());
    EXPECT_FALSE(child->hasEventListener("ping"));
}

TEST(Container, ChildHeldElsewhereForgetsAParentThatIsGone)
{
    auto child = named("kept");
    {
        // The sprite dies at the end of this block while the outer pointer keeps the child; a
        // parent link left in place would dangle.
        auto sprite = std::make_shared<Sprite>();
        sprite->addChild(child);
    }
    EXPECT_EQ(child->parent(), nullptr);
}

} // namespace
