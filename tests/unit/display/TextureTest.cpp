#include "DisplayTestSupport.h"

#include "platform/display/Image.h"
#include "platform/display/PngBands.h"
#include "platform/display/Renderer.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextureAtlas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace display;

namespace {

TEST(TextureAtlas, ReadsRegionsAndFramesInPixels)
{
    auto sheet = displaytest::solidTexture(256, 128);
    TextureAtlas atlas(sheet, std::string_view(R"(<?xml version="1.0"?>
        <TextureAtlas imagePath="UI_Layer.png">
          <SubTexture name="button" x="10" y="20" width="64" height="32"/>
          <SubTexture name="trimmed" x="100" y="0" width="30" height="40" frameX="-5" frameY="-2" frameWidth="40" frameHeight="44"/>
        </TextureAtlas>)"));
    EXPECT_EQ(atlas.imagePath(), "UI_Layer.png");
    const TexturePtr button = atlas.getTexture("button");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->region(), (Rectangle{10, 20, 64, 32}));
    EXPECT_EQ(button->root(), sheet.get());
    float u = 0, v = 0;
    button->toRootUv(1, 1, u, v);
    EXPECT_FLOAT_EQ(u, 74.0f / 256);
    EXPECT_FLOAT_EQ(v, 52.0f / 128);
    const TexturePtr trimmed = atlas.getTexture("trimmed");
    EXPECT_FLOAT_EQ(trimmed->width(), 40);
    EXPECT_FLOAT_EQ(trimmed->height(), 44);
    Image image(trimmed);
    EXPECT_FLOAT_EQ(image.width(), 40);
    EXPECT_EQ(atlas.getTexture("missing"), nullptr);
    EXPECT_EQ(atlas.getNames(), (std::vector<std::string>{"button", "trimmed"}));
}

TEST(TextureAtlas, RefusesADescriptorOfAnotherKind)
{
    try {
        TextureAtlas atlas(displaytest::solidTexture(4, 4), std::string_view("<font/>"));
        FAIL();
    } catch (const std::invalid_argument& error) {
        EXPECT_TRUE(std::string(error.what()).starts_with(TextureAtlas::BAD_DESCRIPTOR));
    }
    EXPECT_THROW(TextureAtlas(displaytest::solidTexture(4, 4), std::string_view("<TextureAtlas")),
                 std::invalid_argument);
}

// A damaged descriptor is refused with a message that names the region, never loaded into
// regions that read outside the picture or carry numbers no arithmetic can use.
TEST(TextureAtlas, RefusesNumbersThatCannotBeARegionOfItsPicture)
{
    const char* cases[] = {
        R"(<SubTexture name="far" x="4000" y="0" width="10" height="10"/>)",
        R"(<SubTexture name="far" x="250" y="0" width="10" height="10"/>)",
        R"(<SubTexture name="far" x="0" y="-1" width="10" height="10"/>)",
        R"(<SubTexture name="far" x="nan" y="0" width="10" height="10"/>)",
        R"(<SubTexture name="far" x="0" y="0" width="1e999" height="10"/>)",
        R"(<SubTexture name="far" x="0" y="0" width="-4" height="10"/>)",
        R"(<SubTexture name="far" x="0" y="0" width="4" height="4" frameX="inf" frameY="0" frameWidth="8" frameHeight="8"/>)",
        R"(<SubTexture name="far" x="0" y="0" width="4" height="4" frameX="0" frameY="0" frameWidth="-8" frameHeight="8"/>)",
    };
    for (const char* sub : cases) {
        SCOPED_TRACE(sub);
        try {
            TextureAtlas atlas(displaytest::solidTexture(256, 128),
                               std::string_view(std::string("<TextureAtlas>") + sub + "</TextureAtlas>"));
            ADD_FAILURE() << "loaded";
        } catch (const std::invalid_argument& error) {
            const std::string what = error.what();
            EXPECT_TRUE(what.starts_with(TextureAtlas::BAD_DESCRIPTOR)) << what;
            EXPECT_NE(what.find("far"), std::string::npos) << what;
        }
    }
    // Up to the picture's edge is inside it.
    TextureAtlas edge(
        displaytest::solidTexture(256, 128),
        std::string_view(
            R"(<TextureAtlas><SubTexture name="edge" x="246" y="118" width="10" height="10"/></TextureAtlas>)"));
    EXPECT_TRUE(edge.getTexture("edge"));
}

// A font whose lines have no height, or whose numbers cannot be used, is refused.
TEST(BitmapFont, RefusesNumbersThatCannotLayOutText)
{
    const std::string good = displaytest::monoFontXml();
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string cases[] = {
        replaced("lineHeight=\"20\"", "lineHeight=\"0\""),
        replaced("lineHeight=\"20\"", "lineHeight=\"-20\""),
        replaced("lineHeight=\"20\"", "lineHeight=\"nan\""),
        replaced("lineHeight=\"20\"", "lineHeight=\"1e-30\""),
        replaced("size=\"20\"", "size=\"1e999\""),
        replaced("x=\"10\" y=\"0\" width=\"10\"", "x=\"10\" y=\"0\" width=\"1000\""),
        replaced("x=\"10\" y=\"0\" width=\"10\"", "x=\"nan\" y=\"0\" width=\"10\""),
        replaced("xadvance=\"10\"", "xadvance=\"inf\""),
        replaced("amount=\"-2\"", "amount=\"-1e30\""),
    };
    for (const std::string& xml : cases) {
        try {
            BitmapFont font(displaytest::solidTexture(320, 80), xml);
            ADD_FAILURE() << "loaded";
        } catch (const std::invalid_argument& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with(BitmapFont::BAD_DESCRIPTOR)) << error.what();
        }
    }
    EXPECT_NO_THROW(BitmapFont(displaytest::solidTexture(320, 80), good));
}

