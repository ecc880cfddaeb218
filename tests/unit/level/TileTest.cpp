// Letter tiles: pictures, letter and tints; the soft body with its corners, springs and emitter;
// the corner-following picture; tint tweens and the error blink; scales on special devices;
// halos of the slots.
#include "LevelFixture.h"

#include <box2d/b2_distance_joint.h>

#include <cmath>
#include <numbers>

using namespace leveltest;

namespace {

// Gives each test a freshly entered level with one tile that floats on a soft body and one that
// belongs to the board from the start. The scene is live after SetUp, so physics can move the free
// tile whenever time advances. Tests that need it to hold still call
// sceneTransitionStarting(false) first, which stops the game's own updates until a test drives
// them itself.
class TileTest : public LevelFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before enterLevel, which builds the scene on it. The
        // tiles can be looked up only once that scene exists.
        LevelFixture::SetUp();
        scene = enterLevel("1", 0); // one free tile: "i", id 5, at scale 1.2
        free = scene->letter("5");
        given = scene->letter("1");
    }
    std::shared_ptr<GameScene> scene;
    LetterPtr free;
    LetterPtr given;
};

} // namespace

TEST_F(TileTest, AFreeTileShowsItsLetterOnABlueTile)
{
    // The tile's origin is its centre: the 120-pixel picture starts at -60 and the text has its
    // pivot at 60. The text box is only 106 high, so in the tile's own units it runs from -60 to
    // 46, and a bottom-aligned letter stays 14 clear of the picture's lower edge at letter scale
    // 1.
    EXPECT_EQ(free->letterImage()->texture(), LevelAssets::gameTexture("tile_base"));
    EXPECT_EQ(free->letterImageOverlay()->texture(), LevelAssets::gameTexture("tile_overlay"));
    EXPECT_EQ(free->currentColor(), Letter::TileColorFree);
    EXPECT_EQ(free->letterImageOverlay()->color(), 0xFFFFFFu);
    // The child order is the drawing order: base, then overlay, then letter. A child added between
    // them would shift the indexes checked below.
    ASSERT_EQ(free->numChildren(), 3);
    EXPECT_EQ(free->getChildAt(0), free->letterImage());
    EXPECT_EQ(free->getChildAt(1), free->letterImageOverlay());
    const display::TextFieldPtr& text = free->letterText();
    EXPECT_EQ(free->getChildAt(2), text);
    EXPECT_EQ(text->text(), "i");
    EXPECT_EQ(text->fontName(), "Quicksand");
    EXPECT_FLOAT_EQ(text->fontSize(), 122);
    EXPECT_EQ(text->color(), 0xFFFFFFu);
    EXPECT_EQ(text->vAlign(), display::VAlign::Bottom);
    EXPECT_EQ(text->hAlign(), display::HAlign::Center);
    EXPECT_FLOAT_EQ(text->boxWidth(), 120);
    EXPECT_FLOAT_EQ(text->boxHeight(), 106);
    EXPECT_FLOAT_EQ(text->pivotX(), 60);
    EXPECT_FLOAT_EQ(text->pivotY(), 60);
    EXPECT_FALSE(text->touchable());
    EXPECT_FALSE(text->layout().empty()); // the font has the glyph
    EXPECT_FLOAT_EQ(free->letterImage()->x(), -60);
    EXPECT_FLOAT_EQ(free->letterImage()->y(), -60);
}

TEST_F(TileTest, AGivenTileIsGoldLockedAndUntouchable)
{
    EXPECT_EQ(given->letterImage()->texture(), LevelAssets::gameTexture("locked_tile_base"));
    EXPECT_EQ(given->letterImageOverlay()->texture(), LevelAssets::gameTexture("locked_tile_overlay"));
    EXPECT_EQ(given->currentColor(), Letter::TileColorLocked);
    EXPECT_TRUE(given->isLocked());
    EXPECT_FALSE(given->hasEventListener(display::TouchEvent::TOUCH));
    // A given tile carries the 1.2 itself and leaves its letter at 1. A floating tile does the
    // reverse, with tile scale 1 and letter scale 1.2, so the letter appears equally large on
    // both.
    EXPECT_FLOAT_EQ(given->scaleX(), 1.2f);
    EXPECT_FLOAT_EQ(given->letterText()->scaleX(), 1.0f);
    EXPECT_FALSE(given->body());
    EXPECT_EQ(given->letterText()->text(), "w");
}

