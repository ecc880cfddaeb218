#include "DisplayTestSupport.h"

#include "platform/display/GlowFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"

#include <gtest/gtest.h>

#include <vector>

using namespace display;

namespace {

// A slight turn: a quad that is not upright needs a clip to be cut.
constexpr float TURN = 0.02f;

// A picture of one colour but for its last pixel: drawn as a picture (a picture whose pixels are
// all alike is drawn as a plain colour).
TexturePtr markedTexture(int width, int height, std::uint32_t argb = 0xFFFFFFFF)
{
    PixelImage pixels = displaytest::solidPixels(width, height, argb);
    pixels.setPixel(width - 1, height - 1, 0xFF000000);
    return Texture::fromPixels(pixels);
}

// One atlas holding a tile, a star and the test font's page.
struct AtlasScene {
    TexturePtr sheet = markedTexture(512, 512);
    std::shared_ptr<TextureAtlas> atlas = std::make_shared<TextureAtlas>(sheet);
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(640, 960);
    Renderer renderer; // null: counts only

    AtlasScene()
    {
        atlas->addRegion("tile", {0, 0, 64, 64});
        atlas->addRegion("star", {64, 0, 32, 32});
        atlas->addRegion("font", {0, 128, 320, 80});
        TextField::registerBitmapFont(
            std::make_shared<BitmapFont>(atlas->getTexture("font"), displaytest::monoFontXml("AtlasMono")));
    }
    std::shared_ptr<Image> image(const std::string& name, float x = 0, float y = 0)
    {
        auto img = std::make_shared<Image>(atlas->getTexture(name));
        img->setPosition(x, y);
        return img;
    }
};

TEST(Renderer, ImagesAndTextOfOneAtlasAreOneDrawCall)
{
    AtlasScene s;
    for (int i = 0; i < 50; ++i)
        s.stage->addChild(s.image(i % 2 ? "tile" : "star", static_cast<float>(i), 0));
    auto text = std::make_shared<TextField>(200, 40, "Hello", "AtlasMono", 20);
    s.stage->addChild(text);
    s.renderer.render(*s.stage);
    ASSERT_EQ(s.renderer.drawCalls(), 1);
    EXPECT_EQ(s.renderer.batches()[0].texture, s.sheet.get());
    EXPECT_EQ(s.renderer.quadCount(), 55);
}

TEST(Renderer, ChangesOfTextureBlendModeOrClipStartNewCalls)
{
    AtlasScene s;
    auto other = markedTexture(8, 8);
    s.stage->addChild(s.image("tile"));
    s.stage->addChild(std::make_shared<Image>(other));
    s.stage->addChild(s.image("tile"));
    auto opaque = s.image("star");
    opaque->setBlendMode(BlendMode::None);
    s.stage->addChild(opaque);
    auto clipped = std::make_shared<Sprite>();
    clipped->setClipRect(Rectangle{0, 0, 10, 10});
    clipped->addChild(s.image("tile"));
    s.stage->addChild(clipped);
    s.stage->addChild(std::make_shared<Quad>(5, 5)); // untextured
    s.renderer.render(*s.stage);
    EXPECT_EQ(s.renderer.drawCalls(), 6);
    EXPECT_EQ(s.renderer.batches()[3].blendMode, BlendMode::None);
}

// A quad joins the call before it as it comes only when it shares its picture, blend mode and
// smoothing and nothing clips it; drawn directly or replayed from a flattened layer, the same.
TEST(Renderer, AQuadContinuesTheCallBeforeItOnlyWhenNothingSetsItApart)
{
    enum class Second { Same, Added, Unsmoothed, OtherPicture, CrossingAClip, InsideAClip };
    struct Case {
        const char* what;
        Second second;
        int drawCalls;
    };
    const Case cases[] = {
        {"the same page as it is", Second::Same, 1},   {"blended additively", Second::Added, 2},
        {"unsmoothed", Second::Unsmoothed, 2},         {"another picture", Second::OtherPicture, 2},
        {"crossing a clip", Second::CrossingAClip, 2}, {"wholly inside a clip", Second::InsideAClip, 1},
    };
    for (const bool flattened : {false, true})
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (flattened ? ", replayed" : "");
            AtlasScene s;
            auto other = markedTexture(64, 64);
            s.stage->addChild(s.image("tile", 0, 300));
            auto layer = std::make_shared<Sprite>();
            auto second = c.second == Second::OtherPicture ? std::make_shared<Image>(other) : s.image("tile");
            second->setPosition(100, 0);
            if (c.second == Second::Added)
                second->setBlendMode(BlendMode::Add);
            if (c.second == Second::Unsmoothed)
                second->setSmoothing(TextureSmoothing::None);
            if (c.second == Second::CrossingAClip) {
                layer->setClipRect(Rectangle{0, 0, 130, 130});
                second->setRotation(TURN); // turned, so it is not cut to the clip instead
            }
            if (c.second == Second::InsideAClip)
                layer->setClipRect(Rectangle{0, 0, 200, 200});
            layer->addChild(second);
            s.stage->addChild(layer);
            if (flattened)
                layer->flatten();
            for (int frame = 0; frame < 2; ++frame) {
                s.renderer.render(*s.stage);
                ASSERT_EQ(s.renderer.drawCalls(), c.drawCalls) << what;
                EXPECT_EQ(s.renderer.quadCount(), 2) << what;
                const auto& drawn = s.renderer.batchVertices(c.drawCalls - 1);
                ASSERT_GE(drawn.size(), 4u) << what;
                EXPECT_FLOAT_EQ(drawn[drawn.size() - 4].position.y, 0.0f) << what; // the second quad, last
                EXPECT_EQ(s.renderer.batches().back().clip.has_value(), c.second == Second::CrossingAClip) << what;
            }
        }
}