TEST(Texture, ScaleFactorGivesStageUnits)
{
    PixelImage pixels(295, 33);
    const TexturePtr texture = Texture::fromPixels(pixels, 1.6875f);
    EXPECT_EQ(texture->nativeWidth(), 295);
    EXPECT_NEAR(texture->width(), 174.8, 0.1);
}

TEST(PixelImage, RoundedRectangleLeavesItsCornersClear)
{
    PixelImage pixels(40, 20);
    pixels.fillRoundedRect(0, 0, 40, 20, 16, 16, 0x000000, 0.5f);
    EXPECT_EQ(pixels.pixel(0, 0) >> 24, 0u);      // outside the corner's curve
    EXPECT_EQ(pixels.pixel(20, 10), 0x80000000u); // black at half opacity inside
    EXPECT_EQ(pixels.pixel(20, 0), 0x80000000u);  // the straight edge is covered
    const std::uint32_t edge = pixels.pixel(2, 2) >> 24;
    EXPECT_GT(edge, 0u); // the curve is antialiased
    EXPECT_LT(edge, 0x80u);
}

// A software SDL renderer on a surface that draws textures.
struct SoftwareTarget : displaytest::SoftwareSurface {
    void clear()
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    /// Clears to black and draws `root` with `drawer`.
    void draw(Renderer& drawer, DisplayObject& root)
    {
        clear();
        drawer.render(root);
    }
    /// Clears to black and draws the texture at the origin with a renderer of its own.
    void draw(const TexturePtr& texture)
    {
        auto sprite = std::make_shared<Sprite>();
        sprite->addChild(std::make_shared<Image>(texture));
        Renderer drawer(renderer);
        clear();
        drawer.render(*sprite);
    }
};