TEST_F(TileTest, TheSoftBodyHasFourCornersOnSpringsAndAnEmitter)
{
    ASSERT_TRUE(free->body());
    const float side = 120 * 1.2f; // W' = w at tile scale 1, times s
    const b2Body* main = free->body();
    EXPECT_EQ(main->GetType(), b2_dynamicBody);
    EXPECT_TRUE(main->IsFixedRotation());
    EXPECT_FLOAT_EQ(main->GetLinearDamping(), 0.98f);
    const b2Fixture* mainFixture = main->GetFixtureList();
    // The main circle is sized from the unscaled 120 pixels, at 30 pixels to the metre: 0.32 × 120
    // / 30 = 1.28 m. The corner circles below use the scaled side of 144 instead.
    EXPECT_NEAR(mainFixture->GetShape()->m_radius, 0.32 * 120 / 30, 1e-6);
    EXPECT_FLOAT_EQ(mainFixture->GetDensity(), 2);
    EXPECT_FLOAT_EQ(mainFixture->GetFriction(), 0.94f);
    EXPECT_FLOAT_EQ(mainFixture->GetRestitution(), 0.4f);
    EXPECT_EQ(mainFixture->GetFilterData().categoryBits, GameScene::LETTER_BODY);
    EXPECT_EQ(mainFixture->GetFilterData().maskBits, GameScene::LETTER_BODY_MASK);
    EXPECT_EQ(fixtureRecord(const_cast<b2Fixture*>(mainFixture))->id, "bod");
    EXPECT_EQ(fixtureRecord(const_cast<b2Fixture*>(mainFixture))->tileID, "5");

    ASSERT_EQ(free->bodyVector().size(), 4u);
    ASSERT_EQ(free->distanceJoints().size(), 4u);
    // corner 0 bottom-right, 1 bottom-left, 2 top-left, 3 top-right, each from truncated pixels
    const float d = 0.49497f * side;
    const int signX[] = {1, -1, -1, 1};
    const int signY[] = {1, 1, -1, -1};
    double mass = main->GetMass();
    for (int k = 0; k < 4; ++k) {
        b2Body* corner = free->bodyVector()[static_cast<std::size_t>(k)];
        // With a side of 144, d is about 71.3 pixels along the diagonal, or about 50.4 along each
        // axis. Adding the corner radius of 0.15 × 144 = 21.6 gives 72, half the side, so the four
        // circles just reach the edges of the square the tile is meant to fill.
        const double offset = d * std::numbers::sqrt2 / 2;
        EXPECT_NEAR(corner->GetPosition().x * 30, std::trunc(free->x() + signX[k] * offset), 2.0) << k;
        EXPECT_NEAR(corner->GetPosition().y * 30, std::trunc(free->y() + signY[k] * offset), 2.0) << k;
        b2Fixture* fixture = corner->GetFixtureList();
        EXPECT_NEAR(fixture->GetShape()->m_radius * 30, 0.15 * side, 1e-3);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
        EXPECT_FLOAT_EQ(corner->GetLinearDamping(), 0.4f);
        EXPECT_EQ(fixture->GetFilterData().categoryBits, GameScene::LETTER_CORNER);
        EXPECT_EQ(fixture->GetFilterData().maskBits, GameScene::LETTER_CORNER_MASK);
        // A corner's record holds its index as text, while the main body's holds "bod". These ids
        // tell the parts of one tile apart in a contact.
        EXPECT_EQ(fixtureRecord(fixture)->id, std::to_string(k));
        auto* spring = static_cast<b2DistanceJoint*>(free->distanceJoints()[static_cast<std::size_t>(k)]);
        EXPECT_EQ(spring->GetBodyA(), main);
        EXPECT_EQ(spring->GetBodyB(), corner);
        EXPECT_GT(spring->GetStiffness(), 0);
        // The spring does not switch off contacts between the two bodies it joins, so whether a
        // corner can touch the main circle is left to the filter bits checked above.
        EXPECT_TRUE(spring->GetCollideConnected());
        mass += corner->GetMass();
    }
    // totalMass is not the plain sum of the five bodies but that sum divided by the tile's scale
    // of 1.2.
    EXPECT_NEAR(free->totalMass(), mass / 1.2, 1e-6);

    const GravityEmitterPtr& emitter = free->gravitationObject();
    ASSERT_TRUE(emitter);
    EXPECT_EQ(scene->gravitationForces().back(), emitter);
    EXPECT_EQ(emitter->id(), "5");
    // A negative force repels. The field's reach, checked below, comes to √2 × 1.08 × 144 / 30,
    // about 7.33 m, measured from the tile's body.
    EXPECT_DOUBLE_EQ(emitter->force(), -40);
    EXPECT_DOUBLE_EQ(emitter->maxForce(), -380);
    EXPECT_DOUBLE_EQ(emitter->minD(), 0);
    EXPECT_NEAR(emitter->maxD(), std::numbers::sqrt2 * 1.08 * side / 30, 1e-6);
    EXPECT_TRUE(emitter->locked());
    EXPECT_EQ(emitter->equation(), "easeOutBack2");
}