// A scrolling window clips only what crosses its edge: what lies wholly inside joins the draw
// calls around it, what lies wholly outside is not drawn, and the call that holds a crossing
// quad that is not upright keeps the clip so the crossing part is cut.
TEST(Renderer, AClipCostsACallOnlyWhereSomethingCrossesIt)
{
    struct Case {
        const char* what;
        std::vector<float> xs; // tiles (64 wide) in a window from 0 to 100, between two outside it
        int drawCalls;
        int quads;
        bool clipped;
    };
    const Case cases[] = {
        {"inside", {10}, 1, 3, false},
        {"outside", {200, -80}, 1, 2, false},
        {"crossing the right edge", {60}, 3, 3, true},
        {"inside, then crossing", {0, 60}, 3, 4, true},
    };
    for (const Case& c : cases) {
        AtlasScene s;
        s.stage->addChild(s.image("tile", 0, 300));
        auto window = std::make_shared<Sprite>();
        window->setClipRect(Rectangle{0, 0, 100, 100});
        for (float x : c.xs) {
            auto tile = s.image("tile", x, 0);
            if (x + 64 > 100)
                tile->setRotation(TURN); // an upright quad would be cut to the window instead
            window->addChild(tile);
        }
        s.stage->addChild(window);
        s.stage->addChild(s.image("tile", 50, 50)); // over the window: drawn after it
        s.renderer.render(*s.stage);
        EXPECT_EQ(s.renderer.drawCalls(), c.drawCalls) << c.what;
        EXPECT_EQ(s.renderer.quadCount(), c.quads) << c.what;
        bool clipped = false;
        for (const auto& batch : s.renderer.batches())
            clipped = clipped || (batch.clip && *batch.clip == Rectangle{0, 0, 100, 100});
        EXPECT_EQ(clipped, c.clipped) << c.what;
    }
}

// The quads inside a window and one crossing its edge share a call once the call takes the clip.
TEST(Renderer, ACallOfQuadsInsideAClipTakesItOnForAQuadThatCrossesIt)
{
    AtlasScene s;
    auto window = std::make_shared<Sprite>();
    window->setClipRect(Rectangle{0, 0, 100, 100});
    window->addChild(s.image("tile", 0, 0));
    window->addChild(s.image("star", 10, 10));
    auto crossing = s.image("tile", 80, 0); // crosses the right edge, turned so it is not cut
    crossing->setRotation(TURN);
    window->addChild(crossing);
    s.stage->addChild(window);
    s.renderer.render(*s.stage);
    ASSERT_EQ(s.renderer.drawCalls(), 1);
    ASSERT_TRUE(s.renderer.batches()[0].clip.has_value());
    EXPECT_EQ(*s.renderer.batches()[0].clip, (Rectangle{0, 0, 100, 100}));
    EXPECT_EQ(s.renderer.quadCount(), 3);
}

TEST(Renderer, ChildrenTakeTheirParentsBlendModeUnlessTheyHaveOne)
{
    AtlasScene s;
    auto layer = std::make_shared<Sprite>();
    layer->setBlendMode(BlendMode::Add);
    layer->addChild(s.image("tile"));
    auto own = s.image("tile");
    own->setBlendMode(BlendMode::Normal);
    layer->addChild(own);
    s.stage->addChild(layer);
    s.renderer.render(*s.stage);
    ASSERT_EQ(s.renderer.drawCalls(), 2);
    EXPECT_EQ(s.renderer.batches()[0].blendMode, BlendMode::Add);
    EXPECT_EQ(s.renderer.batches()[1].blendMode, BlendMode::Normal);
}