TEST(Texture, HaloIsTheAreasShapeInWhiteSpreadAndBlurredOverItsRadius)
{
    // A sheet whose left half is an opaque red square and whose right half is clear: the halo of
    // the square is white wherever it shows, dense inside, fading across the edge, clear beyond
    // the radius; the clear half's pixels never leak into it.
    PixelImage pixels(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            pixels.setPixel(x, y, 0xFFFF0000);
    auto sheet = Texture::fromPixels(pixels);
    const int radius = 6;
    auto halo = sheet->halo(SDL_Rect{0, 0, 20, 20}, radius, 1, 1);
    ASSERT_NE(halo, nullptr);
    const PixelImage& out = halo->pendingPixels();
    ASSERT_EQ(out.width(), 20 + 2 * radius);
    ASSERT_EQ(out.height(), 20 + 2 * radius);
    const auto alphaAt = [&](int x, int y) { return out.pixel(x + radius, y + radius) >> 24; };
    EXPECT_EQ(out.pixel(radius + 10, radius + 10) & 0xFFFFFF, 0xFFFFFFu) << "white, for a tint to colour";
    EXPECT_GE(alphaAt(10, 10), 250u) << "dense in the middle of the shape";
    EXPECT_GT(alphaAt(-2, 10), 40u) << "spread beyond the edge";
    EXPECT_LT(alphaAt(-2, 10), alphaAt(1, 10)) << "fading outwards";
    EXPECT_LE(alphaAt(-radius, 10), 12u) << "all but clear at the radius";
    EXPECT_EQ(out.pixel(0, 0) >> 24, 0u);
    // Made once for the same arguments; half resolution gives half the pixels.
    EXPECT_EQ(sheet->halo(SDL_Rect{0, 0, 20, 20}, radius, 1, 1), halo);
    auto coarse = sheet->halo(SDL_Rect{0, 0, 20, 20}, radius, 1, 0.5f);
    ASSERT_NE(coarse, nullptr);
    EXPECT_EQ(coarse->pendingPixels().width(), 16);
    // Nothing to show: an area outside the sheet, a disposed sheet.
    EXPECT_EQ(sheet->halo(SDL_Rect{50, 0, 5, 5}, radius, 1, 1), nullptr);
    sheet->dispose();
    EXPECT_EQ(sheet->halo(SDL_Rect{0, 0, 20, 20}, 3, 1, 1), nullptr);
}

TEST(Texture, DeviceResetRunsTheRestoreHookAndDrawsThePixelsAgain)
{
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr);
    auto texture = displaytest::solidTexture(8, 8, 0xFF00FF00);
    int restores = 0;
    texture->setRestoreHook([&](Texture& t) {
        ++restores;
        t.upload(displaytest::solidPixels(8, 8, 0xFFFF0000));
    });
    auto sprite = std::make_shared<Sprite>();
    sprite->addChild(std::make_shared<Image>(texture));
    {
        Renderer renderer(target.renderer);
        target.clear();
        renderer.render(*sprite);
        EXPECT_EQ(target.pixel(4, 4), 0x00FF00u);
        renderer.handleDeviceReset();
        EXPECT_EQ(restores, 1);
        target.clear();
        renderer.render(*sprite);
        EXPECT_EQ(target.pixel(4, 4), 0xFF0000u);
    }
    // The renderer freed its GPU texture; the texture keeps its identity.
    EXPECT_FALSE(texture->isDisposed());
    texture->dispose();
    texture->dispose(); // a second release does nothing
    EXPECT_TRUE(texture->isDisposed());
}

// A picture from the embedded pack keeps no pixels of its own once loaded: its size is known,
// and it is decoded again when first drawn, where the renderer holds the one copy.
TEST(Texture, AnEncodedPictureIsDecodedAgainWhenFirstDrawn)
{
    const std::vector<unsigned char> png = displaytest::encodedPng(8, 6, 0xFF0000FF);
    auto texture = Texture::fromEncoded(png, "Blue");
    EXPECT_EQ(texture->width(), 8);
    EXPECT_EQ(texture->height(), 6);
    EXPECT_EQ(texture->pendingPixels().width(), 0);
    SoftwareTarget target;
    ASSERT_NE(target.renderer, nullptr);
    target.draw(texture);
    EXPECT_EQ(target.pixel(4, 3), 0x0000FFu);
    EXPECT_EQ(texture->pendingPixels().width(), 0);
    EXPECT_THROW(Texture::fromEncoded(std::vector<unsigned char>{0x89, 'P', 'N', 'G'}, "Broken"), std::runtime_error);
}