TEST_F(TileTest, RebuildingBodiesAddsTheirMassAgain)
{
    // totalMass is a running sum that createBody adds to. SetUp's build and the two here make
    // three times the first value, although the tile holds only one set of corners afterwards.
    const double once = free->totalMass();
    free->createBody();
    free->createBody();
    EXPECT_NEAR(free->totalMass(), 3 * once, 1e-6);
    EXPECT_EQ(free->bodyVector().size(), 4u);
    advance(0.1); // the replaced bodies go after the next step
    // Counting the world's own list shows whether the replaced bodies have really gone. If both
    // old sets were still there, the count would be 20 instead of 10.
    int bodies = 0;
    for (const b2Body* b = scene->physicsWorld()->GetBodyList(); b; b = b->GetNext())
        ++bodies;
    EXPECT_EQ(bodies, 4 + 1 + 5); // walls, ground, one soft body
}

TEST_F(TileTest, TheSquashedPictureIsARestSquareOfTheSoftBodysSide)
{
    // a fresh body, before any step, has its corners at rest (within a pixel of truncation)
    scene->sceneTransitionStarting(false);
    free->setPosition(300, 400);
    free->createBody();
    const CustomImagePtr& image = free->letterImage();
    image->updateVertices();
    const float side = 120 * 1.2f;
    // In the picture's own coordinates the centre is 60 and half the side is 72, so the corners
    // lie at -12 and 132. The picture is stretched 12 pixels past each edge because the tile's
    // scale is 1 while its body has the size for 1.2.
    const float lo = 60 - side / 2;
    const float hi = 60 + side / 2;
    // Picture corners run top-left, top-right, bottom-left, bottom-right. That is not the order of
    // the corner bodies, which start at the bottom right and go round.
    const display::Point expected[] = {{lo, lo}, {hi, lo}, {lo, hi}, {hi, hi}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(image->vertexPosition(i).x, expected[i].x, 1.0) << i;
        EXPECT_NEAR(image->vertexPosition(i).y, expected[i].y, 1.0) << i;
    }
    // the overlay copies the base's corners when it is drawn
    free->letterImageOverlay()->updateVertices();
    EXPECT_EQ(free->letterImageOverlay()->vertexPosition(3), image->vertexPosition(3));

    // a corner body moved by v moves the diagonally opposite picture corner by -v
    const display::Point before = image->vertexPosition(0);
    b2Body* bottomRight = free->bodyVector()[0];
    // SetTransform moves the body without a world step, so the springs cannot react and the whole
    // shift shows in the picture: 0.3 m is 9 pixels and 0.1 m is 3.
    bottomRight->SetTransform(bottomRight->GetPosition() + b2Vec2(0.3f, 0.1f), 0);
    image->updateVertices();
    EXPECT_NEAR(image->vertexPosition(0).x, before.x - 9, 1e-2);
    EXPECT_NEAR(image->vertexPosition(0).y, before.y - 3, 1e-2);

    // without bodies the picture shows its own corners again
    free->destroyBody();
    // The corners are read with no updateVertices call after destroyBody, so they must be back at
    // the plain 120-pixel square by then.
    EXPECT_EQ(image->vertexPosition(0), (display::Point{0, 0}));
    EXPECT_EQ(image->vertexPosition(3), (display::Point{120, 120}));
}