TEST(Renderer, NestedClipsIntersectInScreenSpace)
{
    AtlasScene s;
    auto outer = std::make_shared<Sprite>();
    outer->setPosition(100, 100);
    outer->setClipRect(Rectangle{0, 0, 200, 200});
    auto inner = std::make_shared<Sprite>();
    inner->setPosition(150, 150);
    inner->setClipRect(Rectangle{0, 0, 100, 100});
    auto tile = s.image("tile");
    tile->setRotation(TURN);
    inner->addChild(tile);
    outer->addChild(inner);
    s.stage->addChild(outer);
    s.renderer.render(*s.stage, Matrix{2, 0, 0, 2, 0, 0}); // two pixels a unit
    ASSERT_EQ(s.renderer.drawCalls(), 1);
    const auto& clip = s.renderer.batches()[0].clip;
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(*clip, (Rectangle{500, 500, 100, 100}));
}

TEST(Renderer, HiddenAndTransparentObjectsAreNotDrawn)
{
    AtlasScene s;
    auto hidden = s.image("tile");
    hidden->setVisible(false);
    auto clear = s.image("tile");
    clear->setAlpha(0);
    s.stage->addChild(hidden);
    s.stage->addChild(clear);
    s.renderer.render(*s.stage);
    EXPECT_EQ(s.renderer.quadCount(), 0);
}

TEST(Renderer, FlattenedContainerReplaysItsCacheUntilFlattenedAgain)
{
    AtlasScene s;
    auto layer = std::make_shared<Sprite>();
    for (int i = 0; i < 3; ++i)
        layer->addChild(s.image("tile", static_cast<float>(i * 64)));
    s.stage->addChild(layer);
    layer->flatten();
    s.renderer.render(*s.stage);
    EXPECT_EQ(s.renderer.quadCount(), 3);
    layer->addChild(s.image("star"));
    layer->setX(30); // moving the whole layer still shows: the cache is in its own space
    s.renderer.render(*s.stage);
    EXPECT_EQ(s.renderer.quadCount(), 3);
    EXPECT_EQ(s.renderer.drawCalls(), 1);
    layer->unflatten();
    layer->flatten();
    s.renderer.render(*s.stage);
    EXPECT_EQ(s.renderer.quadCount(), 4);
    layer->unflatten();
    s.renderer.render(*s.stage);
    EXPECT_EQ(s.renderer.quadCount(), 4);
}

TEST(Renderer, FlattenedContainerRecordedHalfOutsideAClipShowsWholeOnceMovedIn)
{
    // A page of a scrolling pager is recorded while it stands half outside the window; scrolled
    // in, it is clipped by the window only, not by where the window was when it was recorded.
    AtlasScene s;
    auto window = std::make_shared<Sprite>();
    window->setClipRect(Rectangle{0, 0, 100, 100});
    auto page = std::make_shared<Sprite>();
    auto tile = s.image("tile");
    tile->setRotation(TURN);
    page->addChild(tile);
    page->setX(80);
    page->flatten();
    window->addChild(page);
    s.stage->addChild(window);
    s.renderer.render(*s.stage);
    ASSERT_EQ(s.renderer.drawCalls(), 1);
    EXPECT_EQ(*s.renderer.batches()[0].clip, (Rectangle{0, 0, 100, 100}));
    page->setX(0);
    s.renderer.render(*s.stage);
    ASSERT_EQ(s.renderer.drawCalls(), 1);
    ASSERT_TRUE(s.renderer.batches()[0].clip.has_value());
    EXPECT_EQ(*s.renderer.batches()[0].clip, (Rectangle{0, 0, 100, 100}));
    // A clip inside the recording still clips, inside the window's.
    auto inner = std::make_shared<Sprite>();
    inner->setClipRect(Rectangle{0, 0, 30, 30});
    auto innerTile = s.image("tile");
    innerTile->setRotation(TURN);
    inner->addChild(innerTile);
    page->addChild(inner);
    page->flatten();
    page->setX(90);
    s.renderer.render(*s.stage);
    ASSERT_EQ(s.renderer.drawCalls(), 2);
    EXPECT_EQ(*s.renderer.batches()[1].clip, (Rectangle{90, 0, 10, 30}));
}

