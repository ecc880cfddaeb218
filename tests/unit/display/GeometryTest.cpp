/*
 * Checks where display objects land and what a point hits: bounds of nested containers seen from
 * several spaces, points taken to global space and back, sizes set through scales, and hit tests
 * under clips, flags and moved corners. Each test builds its own objects, so none depends on the
 * state or order of another. The expected numbers are worked out by hand, except in the test of
 * moves, which recomputes them from the objects' getters. Nothing is drawn, so no renderer is
 * needed.
 */
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

using namespace display;

namespace {

// Allows a small tolerance, since the sine and cosine of a float quarter turn are not exactly 1
// and 0, and that error is carried on through the parents.
void expectRect(const Rectangle& actual, const Rectangle& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
    EXPECT_NEAR(actual.width, expected.width, 1e-4);
    EXPECT_NEAR(actual.height, expected.height, 1e-4);
}

// stage → outer (at 100,50, scale 2) → inner (at 10,0, pivot 5,5, a quarter turn) → quad 10×20.
struct Tree {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(640, 960);
    std::shared_ptr<Sprite> outer = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> inner = std::make_shared<Sprite>();
    std::shared_ptr<Quad> quad = std::make_shared<Quad>(10, 20);

    Tree()
    {
        outer->setPosition(100, 50);
        outer->setScale(2);
        inner->setPosition(10, 0);
        inner->setPivotX(5);
        inner->setPivotY(5);
        // In radians; with y pointing down, a positive quarter turn takes the x axis onto the y
        // axis.
        inner->setRotation(std::numbers::pi_v<float> / 2);
        stage->addChild(outer);
        outer->addChild(inner);
        inner->addChild(quad);
    }
};

TEST(Geometry, BoundsInEachSpaceOfANestedTree)
{
    Tree t;
    // Seen from itself, an object's own placement is left out. The inner container sees the same
    // rectangle because the quad has not been moved within it.
    expectRect(t.quad->getBounds(t.quad.get()), {0, 0, 10, 20});
    expectRect(t.quad->getBounds(t.inner.get()), {0, 0, 10, 20});
    // A quarter turn about the pivot (5,5) maps (x, y) to (15 − y, x − 5).
    expectRect(t.inner->getBounds(t.outer.get()), {-5, -5, 20, 10});
    // A null space stands for the root. The outer container doubles {-5, -5, 20, 10} and adds
    // (100, 50): x is 100 − 10 = 90, y is 50 − 10 = 40, the size 40 by 20.
    expectRect(t.inner->getBounds(nullptr), {90, 40, 40, 20});
    expectRect(t.outer->getBounds(t.stage.get()), {90, 40, 40, 20});
    // Into a space that is not an ancestor: the outer container seen from the quad.
    expectRect(t.outer->getBounds(t.quad.get()), {0, 0, 10, 20});
}

TEST(Geometry, LocalToGlobalAndBackAreInverse)
{
    Tree t;
    // The point (10, 0) becomes (15, 5) in the outer container, then 100 + 2 · 15 = 130 and 50 + 2
    // · 5 = 60.
    const Point global = t.quad->localToGlobal({10, 0});
    EXPECT_NEAR(global.x, 130, 1e-4);
    EXPECT_NEAR(global.y, 60, 1e-4);
    const Point local = t.quad->globalToLocal(global);
    EXPECT_NEAR(local.x, 10, 1e-4);
    EXPECT_NEAR(local.y, 0, 1e-4);
}

TEST(Geometry, WidthAndHeightAreSetThroughTheScale)
{
    auto quad = std::make_shared<Quad>(50, 20);
    quad->setWidth(100);
    EXPECT_FLOAT_EQ(quad->scaleX(), 2);
    EXPECT_FLOAT_EQ(quad->width(), 100);
    quad->setScaleY(-1); // mirrored stays mirrored
    // A height has no sign: 40 over the quad's 20 gives a factor of 2, the scale keeps its minus,
    // and height() still answers 40.
    quad->setHeight(40);
    EXPECT_FLOAT_EQ(quad->scaleY(), -2);
    EXPECT_FLOAT_EQ(quad->height(), 40);
}

// A quad that can also be moved the way a tile follows its body, without a change mark.
class FollowingQuad : public Quad {
public:
    using Quad::Quad;
    void follow(float x, float y) { setPositionUnmarked(x, y); }
};

// Every change of a position, scale, rotation or pivot, of the object or of a parent, shows in
// where its points land, whatever was asked of it before.
TEST(Geometry, EveryMoveOfAnObjectOrItsParentShowsWhereItsPointsLand)
{
    auto stage = std::make_shared<Stage>(640, 960);
    auto parent = std::make_shared<Sprite>();
    auto quad = std::make_shared<FollowingQuad>(50, 20);
    parent->addChild(quad);
    stage->addChild(parent);
    // Composed afresh from the getters each time, so the expected matrix cannot be out of date,
    // whatever the object keeps between calls.
    const auto local = [](const DisplayObject& o) {
        return Matrix::compose(o.x(), o.y(), o.scaleX(), o.scaleY(), o.rotation(), o.pivotX(), o.pivotY());
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes are not undone: each is checked on top of all those before it.
    const Change changes[] = {
        {"x", [&] { quad->setX(7); }},
        {"y", [&] { quad->setY(-3); }},
        {"position", [&] { quad->setPosition(12, 30); }},
        {"followed", [&] { quad->follow(15, 33); }},
        {"scale x", [&] { quad->setScaleX(2); }},
        {"scale y", [&] { quad->setScaleY(0.5f); }},
        {"scale", [&] { quad->setScale(1.5f); }},
        {"width", [&] { quad->setWidth(60); }},
        {"height", [&] { quad->setHeight(45); }},
        {"rotation", [&] { quad->setRotation(0.4f); }},
        {"pivot x", [&] { quad->setPivotX(25); }},
        {"pivot y", [&] { quad->setPivotY(10); }},
        {"parent position", [&] { parent->setPosition(100, 200); }},
        {"parent scale", [&] { parent->setScale(0.75f); }},
        {"parent rotation", [&] { parent->setRotation(-1.2f); }},
        {"parent pivot", [&] { parent->setPivotX(-8); }},
    };
    // Without the question before each change, a result kept from earlier and wrongly used again
    // could go unnoticed.
    for (const Change& change : changes) {
        (void)quad->localToGlobal({5, 5}); // asked before the change
        change.apply();
        // The quad's matrix applies first, then the parent's. The stage is left out because it is
        // never moved, scaled or turned here.
        const Point expected = local(*quad).then(local(*parent)).transform({5, 5});
        const Point global = quad->localToGlobal({5, 5});
        EXPECT_NEAR(global.x, expected.x, 1e-3) << change.what;
        EXPECT_NEAR(global.y, expected.y, 1e-3) << change.what;
    }
}

TEST(Geometry, EmptyContainerHasAPointAtItsOrigin)
{
    auto sprite = std::make_shared<Sprite>();
    sprite->setPosition(30, 40);
    expectRect(sprite->getBounds(nullptr), {30, 40, 0, 0});
}

TEST(Geometry, ClipRectLimitsBoundsAndHits)
{
    auto sprite = std::make_shared<Sprite>();
    auto quad = std::make_shared<Quad>(100, 100);
    sprite->addChild(quad);
    sprite->setClipRect(Rectangle{10, 10, 30, 30});
    expectRect(sprite->getBounds(sprite.get()), {10, 10, 30, 30});
    // The clip spans 10 to 40 both ways. (20, 20) lies in it; (50, 50) is on the quad but outside
    // the clip, so it hits nothing.
    EXPECT_EQ(sprite->hitTest({20, 20}), quad.get());
    EXPECT_EQ(sprite->hitTest({50, 50}), nullptr);
}

struct HitCase {
    const char* what;
    bool visible;
    bool touchable;
    bool parentTouchable;
    // Whether the top quad is expected to be hit, not whether anything is.
    bool hit;
};

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, RespectsVisibleAndTouchable)
{
    const HitCase& c = GetParam();
    auto stage = std::make_shared<Stage>(640, 960);
    auto parent = std::make_shared<Sprite>();
    auto below = std::make_shared<Quad>(100, 100);
    auto top = std::make_shared<Quad>(100, 100);
    stage->addChild(parent);
    parent->addChild(below);
    parent->addChild(top);
    top->setVisible(c.visible);
    top->setTouchable(c.touchable);
    parent->setTouchable(c.parentTouchable);
    DisplayObject* hit = stage->hitTest({50, 50});
    if (c.hit) {
        EXPECT_EQ(hit, top.get()) << c.what;
    } else {
        EXPECT_NE(hit, top.get()) << c.what;
    }
    // An untouchable parent takes its whole subtree out of the test, so the point falls through to
    // the stage and not to the quad below.
    if (!c.parentTouchable) {
        EXPECT_EQ(hit, stage.get()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HitTest,
                         ::testing::Values(HitCase{"plain", true, true, true, true},
                                           HitCase{"hidden", false, true, true, false},
                                           HitCase{"untouchable", true, false, true, false},
                                           HitCase{"parent untouchable", true, true, false, false}));

TEST(Geometry, HitFollowsMovedCorners)
{
    Quad quad(100, 100);
    quad.setVertexPosition(1, {50, 0}); // top-right corner pulled in: a slanted right edge
    quad.setVertexPosition(3, {100, 100});
    // The slanted edge runs from (50, 0) to (100, 100). At y 10 it stands at x 55, so 90 is
    // outside; at y 90 it stands at 95, so 90 is inside. A test against the bounding box would hit
    // both times.
    EXPECT_EQ(quad.hitTest({90, 10}), nullptr);
    EXPECT_EQ(quad.hitTest({90, 90}), &quad);
}

} // namespace