// However the soft body changes between two drawings (a step moves a corner body, the tile is
// moved, new bodies are built elsewhere, something else sets the corners), the picture's corners
// are those a picture linked to the same bodies afresh works out.
TEST_F(TileTest, TheSquashedPictureFollowsEveryChangeOfItsBodies)
{
    scene->sceneTransitionStarting(false);
    free->setPosition(300, 400);
    free->createBody();
    const CustomImagePtr& image = free->letterImage();
    // The reference picture is built anew for each comparison and has no earlier state. Anything
    // the tile's picture wrongly kept from a previous drawing therefore shows up as a difference.
    const auto expectFreshCorners = [&](const char* what) {
        auto fresh = std::make_shared<CustomImage>(image->texture());
        const float displayed = 120 * free->scaleX();
        // These arguments must match what the tile gives its own picture. At tile scale 1,
        // displayed is 120 and the radius is 0.15 × 120 × 1.2 = 21.6 pixels, the same as the
        // corner circles.
        fresh->setReferenceBodies("fresh", free->body(), free->bodyVector(), 30, 1, 0.15f * displayed * 1.2f,
                                  displayed);
        fresh->updateVertices();
        image->updateVertices();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(image->vertexPosition(i).x, fresh->vertexPosition(i).x, 0.02) << what << ", corner " << i;
            EXPECT_NEAR(image->vertexPosition(i).y, fresh->vertexPosition(i).y, 0.02) << what << ", corner " << i;
        }
    };
    expectFreshCorners("at rest");
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes are applied in turn to the same tile with nothing reset between them, so each
    // starts from the state the one before left behind.
    const Change changes[] = {
        {"a corner body stepped",
         [&] { free->bodyVector()[2]->SetTransform(free->bodyVector()[2]->GetPosition() + b2Vec2(0.2f, -0.1f), 0); }},
        {"the tile moved", [&] { free->setPosition(280, 420); }},
        {"new bodies elsewhere",
         [&] {
             free->destroyBody();
             scene->gameUpdate(0);
             free->setPosition(200, 300);
             free->createBody();
         }},
        {"the corners set from outside",
         [&] {
             // No body moves here, yet the next updateVertices must still replace this corner. An
             // update skipped merely because the bodies are unchanged would leave it at (3, 4).
             image->setVertexPosition(1, {3, 4});
         }},
    };
    for (const Change& change : changes) {
        change.apply();
        expectFreshCorners(change.what);
    }
}

TEST_F(TileTest, PlacingTintsOverSevenTenthsWithOneSoundThenSettlesInTheBoard)
{
    free->placeTile();
    EXPECT_TRUE(free->isPlaced());
    EXPECT_FALSE(free->body());
    EXPECT_FLOAT_EQ(free->scaleX(), 1.2f);
    // The tint lasts 0.7 s. After 0.1 s it is at about 14 %, just short of the sound's mark, and
    // after 0.2 s at about 29 %.
    advance(0.1);
    EXPECT_EQ(effectVolume("tile_placement"), -1); // not yet 15 %
    advance(0.1);
    EXPECT_DOUBLE_EQ(effectVolume("tile_placement"), 0.65);
    // Clearing the recorded effects lets the next check detect a second sound. By then 0.65 s have
    // passed, so the tint is still running and the tile has not yet changed layers.
    stopEffects();
    advance(0.45);
    EXPECT_EQ(effectVolume("tile_placement"), -1); // once per tween
    EXPECT_NE(free->currentColor(), Letter::TileColorPlaced);
    EXPECT_EQ(free->parent(), scene->physicsLayer().get());
    advance(0.1);
    EXPECT_EQ(free->currentColor(), Letter::TileColorPlaced);
    EXPECT_EQ(free->parent(), scene->boardLayer().get());
    EXPECT_FALSE(free->colorTween());
}

TEST_F(TileTest, TheTintMovesChannelByChannelAndTruncates)
{
    // Starting from black leaves only the target's channels in the blend, so half way each one is
    // simply half of its final value. Setting the progress directly keeps the clock out of it.
    free->setCurrentColor(0x000000);
    free->placeTile();
    free->setColorProgress(0.5);
    EXPECT_EQ(free->currentColor(), 0x7F0371u); // 255 / 2, 6 / 2, 226 / 2, each cut
}

