/*
 * Checks how two successive frames are compared and whether redrawing just the differing parts
 * gives the right picture. The first two tests build batches of quad vertices by hand and ask for
 * the kind of change, its overall area and its separate parts. The last one runs the real path on
 * a software surface: prepare a frame, ask what changed since the last drawn one, draw those
 * parts, then compare the pixels with a frame drawn whole by a fresh renderer.
 */
#include "DisplayTestSupport.h"

#include "platform/display/FrameChange.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

using namespace display;

namespace {

// The four corners of an upright quad.
std::array<SDL_Vertex, 4> quadAt(float x, float y, float size, Uint8 red = 255)
{
    // Varying red alone gives a recolour without a move.
    const SDL_Color colour{red, 255, 255, 255};
    return {SDL_Vertex{{x, y}, colour, {0, 0}}, SDL_Vertex{{x + size, y}, colour, {1, 0}},
            SDL_Vertex{{x, y + size}, colour, {0, 1}}, SDL_Vertex{{x + size, y + size}, colour, {1, 1}}};
}

std::vector<SDL_Vertex> quads(std::initializer_list<std::array<SDL_Vertex, 4>> list)
{
    std::vector<SDL_Vertex> out;
    for (const auto& q : list)
        out.insert(out.end(), q.begin(), q.end());
    return out;
}

} // namespace

// What differs between two frames: nothing worth drawing, an area, or everything.
TEST(FrameChange, TellsWhetherAndWhereTheNextFrameDiffers)
{
    // A made-up address that serves as the picture's identity; nothing may read through it.
    const auto* sheet = reinterpret_cast<const Texture*>(0x10);
    const std::vector<SDL_Vertex> before = quads({quadAt(0, 0, 10), quadAt(100, 100, 20)});
    struct Case {
        const char* what;
        std::vector<SDL_Vertex> after;
        FrameBatch changed; // applied over the drawn batch's state
        FrameChange::Kind kind;
        Rectangle area;
        std::vector<Rectangle> areas = {}; // the parts of `area` drawn anew
    };
    // The state of the drawn batch in every row. The copies below differ from it in one field, so
    // a Whole result can be put down to that field.
    const FrameBatch same{sheet, 1, BlendMode::Normal, TextureSmoothing::Bilinear, std::nullopt, {}};
    FrameBatch otherPixels = same;
    otherPixels.pixelsVersion = 2;
    FrameBatch clipped = same;
    clipped.clip = Rectangle{0, 0, 50, 50};
    FrameBatch otherBlend = same;
    otherBlend.blendMode = BlendMode::Add;
    // Tolerance is a quarter pixel, so drifts of 0.25 and 0.2 give None. A moved quad covers its
    // old and new place: 100 to 120 and 103 to 123 make a width of 23. Once something must be
    // drawn, smaller drifts join in, hence the part 10.1 wide. In "a recolour near a move" the
    // second part starts at x 12, two pixels from the first, and the two merge into one. A
    // different number of quads gives Whole.
    const std::vector<Case> cases{
        {"the same frame", before, same, FrameChange::Kind::None, {}},
        {"a quarter pixel of drift",
         quads({quadAt(0.25f, 0, 10), quadAt(100, 99.8f, 20)}),
         same,
         FrameChange::Kind::None,
         {}},
        {"one quad moved",
         quads({quadAt(0, 0, 10), quadAt(103, 100, 20)}),
         same,
         FrameChange::Kind::Area,
         {100, 100, 23, 20},
         {{100, 100, 23, 20}}},
        {"a drift beside a move",
         quads({quadAt(0.1f, 0, 10), quadAt(103, 100, 20)}),
         same,
         FrameChange::Kind::Area,
         {0, 0, 123, 120},
         {{0, 0, 10.1f, 10}, {100, 100, 23, 20}}},
        {"a recolour near a move",
         quads({quadAt(0, 0, 10, 128), quadAt(12, 0, 20)}),
         same,
         FrameChange::Kind::Area,
         {0, 0, 120, 120},
         {{0, 0, 120, 120}}},
        {"one quad recoloured",
         quads({quadAt(0, 0, 10, 128), quadAt(100, 100, 20)}),
         same,
         FrameChange::Kind::Area,
         {0, 0, 10, 10},
         {{0, 0, 10, 10}}},
        {"a quad more",
         quads({quadAt(0, 0, 10), quadAt(100, 100, 20), quadAt(5, 5, 5)}),
         same,
         FrameChange::Kind::Whole,
         {}},
        {"new pixels in the picture", before, otherPixels, FrameChange::Kind::Whole, {}},
        {"a clip", before, clipped, FrameChange::Kind::Whole, {}},
        {"another blend mode", before, otherBlend, FrameChange::Kind::Whole, {}},
    };
    for (const Case& c : cases) {
        FrameBatch drawn = same;
        drawn.vertices = before;
        FrameBatch now = c.changed;
        now.vertices = c.after;
        const FrameChange change = FrameChange::between(std::span(&drawn, 1), std::span(&now, 1), 0.25f);
        EXPECT_EQ(change.kind, c.kind) << c.what;
        // Areas are compared for this kind alone; the empty ones in the other rows are
        // placeholders.
        if (c.kind == FrameChange::Kind::Area) {
            EXPECT_EQ(change.area, c.area) << c.what;
            EXPECT_EQ(change.areas, c.areas) << c.what;
        }
    }
    FrameBatch drawn = same;
    drawn.vertices = before;
    // No batches before against one now: a differing batch count also means drawing everything.
    EXPECT_EQ(FrameChange::between({}, std::span(&drawn, 1), 0.25f).kind, FrameChange::Kind::Whole) << "a batch more";
}