TEST(Renderer, GlowDrawsAHaloBeforeTheObject)
{
    AtlasScene s;
    auto img = s.image("tile");
    img->setFilter(GlowFilter{0xFFE870, 1, 5, 0.5f});
    s.stage->addChild(img);
    s.renderer.render(*s.stage);
    // The halo (a picture of its own, made from the tile's shape), then the tile itself.
    ASSERT_EQ(s.renderer.quadCount(), 2);
    ASSERT_EQ(s.renderer.drawCalls(), 2);
    EXPECT_NE(s.renderer.batches()[0].texture, s.sheet.get());
    EXPECT_EQ(s.renderer.batches()[1].texture, s.sheet.get());
    // The halo is made once and drawn again from then on.
    const Texture* halo = s.renderer.batches()[0].texture;
    s.renderer.render(*s.stage);
    EXPECT_EQ(s.renderer.batches()[0].texture, halo);
    img->setFilter(std::nullopt);
    s.renderer.render(*s.stage);
    EXPECT_EQ(s.renderer.quadCount(), 1);
}

// On a baked page (a decoded picture with a white square) the halo of a glowing picture goes
// on a free part of the page: it is drawn in the page's batch, covers no region of the page, and
// comes back after a lost context, when the page is decoded again.
TEST(Renderer, AGlowOnABakedPageIsDrawnFromThePageAndComesBackAfterALostContext)
{
    PixelImage pixels(64, 64);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            pixels.setPixel(x, y, 0xFFFF0000);
    for (int y = 56; y < 64; ++y)
        for (int x = 56; x < 64; ++x)
            pixels.setPixel(x, y, 0xFFFFFFFF);
    const std::vector<unsigned char> png = displaytest::encodedPng(pixels);
    const TexturePtr page = Texture::fromEncoded(png, "Page");
    auto atlas = std::make_shared<TextureAtlas>(page, R"(<TextureAtlas imagePath="Page.png">
        <SubTexture name="tile" x="0" y="0" width="16" height="16"/>
        <SubTexture name="WhiteSquare" x="56" y="56" width="8" height="8"/>
    </TextureAtlas>)");
    page->setWhiteTexel({60.0f / 64, 60.0f / 64});

    displaytest::SoftwareSurface target;
    ASSERT_NE(target.renderer, nullptr);
    auto stage = std::make_shared<Stage>(64, 64);
    auto tile = std::make_shared<Image>(atlas->getTexture("tile"));
    tile->setPosition(24, 24);
    tile->setFilter(GlowFilter{0xFFFFFF, 1, 4, 1});
    stage->addChild(tile);
    auto drawn = [&] {
        SDL_SetRenderDrawColor(target.renderer, 0, 0, 0, 255);
        SDL_RenderClear(target.renderer);
        return target.bytes();
    };
    Renderer renderer(target.renderer);
    drawn();
    renderer.render(*stage);
    ASSERT_EQ(renderer.quadCount(), 2);
    EXPECT_EQ(renderer.drawCalls(), 1);
    EXPECT_EQ(renderer.batches()[0].texture, page.get());
    const std::vector<std::uint8_t> first = target.bytes();
    EXPECT_NE(target.pixel(21, 32), 0u) << "the halo shows beside the tile";
    EXPECT_EQ(target.pixel(32, 32), 0xFF0000u) << "the tile shows over it";
    // The page's regions are what they were (the page's pixels, as asked, include the halo).
    EXPECT_TRUE(page->isSolid({1, 1, 14, 14}));
    EXPECT_TRUE(page->isSolid({57, 57, 6, 6}));

    renderer.handleDeviceReset();
    drawn();
    renderer.render(*stage);
    EXPECT_EQ(renderer.drawCalls(), 1);
    EXPECT_TRUE(target.bytes() == first);
}

} // namespace