TEST_F(TileTest, PlacingWithoutAnimationTintsAtOnceInSilence)
{
    free->placeTile(false);
    EXPECT_EQ(free->currentColor(), Letter::TileColorPlaced);
    EXPECT_FALSE(free->colorTween());
    advance(1);
    EXPECT_EQ(effectVolume("tile_placement"), -1);
    // Unlike an animated placement, this one leaves the tile in the physics layer even after a
    // second has passed.
    EXPECT_EQ(free->parent(), scene->physicsLayer().get());
}

TEST_F(TileTest, TheErrorBlinkPeaksRedOnItsOddPassesAndEndsOnTheStateTint)
{
    // Placing without animation makes the placed tint the one to return to, and leaves no
    // placement tween writing the colour during the blink.
    free->placeTile(false);
    animation::TweenPtr blink = free->createErrorFlash();
    EXPECT_FALSE(clock().contains(blink.get()));
    // createErrorFlash only builds the tween, and the caller has to put it on the clock. It makes
    // four passes of 0.25 s, so each advance below lands exactly on the end of a pass.
    clock().add(blink);
    const std::uint32_t expected[] = {Letter::TileColorError, Letter::TileColorPlaced, Letter::TileColorError};
    for (std::uint32_t color : expected) {
        clock().advanceTime(0.25);
        EXPECT_EQ(free->currentColor(), color);
    }
    clock().advanceTime(0.25);
    EXPECT_EQ(free->currentColor(), Letter::TileColorPlaced);
    EXPECT_TRUE(blink->isComplete());
}

TEST_F(TileTest, ScalesOfAFreeTileThroughItsLife)
{
    EXPECT_FLOAT_EQ(free->scaleX(), 1);
    EXPECT_FLOAT_EQ(free->letterText()->scaleX(), 1.2f);
    // Any tile scale other than 1 puts the letter back to 1, since the enlargement then lies in
    // the tile itself.
    free->setCurrentScale(Letter::PICKED_UP_SCALE);
    EXPECT_FLOAT_EQ(free->scaleX(), 1.28f);
    EXPECT_FLOAT_EQ(free->letterText()->scaleX(), 1);
    free->setCurrentScale(1.2f, 1.2f); // a letter scale only counts at tile scale 1
    EXPECT_FLOAT_EQ(free->letterText()->scaleX(), 1);

    DeviceCapabilities::setDeviceFlags(false, true); // a NOOK Color keeps every tile at s
    free->setCurrentScale(Letter::PICKED_UP_SCALE);
    EXPECT_FLOAT_EQ(free->scaleX(), 1.2f);
}

TEST_F(TileTest, AHaloPulsesBetweenFullAndFourFifthsAndGoesQuietly)
{
    TileSlotPtr slot = scene->tile("1_1");
    display::ImagePtr halo = slot->createHalo(1.2f);
    EXPECT_EQ(halo->texture(), LevelAssets::gameTexture("HintHighlight"));
    EXPECT_NEAR(halo->x(), centreOf(*slot).x, 1e-3);
    EXPECT_NEAR(halo->y(), centreOf(*slot).y, 1e-3);
    EXPECT_FLOAT_EQ(halo->scaleX(), 1.2f);
    EXPECT_FALSE(halo->touchable());
    // The length of one pass differs between halos, from 1 s up to but not including 2 s, so the
    // test reads it from the tween. The halo's tween is already on the clock, unlike the error
    // blink's.
    const double half = slot->haloTween()->totalTime();
    EXPECT_GE(half, 1);
    EXPECT_LT(half, 2);
    clock().advanceTime(half);
    EXPECT_NEAR(halo->alpha(), 0.8, 1e-5);
    // Alpha and scale shrink by different shares: alpha falls to 0.8, while the scale falls to
    // nine tenths of its start, 1.2 × 0.9 = 1.08.
    EXPECT_NEAR(halo->scaleX(), 0.9 * 1.2, 1e-5);
    clock().advanceTime(half);
    EXPECT_NEAR(halo->alpha(), 1, 1e-5);
    EXPECT_NEAR(halo->scaleY(), 1.2, 1e-5);

    // The halo needs a parent first, or the check that destroyHalo takes it off the stage would
    // prove nothing.
    scene->physicsLayer()->addChild(halo);
    slot->destroyHalo();
    EXPECT_FALSE(halo->parent());
    EXPECT_FALSE(slot->haloImage());
    EXPECT_FALSE(slot->haloTween());
    // A second call with no halo left must do nothing.
    slot->destroyHalo();
}