namespace {

// A picture whose every pixel differs from its neighbours, opacity included.
PixelImage gradient(int width, int height)
{
    PixelImage pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixel(x, y,
                            static_cast<std::uint32_t>((x * 7 + y) & 0xFF) << 24 | (x & 0xFF) << 16 | (y & 0xFF) << 8 |
                                ((x * y) & 0xFF));
    return pixels;
}

// The pixels of PNG bytes as the general decoder gives them (RGBA bytes).
std::vector<std::uint8_t> generalDecode(const std::vector<unsigned char>& png)
{
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        bytes.insert(bytes.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return bytes;
}

struct Bands {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::pair<int, int>> starts; // (first row, rows) of each band
};

PngBands::Result decodeBands(std::span<const unsigned char> png, Bands& out)
{
    return PngBands::decode(
        png, &out,
        [](void* context, int w, int h) {
            auto* bands = static_cast<Bands*>(context);
            bands->width = w;
            bands->height = h;
            return true;
        },
        [](void* context, int y, int rows, const std::uint8_t* pixels) {
            auto* bands = static_cast<Bands*>(context);
            bands->starts.emplace_back(y, rows);
            bands->pixels.insert(bands->pixels.end(), pixels,
                                 pixels + static_cast<std::size_t>(rows) * bands->width * 4);
        });
}

} // namespace

// The pack's pictures are decoded a band of rows at a time; together the bands are the picture
// exactly as the general decoder gives it. Pictures of another kind, and broken ones, are left to
// the general decoder.
TEST(PngBands, BandsAreThePictureAndOtherKindsAreLeftAlone)
{
    const PixelImage source = gradient(37, 2 * PngBands::BAND_ROWS + 22);
    const std::vector<unsigned char> png = displaytest::encodedPng(source);
    Bands bands;
    ASSERT_EQ(decodeBands(png, bands), PngBands::Result::Decoded);
    EXPECT_EQ(bands.width, 37);
    EXPECT_EQ(bands.height, 150);
    const std::vector<std::pair<int, int>> starts{{0, 64}, {64, 64}, {128, 22}};
    EXPECT_EQ(bands.starts, starts);
    EXPECT_EQ(bands.pixels, generalDecode(png));
    EXPECT_EQ(bands.pixels, std::vector<std::uint8_t>(source.bytes().begin(), source.bytes().end()));

    const std::vector<unsigned char> broken(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        PngBands::Result result;
    } others[] = {
        {"no opacity", displaytest::encodedPng(source, SDL_PIXELFORMAT_RGB24), PngBands::Result::NotPlain},
        {"cut in half", broken, PngBands::Result::Broken},
        {"not a PNG", std::vector<unsigned char>(64, 7), PngBands::Result::Broken},
        {"empty", {}, PngBands::Result::Broken},
    };
    for (const auto& other : others) {
        Bands ignored;
        EXPECT_EQ(decodeBands(other.bytes, ignored), other.result) << other.what;
    }
}

// Drawn, a picture of the pack's kind shows its pixels, and one of another kind too, through the
// general decoder; neither keeps pixels of its own afterwards.
TEST(Texture, EncodedPicturesOfEitherKindDrawTheirPixels)
{
    // Squares of 16 x 16 pixels in colours of their own, looked at in their middles; at scale 2
    // the picture's 128 rows (two bands) fill the 64 rows of the target.
    PixelImage opaque(64, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 64; ++x)
            opaque.setPixel(x, y,
                            0xFF000000u | static_cast<std::uint32_t>(x / 16 * 60) << 16 |
                                static_cast<std::uint32_t>(y / 16 * 30) << 8 | 0x40);
    for (const auto format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24}) {
        const std::vector<unsigned char> png = displaytest::encodedPng(opaque, format);
        auto texture = Texture::fromEncoded(png, "Picture", 2);
        EXPECT_EQ(texture->width(), 32);
        EXPECT_EQ(texture->height(), 64);
        SoftwareTarget target;
        ASSERT_NE(target.renderer, nullptr);
        target.draw(texture);
        for (const auto& [x, y] : {std::pair{4, 4}, {28, 4}, {4, 36}, {20, 44}, {28, 60}})
            EXPECT_EQ(target.pixel(x, y), opaque.pixel(2 * x, 2 * y) & 0xFFFFFFu)
                << x << "," << y << " format " << format;
        EXPECT_EQ(texture->pendingPixels().width(), 0);
    }
}