// Changes in many places come in a few parts, which together hold every quad that changed.
TEST(FrameChange, ChangesInManyPlacesComeInAFewPartsHoldingThemAll)
{
    std::vector<SDL_Vertex> before;
    std::vector<SDL_Vertex> after;
    // Seven quads, 50 apart in x and spread over three rows, each shift by 2, well past the
    // tolerance. Old and new place together measure 12 by 10.
    for (int i = 0; i < 7; ++i) {
        const auto x = static_cast<float>(i * 50);
        const auto was = quadAt(x, (i % 3) * 60.0f, 10);
        const auto is = quadAt(x + 2, (i % 3) * 60.0f, 10);
        before.insert(before.end(), was.begin(), was.end());
        after.insert(after.end(), is.begin(), is.end());
    }
    FrameBatch drawn{nullptr, 0, BlendMode::Normal, TextureSmoothing::Bilinear, std::nullopt, before};
    FrameBatch now = drawn;
    now.vertices = after;
    const FrameChange change = FrameChange::between(std::span(&drawn, 1), std::span(&now, 1), 0.25f);
    ASSERT_EQ(change.kind, FrameChange::Kind::Area);
    // Seven separate changes must be brought down to exactly this many parts, so some parts cover
    // several quads.
    EXPECT_EQ(change.areas.size(), FrameChange::MAX_AREAS);
    for (int i = 0; i < 7; ++i) {
        const Rectangle moved{static_cast<float>(i * 50), (i % 3) * 60.0f, 12, 10};
        // A part holds the quad completely when their intersection is the quad itself; being split
        // across two parts would not pass.
        EXPECT_TRUE(std::any_of(change.areas.begin(), change.areas.end(),
                                [&moved](const Rectangle& part) { return part.intersection(moved) == moved; }))
            << "quad " << i;
    }
    // The same test the other way round: no part may reach outside the overall area.
    for (const Rectangle& part : change.areas)
        EXPECT_EQ(part.intersection(change.area), part);
}

// A frame drawn anew only where it changed, over the last one kept on the canvas, has the same
// pixels as the frame drawn whole.
TEST(FrameChange, AFrameDrawnOnlyWhereItChangedLooksLikeTheWholeFrame)
{
    const int size = 64;
    // A backdrop, a tile that moves and a translucent quad over both.
    auto stage = std::make_shared<Stage>(size, size);
    // Opaque and as large as the stage, so it covers every pixel of a redrawn part before the rest
    // is blended over it.
    stage->addChild(std::make_shared<Image>(displaytest::solidTexture(size, size, 0xFF203040)));
    auto tile = std::make_shared<Image>(displaytest::solidTexture(12, 12, 0xFFE0A000));
    tile->setPosition(4, 20);
    stage->addChild(tile);
    auto other = std::make_shared<Image>(displaytest::solidTexture(6, 6, 0xFF10C0F0));
    other->setPosition(50, 52);
    stage->addChild(other);
    auto veil = std::make_shared<Quad>(30, 30, 0xFFFFFF);
    // Half transparent on purpose: blending it again over pixels that already contain it would
    // give another colour than the whole frame has.
    veil->setAlpha(0.5f);
    veil->setPosition(30, 10);
    stage->addChild(veil);

    displaytest::SoftwareSurface kept;
    ASSERT_NE(kept.renderer, nullptr);
    Renderer renderer(kept.renderer);
    // Switched on before the first render, so that this full frame is kept as the base for the
    // partial ones.
    renderer.setKeepsCanvas(true);
    renderer.render(*stage);
    // The tile starts at 4. The step to 4.2 is skipped without drawing, so 9 is still compared
    // with the frame drawn at 4. At 36.5 the tile lies under the veil and between whole pixels.
    for (const float moveTo : {4.2f, 9.0f, 36.5f, 10.0f}) {
        tile->setX(moveTo);
        // The last time another tile moves too, far from the first: two parts are drawn.
        const bool twoPlaces = moveTo == 10.0f;
        if (twoPlaces)
            other->setY(55);
        // prepare has to come first: it sets up the frame that changeSinceDrawn compares and
        // drawPrepared then draws.
        renderer.prepare(*stage);
        const FrameChange change = renderer.changeSinceDrawn(0.25f);
        if (moveTo == 4.2f) {
            EXPECT_EQ(change.kind, FrameChange::Kind::None) << "a fifth of a pixel is not drawn";
            continue;
        }
        ASSERT_EQ(change.kind, FrameChange::Kind::Area) << moveTo;
        if (!twoPlaces) {
            // The tile moves sideways only, so old and new place together are still 12 high.
            EXPECT_EQ(change.area.height, 12) << moveTo << ": only where the tile was and is";
        }
        EXPECT_EQ(change.areas.size(), twoPlaces ? 2u : 1u) << moveTo;
        // Magenta is not a colour of this scene, so a pixel that was not restored from the kept
        // canvas shows up in the comparison.
        SDL_SetRenderDrawColor(kept.renderer, 255, 0, 255, 255);
        SDL_RenderClear(kept.renderer); // the screen itself keeps nothing from frame to frame
        renderer.drawPrepared(change.areas);

        // The reference: the same stage drawn whole on its own surface by a renderer with no
        // earlier frame.
        displaytest::SoftwareSurface whole;
        Renderer fresh(whole.renderer);
        fresh.render(*stage);
        // Compared byte for byte with no tolerance, so a rounding difference at the edge of a part
        // fails too.
        EXPECT_TRUE(kept.bytes() == whole.bytes()) << "tile moved to " << moveTo;
    }
}
