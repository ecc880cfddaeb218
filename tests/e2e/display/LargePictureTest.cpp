/*
 * Draws a two-colour picture over a whole 600 x 900 window, saves a screenshot and samples both
 * halves on the left, in the centre and on the right, so a missing part of the picture shows up as
 * a wrong colour.
 */
#include "HeadlessApp.h"

#include "platform/display/DisplayHost.h"
#include "platform/display/Image.h"
#include "platform/display/PixelImage.h"
#include "platform/display/Sprite.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

using namespace display;

namespace {

constexpr std::uint32_t TOP = 0xFFC03020;
constexpr std::uint32_t BOTTOM = 0xFF2040C0;

// A tall full-screen picture whose top half is one colour and bottom half another, as big as a
// phone's splash background: on the software renderer it stretches over more pixels than SDL's
// rasteriser can draw in one triangle.
TexturePtr twoBandTexture(int width, int height)
{
    PixelImage pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixel(x, y, y < height / 2 ? TOP : BOTTOM);
    return Texture::fromPixels(pixels);
}

std::uint32_t pixelAt(SDL_Surface* surface, int x, int y)
{
    // Rows are stepped by pitch because SDL may pad them; the 4 bytes per pixel hold only for the
    // RGBA32 surface made below.
    const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    // Alpha is forced to 0xFF, so only red, green and blue are really compared.
    return 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

} // namespace

TEST(LargePicture, AFullScreenPictureFromATallTextureIsDrawnWholeOnTheSoftwareRenderer)
{
    auto options = headless::HeadlessApp::defaultOptions();
    options.width = 600;
    options.height = 900;
    headless::HeadlessApp harness(options);
    DisplayHost host(harness.app(), 640, 960, [] {
        auto root = std::make_shared<Sprite>();
        auto picture = std::make_shared<Image>(twoBandTexture(640, 1137));
        picture->setHeight(960);
        root->addChild(picture);
        return root;
    });
    const auto file = harness.dataDir() / "large.png";
    harness.driver().runFrames(1);
    harness.app().requestScreenshot(file);
    harness.driver().runFrames(1);

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The converted surface is a separate copy, so the loaded one is freed before an assertion can
    // leave the test.
    SDL_FreeSurface(loaded);
    ASSERT_NE(shot, nullptr);
    for (int x : {2, 300, 597}) {
        for (int y : {2, 225, 440})
            EXPECT_EQ(pixelAt(shot, x, y), TOP) << x << "," << y;
        // The colours meet at texture row 568 of 1137, about window row 449.6 of 900, so 440 and
        // 460 lie clear of the blended seam.
        for (int y : {460, 675, 897})
            EXPECT_EQ(pixelAt(shot, x, y), BOTTOM) << x << "," << y;
    }
    SDL_FreeSurface(shot);
}