TEST(Image, TintAndMovedCornersReachThePixels)
{
    SoftwareTarget target;
    auto image = std::make_shared<Image>(displaytest::solidTexture(32, 32));
    image->setColor(0x00FF00);
    image->setSmoothing(TextureSmoothing::None);
    image->setVertexPosition(3, {64, 64}); // bottom-right corner pulled out to the surface's corner
    Renderer renderer(target.renderer);
    target.clear();
    renderer.render(*image);
    EXPECT_EQ(target.pixel(5, 5), 0x00FF00u);
    EXPECT_EQ(target.pixel(50, 50), 0x00FF00u); // covered only because the corner moved
    EXPECT_EQ(target.pixel(60, 5), 0x000000u);
}

// Each region keeps where it lies on its page: once the page's pixels are replaced by a picture
// of another size, the same region (of the page, or of a region of it) draws what now lies there.
TEST(Texture, ARegionDrawsWhatLiesUnderItAfterThePageChangesSize)
{
    // Red on the left half of the page, blue on the right.
    const auto halves = [](int width, int height) {
        PixelImage pixels(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.setPixel(x, y, x < width / 2 ? 0xFFFF0000 : 0xFF0000FF);
        return pixels;
    };
    struct Case {
        const char* what;
        bool nested;
    };
    for (const Case c : {Case{"a region of the page", false}, Case{"a region of a region", true}}) {
        SCOPED_TRACE(c.what);
        const TexturePtr page = Texture::fromPixels(halves(256, 64));
        // Columns 160 to 191: blue on this page, red once the page is twice as wide.
        const TexturePtr region =
            c.nested ? Texture::fromTexture(Texture::fromTexture(page, {96, 0, 128, 64}), {64, 0, 32, 32})
                     : Texture::fromTexture(page, {160, 0, 32, 32});
        SoftwareTarget target;
        target.draw(region);
        EXPECT_EQ(target.pixel(16, 16), 0x0000FFu);
        page->upload(halves(512, 64));
        target.draw(region);
        EXPECT_EQ(target.pixel(16, 16), 0xFF0000u);
        EXPECT_EQ(target.pixel(40, 16), 0x000000u);
    }
}

// A picture drawn at run time that lets go of its only texture once it has handed its quad over
// (a text redrawn, a bar refilled) still shows this frame: what is drawn lives until it is drawn.
TEST(Texture, APictureWhoseOwnerLetsGoWhileTheFrameIsDrawnStillShows)
{
    class OnceOnly : public DisplayObject {
    public:
        explicit OnceOnly(TexturePtr texture) : mTexture(std::move(texture)) {}
        Rectangle getBounds(const DisplayObject*) const override { return {0, 0, 32, 32}; }
        void render(Renderer& renderer, const Matrix& transform, float alpha) override
        {
            if (!mTexture)
                return;
            const std::array<Vertex, 4> corners{Vertex{0, 0, 0, 0}, Vertex{32, 0, 1, 0}, Vertex{0, 32, 0, 1},
                                                Vertex{32, 32, 1, 1}};
            renderer.addQuad(corners, transform, alpha, mTexture, TextureSmoothing::None);
            mTexture.reset();
        }

    private:
        TexturePtr mTexture;
    };
    SoftwareTarget target;
    auto sprite = std::make_shared<Sprite>();
    sprite->addChild(std::make_shared<OnceOnly>(displaytest::solidTexture(8, 8, 0xFF00FF00)));
    std::weak_ptr<Texture> page;
    {
        const TexturePtr region = Texture::fromTexture(displaytest::solidTexture(16, 16, 0xFFFF0000), {0, 0, 8, 8});
        page = std::weak_ptr<Texture>(region->root()->shared_from_this());
        sprite->addChild(std::make_shared<OnceOnly>(region));
    }
    Renderer renderer(target.renderer);
    target.draw(renderer, *sprite);
    EXPECT_EQ(target.pixel(16, 16), 0xFF0000u);
    target.draw(renderer, *sprite);
    EXPECT_TRUE(page.expired()); // nothing holds on to it once drawn
    EXPECT_EQ(target.pixel(16, 16), 0x000000u);
}

} // namespace