// A picture copied as it is (neither blended nor smoothed) joins the batch around it only when
// every pixel it can sample, the ring around its region included, is one opaque colour: only
// then is blending at full opacity the same picture.
TEST(Renderer, AnUnblendedUnsmoothedPictureOfOneOpaqueColourJoinsTheBatchAroundIt)
{
    // 16 x 8: opaque white on the left half, half-transparent white in columns 8 to 11, and red
    // and blue stripes in columns 12 to 15.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool stripe = x >= 12;
            const std::uint8_t red = stripe && x % 2 ? 0 : 255;
            rgba.insert(rgba.end(), {red, static_cast<std::uint8_t>(stripe ? 0 : 255), 255,
                                     static_cast<std::uint8_t>(x >= 8 && x < 12 ? 128 : 255)});
        }
    const TexturePtr sheet = Texture::fromPixels(PixelImage(16, 8, std::move(rgba)));
    auto atlas = std::make_shared<TextureAtlas>(sheet);
    atlas->addRegion("solid", {1, 1, 4, 4});
    atlas->addRegion("besideTranslucent", {5, 1, 3, 3}); // its ring reaches column 8
    atlas->addRegion("translucent", {9, 1, 2, 2});
    atlas->addRegion("striped", {12, 1, 4, 4});
    struct Case {
        const char* region;
        int drawCalls;
    };
    for (const Case c : {Case{"solid", 1}, Case{"besideTranslucent", 3}, Case{"translucent", 3}, Case{"striped", 3}}) {
        auto stage = std::make_shared<Stage>(640, 960);
        stage->addChild(std::make_shared<Image>(atlas->getTexture("solid")));
        // Inside a faded container, as a greyed row draws it.
        auto faded = std::make_shared<Sprite>();
        faded->setAlpha(0.5f);
        auto copied = std::make_shared<Image>(atlas->getTexture(c.region));
        copied->setBlendMode(BlendMode::None);
        copied->setSmoothing(TextureSmoothing::None);
        copied->setScale(10);
        faded->addChild(copied);
        stage->addChild(faded);
        stage->addChild(std::make_shared<Image>(atlas->getTexture("solid")));
        Renderer renderer;
        renderer.render(*stage);
        EXPECT_EQ(renderer.drawCalls(), c.drawCalls) << c.region;
        if (c.drawCalls == 3) {
            EXPECT_EQ(renderer.batches()[1].blendMode, BlendMode::None) << c.region;
            EXPECT_EQ(renderer.batches()[1].smoothing, TextureSmoothing::None) << c.region;
        }
    }
}

// What lies under an opaque quad over the whole screen is never seen and not drawn; a cover that
// lets anything show through (translucent, or a pixel short) leaves it drawn.
TEST(Renderer, AnOpaqueQuadOverTheWholeScreenDropsWhatWasDrawnBeforeIt)
{
    struct Case {
        const char* what;
        float width;
        float alpha;
        int drawCalls;
    };
    for (const Case c :
         {Case{"opaque over all", 64, 1, 2}, Case{"translucent", 64, 0.9f, 4}, Case{"a pixel short", 63, 1, 4}}) {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(target, nullptr);
        {
            auto stage = std::make_shared<Stage>(64, 64);
            stage->addChild(std::make_shared<Image>(markedTexture(8, 8, 0xFFFF0000)));
            stage->addChild(std::make_shared<Image>(markedTexture(8, 8, 0xFF0000FF)));
            auto cover = std::make_shared<Quad>(c.width, 64, 0x00FF00);
            cover->setAlpha(c.alpha);
            stage->addChild(cover);
            auto top = std::make_shared<Image>(markedTexture(4, 4));
            top->setPosition(40, 40);
            stage->addChild(top);
            Renderer renderer(target);
            renderer.render(*stage);
            EXPECT_EQ(renderer.drawCalls(), c.drawCalls) << c.what;
            const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
            const auto at = [&](int x, int y) { return pixels + y * surface->pitch + x * 4; };
            EXPECT_EQ(at(41, 41)[0], 255) << c.what << ": what comes after the cover is drawn on it";
            EXPECT_GT(at(20, 20)[1], 200) << c.what << ": the cover is drawn";
        }
        SDL_DestroyRenderer(target);
        SDL_FreeSurface(surface);
    }
}

namespace {

// A page of pictures whose pixels are white but for the last one, with a tile region; the
// white square it announces is around its centre.
struct WhitePage {
    TexturePtr page = markedTexture(256, 256);
    TexturePtr tile = Texture::fromTexture(page, {0, 0, 64, 64});
    explicit WhitePage(bool square = true)
    {
        if (square)
            page->setWhiteTexel({0.5f, 0.5f});
    }
};

} // namespace

// A plain colour quad joins the batch of a page with a white square, drawn from the square with
// its colour as vertex colours; without a square, or blended otherwise, it stays a call of its
// own. A plain batch takes on the page of a quad that follows it.
TEST(Renderer, PlainQuadsAreDrawnFromThePagesWhiteSquare)
{
    struct Case {
        const char* what;
        bool square;
        const char* order; // t: a tile, p: a plain quad over it
        BlendMode plainBlend;
        std::vector<int> quadsPerCall;
    };
    const Case cases[] = {
        {"between tiles", true, "tpt", BlendMode::Normal, {3}},
        {"first", true, "pt", BlendMode::Normal, {2}},
        {"no white square", false, "tpt", BlendMode::Normal, {1, 1, 1}},
        {"blended otherwise", true, "tpt", BlendMode::Add, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        WhitePage white(c.square);
        auto stage = std::make_shared<Stage>(640, 960);
        for (const char* item = c.order; *item; ++item) {
            if (*item == 't') {
                stage->addChild(std::make_shared<Image>(white.tile));
            } else {
                auto plain = std::make_shared<Quad>(100, 100, 0x336699);
                plain->setAlpha(0.5f);
                plain->setBlendMode(c.plainBlend);
                stage->addChild(plain);
            }
        }
        Renderer renderer;
        renderer.render(*stage);
        ASSERT_EQ(renderer.drawCalls(), static_cast<int>(c.quadsPerCall.size())) << c.what;
        for (std::size_t i = 0; i < c.quadsPerCall.size(); ++i)
            EXPECT_EQ(renderer.batches()[i].quads, c.quadsPerCall[i]) << c.what;
        if (c.quadsPerCall.size() != 1)
            continue;
        EXPECT_EQ(renderer.batches()[0].texture, white.page.get()) << c.what;
        // The plain quad's corners: its colour, half opaque, half a texel around the square's centre.
        const std::size_t plain = std::string(c.order).find('p') * 4;
        const auto& vertices = renderer.batchVertices(0);
        const float half = 0.5f / 256;
        for (std::size_t i = 0; i < 4; ++i) {
            const SDL_Vertex& v = vertices[plain + i];
            EXPECT_FLOAT_EQ(v.tex_coord.x, 0.5f + (i % 2 ? half : -half)) << c.what;
            EXPECT_FLOAT_EQ(v.tex_coord.y, 0.5f + (i >= 2 ? half : -half)) << c.what;
            EXPECT_EQ(v.color.r, 0x33) << c.what;
            EXPECT_EQ(v.color.b, 0x99) << c.what;
            EXPECT_EQ(v.color.a, 128) << c.what;
        }
    }
}

// On the software rasteriser a plain quad looks the same whether it joins a page's batch, drawn
// from the page's white square, or stays a batch of its own: that rasteriser blends a fill and a
// copy with different roundings, so plain batches are copied from white as well. A large plain
// quad under the first picture of a large page (the darkening under a panel) takes the page on
// and must still be drawn whole: the rasteriser overflows on large triangles of large pages.
TEST(Renderer, OnTheSoftwareRasteriserAPlainQuadLooksTheSameInAnyBatch)
{
    struct Case {
        const char* what;
        int screenWidth, screenHeight, pageSide;
        Rectangle plain;
    };
    const Case cases[] = {
        {"small", 64, 64, 256, {10, 20, 40, 30}},
        {"darkening a screen", 640, 960, 2048, {0, 89, 640, 871}},
    };
    for (const Case& c : cases) {
        for (const float alpha : {1.0f, 0.6f}) {
            std::vector<std::vector<std::uint8_t>> pictures;
            for (bool square : {false, true}) {
                SDL_Surface* surface =
                    SDL_CreateRGBSurfaceWithFormat(0, c.screenWidth, c.screenHeight, 32, SDL_PIXELFORMAT_RGBA32);
                SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
                ASSERT_NE(target, nullptr);
                {
                    TexturePtr page = markedTexture(c.pageSide, c.pageSide);
                    if (square)
                        page->setWhiteTexel({0.5f, 0.5f});
                    auto stage = std::make_shared<Stage>(c.screenWidth, c.screenHeight);
                    auto under = std::make_shared<Quad>(c.screenWidth, c.screenHeight, 0xC06430);
                    stage->addChild(under);
                    auto plain = std::make_shared<Quad>(c.plain.width, c.plain.height, 0x2080F0);
                    plain->setPosition(c.plain.x, c.plain.y);
                    plain->setAlpha(alpha);
                    stage->addChild(plain);
                    auto tile = std::make_shared<Image>(Texture::fromTexture(page, {0, 0, 16, 16}));
                    tile->setPosition(-3, 2);
                    stage->addChild(tile);
                    Renderer renderer(target);
                    renderer.render(*stage);
                    EXPECT_EQ(renderer.drawCalls(), square ? 1 : 2) << c.what << ' ' << alpha;
                }
                const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
                pictures.emplace_back(bytes, bytes + surface->pitch * surface->h);
                SDL_DestroyRenderer(target);
                SDL_FreeSurface(surface);
            }
            EXPECT_TRUE(pictures[0] == pictures[1]) << c.what << ' ' << alpha;
            // The plain quad was drawn: its middle is neither the colour under it nor empty.
            const std::size_t middle = (static_cast<std::size_t>(c.plain.y + c.plain.height / 2) * c.screenWidth +
                                        static_cast<std::size_t>(c.plain.x + c.plain.width / 2)) *
                                       4;
            EXPECT_NEAR(pictures[1][middle + 2], alpha * 0xF0 + (1 - alpha) * 0x30, 1) << c.what << ' ' << alpha;
        }
    }
}

// A picture made at run time whose pixels are all one colour is drawn as a plain quad of that
// colour, so it joins the plain quads around it, wherever that gives the same pixels: the
// picture opaque, or its opacity not multiplied by another.
TEST(Renderer, APictureOfOneColourIsDrawnAsAPlainQuad)
{
    struct Case {
        const char* what;
        std::uint32_t argb;
        float parentAlpha;
        int drawCalls;
        std::uint8_t alpha; // of the picture's corners when drawn plain
    };
    const Case cases[] = {
        {"opaque", 0xFF3366CC, 1, 1, 255},
        {"opaque, faded", 0xFF3366CC, 0.5f, 1, 128},
        {"translucent", 0x803366CC, 1, 1, 0x80},
        {"translucent, faded", 0x803366CC, 0.5f, 2, 0},
    };
    for (const Case& c : cases) {
        auto stage = std::make_shared<Stage>(640, 960);
        stage->addChild(std::make_shared<Quad>(10, 10, 0x3366CC));
        auto faded = std::make_shared<Sprite>();
        faded->setAlpha(c.parentAlpha);
        auto picture = std::make_shared<Image>(displaytest::solidTexture(8, 8, c.argb));
        picture->setX(20);
        faded->addChild(picture);
        stage->addChild(faded);
        Renderer renderer;
        renderer.render(*stage);
        ASSERT_EQ(renderer.drawCalls(), c.drawCalls) << c.what;
        if (c.drawCalls != 1)
            continue;
        EXPECT_EQ(renderer.batches()[0].texture, nullptr) << c.what;
        const SDL_Vertex& corner = renderer.batchVertices(0)[4];
        EXPECT_EQ(corner.color.r, 0x33) << c.what;
        EXPECT_EQ(corner.color.g, 0x66) << c.what;
        EXPECT_EQ(corner.color.b, 0xCC) << c.what;
        EXPECT_EQ(corner.color.a, c.alpha) << c.what;
    }
}

// An upright quad across its clip is cut to it, its texture coordinates following, and then
// needs no clip. A turned one keeps the clip (here the call of quads inside the window takes it on).
TEST(Renderer, AnUprightQuadAcrossItsClipIsCutToIt)
{
    struct Case {
        const char* what;
        float x, scaleX, rotation;
        bool cut;
        // Corner 0 (the tile's top-left texel) and corner 1 once cut: x and u.
        float x0, u0, x1, u1;
    };
    // The tile's texels span u 0 to 0.25 of the page over 64 units; the window ends at x 100.
    const Case cases[] = {
        {"upright", 60, 1, 0, true, 60, 0, 100, 0.25f * 40 / 64},
        {"mirrored", 124, -1, 0, true, 100, 0.25f * 24 / 64, 60, 0.25f},
        {"turned", 60, 1, TURN, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        WhitePage page(false);
        auto stage = std::make_shared<Stage>(640, 960);
        stage->addChild(std::make_shared<Image>(page.tile));
        auto window = std::make_shared<Sprite>();
        window->setClipRect(Rectangle{0, 0, 100, 90});
        auto crossing = std::make_shared<Image>(page.tile);
        crossing->setPosition(c.x, 50);
        crossing->setScaleX(c.scaleX);
        crossing->setRotation(c.rotation);
        window->addChild(crossing);
        stage->addChild(window);
        Renderer renderer;
        renderer.render(*stage);
        ASSERT_EQ(renderer.drawCalls(), 1) << c.what;
        if (!c.cut) {
            EXPECT_EQ(renderer.batches()[0].clip, (Rectangle{0, 0, 100, 90})) << c.what;
            continue;
        }
        EXPECT_FALSE(renderer.batches()[0].clip.has_value()) << c.what;
        const auto& v = renderer.batchVertices(0); // the crossing tile's corners are 4 to 7
        EXPECT_FLOAT_EQ(v[4].position.x, c.x0) << c.what;
        EXPECT_FLOAT_EQ(v[4].tex_coord.x, c.u0) << c.what;
        EXPECT_FLOAT_EQ(v[5].position.x, c.x1) << c.what;
        EXPECT_FLOAT_EQ(v[5].tex_coord.x, c.u1) << c.what;
        // Down, y 50 to 90 of the tile's 64: v to 40/64 of its quarter of the page.
        EXPECT_FLOAT_EQ(v[6].position.y, 90) << c.what;
        EXPECT_FLOAT_EQ(v[7].tex_coord.y, 0.25f * 40 / 64) << c.what;
    }
}

// A quad that cannot join the last call joins an earlier one of its page when it shares no
// pixel with anything drawn after that call, a bounded number of calls back; a quad that
// touches what was drawn after is never moved before it.
TEST(Renderer, AQuadJoinsAnEarlierCallOnlyPastWhatItDoesNotOverlap)
{
    struct Case {
        const char* what;
        int others; // pictures of pages of their own drawn after the first tile, 100 apart
        float x, y; // the last tile
        int drawCalls;
    };
    const Case cases[] = {
        {"clear of the other", 1, 0, 200, 2},      {"over the other", 1, 110, 10, 3},
        {"on the other's edge", 1, 164, 0, 2}, // the other ends at 164: no shared pixel
        {"half a pixel over it", 1, 163.5f, 0, 3}, {"eight calls back", 8, 0, 200, 9},
        {"nine calls back", 9, 0, 200, 11},
    };
    for (const Case& c : cases) {
        WhitePage page(false);
        auto stage = std::make_shared<Stage>(2000, 960);
        stage->addChild(std::make_shared<Image>(page.tile));
        for (int i = 0; i < c.others; ++i) {
            auto other = std::make_shared<Image>(markedTexture(64, 64));
            other->setX(100.0f * static_cast<float>(i + 1));
            stage->addChild(other);
        }
        auto last = std::make_shared<Image>(page.tile);
        last->setPosition(c.x, c.y);
        stage->addChild(last);
        Renderer renderer;
        renderer.render(*stage);
        EXPECT_EQ(renderer.drawCalls(), c.drawCalls) << c.what;
        EXPECT_EQ(renderer.quadCount(), c.others + 2) << c.what;
        if (c.drawCalls == c.others + 1) {
            EXPECT_EQ(renderer.batches()[0].quads, 2) << c.what;
        }
    }
}

// On the software rasteriser a quad is cut to its clip only where that draws the same pixels:
// a plain quad on whole pixels (it steps through a picture's texels from where a triangle
// starts). Either way what shows inside the clip is what the quad draws unclipped, and nothing
// shows outside it.
TEST(Renderer, OnTheSoftwareRasteriserAQuadCutToItsClipDrawsTheSamePixels)
{
    // Columns of four colours, so a texel out of place shows.
    PixelImage pixels(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            pixels.setPixel(x, y, 0xFF000000u | (0x40u * static_cast<std::uint32_t>(x % 4)) << 16 | 0x80u * (y % 2));
    const TexturePtr page = Texture::fromPixels(pixels);
    const TexturePtr tile = Texture::fromTexture(page, {0, 0, 64, 64});
    struct Case {
        const char* what;
        bool picture;
        float scale;
        bool cut;
    };
    for (const Case c :
         {Case{"plain", false, 1, true}, Case{"plain, scaled", false, 1.5f, false}, Case{"picture", true, 1, false}}) {
        std::vector<std::vector<std::uint8_t>> pictures;
        for (bool clipped : {false, true}) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 192, 96, 32, SDL_PIXELFORMAT_RGBA32);
            SDL_Renderer* target = SDL_CreateSoftwareRenderer(surface);
            ASSERT_NE(target, nullptr);
            {
                auto stage = std::make_shared<Stage>(192, 96);
                auto window = std::make_shared<Sprite>();
                if (clipped)
                    window->setClipRect(Rectangle{0, 0, 100, 96});
                DisplayObjectPtr crossing;
                if (c.picture)
                    crossing = std::make_shared<Image>(tile);
                else
                    crossing = std::make_shared<Quad>(64, 61, 0x4080C0);
                crossing->setPosition(60, 0);
                crossing->setScale(c.scale);
                window->addChild(crossing);
                stage->addChild(window);
                Renderer renderer(target);
                renderer.render(*stage);
                ASSERT_EQ(renderer.drawCalls(), 1) << c.what;
                if (clipped) {
                    EXPECT_EQ(renderer.batches()[0].clip.has_value(), !c.cut) << c.what;
                }
            }
            const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
            pictures.emplace_back(bytes, bytes + surface->pitch * surface->h);
            SDL_DestroyRenderer(target);
            SDL_FreeSurface(surface);
        }
        const std::size_t pitch = pictures[0].size() / 96;
        int wrong = 0;
        for (std::size_t y = 0; y < 96; ++y)
            for (std::size_t x = 0; x < 192; ++x)
                for (std::size_t k = 0; k < 4; ++k) {
                    const std::size_t at = y * pitch + x * 4 + k;
                    wrong += pictures[1][at] != (x < 100 ? pictures[0][at] : 0);
                }
        EXPECT_EQ(wrong, 0) << c.what;
    }
}
