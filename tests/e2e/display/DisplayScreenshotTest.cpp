/*
 * Drives a display host inside a headless application and judges it from outside, by colours read
 * from screenshots, by touches reported back and by counted callbacks. A test hands the host a
 * function that builds the display tree; the host calls it during the first frame, so objects made
 * there can be used only after one frame has run. From then on the test alone moves time forward,
 * frame by frame, through the harness's driver. Positions are given in stage units, two to a
 * window pixel.
 */
#include "../../unit/display/DisplayTestSupport.h"

#include "HeadlessApp.h"
#include "Screenshot.h"

#include "platform/display/DisplayHost.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/display/TextureAtlas.h"
#include "platform/display/TouchEvent.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace display;
using headless::Screenshot;

namespace {

// A window half the stage's size: every stage unit is half a pixel.
constexpr int WINDOW_WIDTH = 320;
constexpr int WINDOW_HEIGHT = 480;
constexpr float STAGE_WIDTH = 640;
constexpr float STAGE_HEIGHT = 960;

class DisplayScreenshot : public ::testing::Test {
protected:
    static runtime::ApplicationOptions options()
    {
        auto o = headless::HeadlessApp::defaultOptions();
        o.width = WINDOW_WIDTH;
        o.height = WINDOW_HEIGHT;
        return o;
    }
    // Member of the fixture, so each test gets a fresh application, and it outlives the host that
    // a test creates as a local on top of it.
    headless::HeadlessApp harness{options()};
};

// The root: a black backdrop, a red-tinted white image whose bottom-right corner is pulled out,
// a green quad seen through a clipping window, and a line of yellow text shrunk into its box.
std::shared_ptr<Sprite> buildRoot(std::shared_ptr<Quad>& tapTarget)
{
    auto root = std::make_shared<Sprite>();
    // Covers the whole stage, so a sample that misses every other object reads exactly 0x000000.
    root->addChild(std::make_shared<Quad>(STAGE_WIDTH, STAGE_HEIGHT, 0x000000));

    auto image = std::make_shared<Image>(displaytest::solidTexture(100, 100));
    image->setPosition(40, 40);
    image->setColor(0xFF0000);
    // The corner is in the image's own coordinates: with the image at (40, 40) it lands at stage
    // (240, 240). The other corners stay, so (190, 190) is now inside the shape while (230, 60) is
    // still outside.
    image->setVertexPosition(3, {200, 200});
    root->addChild(image);

    auto window = std::make_shared<Sprite>();
    window->setPosition(300, 40);
    // Leaves stage x 300 to 400 and y 40 to 90 visible. The green quad would reach (500, 240), so
    // the black samples at (350, 120) and (450, 60) depend on the clipping alone.
    window->setClipRect(Rectangle{0, 0, 100, 50});
    window->addChild(std::make_shared<Quad>(200, 200, 0x00FF00));
    root->addChild(window);

    TextField::registerBitmapFont(displaytest::monoFont("ShotMono"));
    // Twenty letters in a box 200 wide leave at most 10 units each on average, so the line fits
    // only if auto-scaling shrinks it from size 40.
    auto text = std::make_shared<TextField>(200, 40, "ABCDEFGHIJKLMNOPQRST", "ShotMono", 40, 0xFFFF00);
    text->setHAlign(HAlign::Left);
    text->setVAlign(VAlign::Top);
    text->setAutoScale(true);
    text->setPosition(40, 400);
    root->addChild(text);

    // Handed back through the reference parameter so that a test can listen on it and work out
    // local positions; it covers stage x 400 to 500 and y 600 to 700.
    tapTarget = std::make_shared<Quad>(100, 100, 0x0000FF);
    tapTarget->setPosition(400, 600);
    root->addChild(tapTarget);
    return root;
}

TEST_F(DisplayScreenshot, PicturesClipsAndTextLandWhereTheyShould)
{
    std::shared_ptr<Quad> tapTarget;
    int created = 0;
    // The builder captures tapTarget by reference and runs later, so the pointer is declared
    // before the host and stays null until the first frame.
    DisplayHost host(harness.app(), STAGE_WIDTH, STAGE_HEIGHT, [&] { return buildRoot(tapTarget); });
    host.onRootCreated([&](DisplayObject&) { ++created; });
    EXPECT_EQ(host.root(), nullptr); // the root arrives with the first frame, not before
    const auto file = harness.dataDir() / "shot.png";
    harness.driver().runFrames(1);
    EXPECT_EQ(created, 1);
    ASSERT_NE(host.root(), nullptr);
    // The request only takes effect when a frame is drawn, hence the extra frame before the file
    // is looked for.
    harness.app().requestScreenshot(file);
    harness.driver().runFrames(1);
    ASSERT_TRUE(std::filesystem::exists(file));
    Screenshot shot(file);
    ASSERT_TRUE(shot.valid());

    struct Sample {
        const char* what;
        float x, y;
        std::uint32_t colour;
    };
    const std::vector<Sample> samples = {
        {"tinted image", 60, 60, 0xFF0000},
        {"area reached only through the moved corner", 190, 190, 0xFF0000},
        {"beside the squashed image", 230, 60, 0x000000},
        {"inside the clip", 350, 60, 0x00FF00},
        {"below the clip", 350, 120, 0x000000},
        {"right of the clip", 450, 60, 0x000000},
        {"first glyph", 44, 404, 0xFFFF00},
        {"last glyph of the shrunk line", 234, 404, 0xFFFF00},
        {"below the shrunk line", 44, 430, 0x000000},
        {"past the box", 260, 404, 0x000000},
    };
    // Colours are compared exactly, without tolerance, so the points are kept a few units away
    // from edges.
    for (const Sample& s : samples)
        EXPECT_EQ(shot.at(s.x, s.y), s.colour) << s.what;
    // The second frame must reuse the root instead of building another.
    EXPECT_EQ(created, 1);
}

TEST_F(DisplayScreenshot, TapsInWindowPixelsArriveInStageUnits)
{
    std::shared_ptr<Quad> tapTarget;
    DisplayHost host(harness.app(), STAGE_WIDTH, STAGE_HEIGHT, [&] { return buildRoot(tapTarget); });
    harness.driver().runFrames(1);
    std::vector<Point> began;
    // A tap also produces later phases; keeping only Began makes one tap give one entry.
    tapTarget->addEventListener(TouchEvent::TOUCH, [&](Event& e) {
        if (const Touch* t = static_cast<TouchEvent&>(e).getTouch(tapTarget.get(), TouchPhase::Began))
            began.push_back(t->getLocation(tapTarget.get()));
    });
    // Stage units: x 450 would lie outside the 320-pixel window. The target starts at (400, 600),
    // so the local position should be (50, 50).
    harness.driver().tap(450, 650);
    harness.driver().runFrames(3);
    ASSERT_EQ(began.size(), 1u);
    // One window pixel spans two stage units, hence the tolerance of 2.
    EXPECT_NEAR(began[0].x, 50, 2);
    EXPECT_NEAR(began[0].y, 50, 2);
}

TEST_F(DisplayScreenshot, StoppedHostHoldsTheClockAndFrameEvents)
{
    std::shared_ptr<Quad> tapTarget;
    DisplayHost host(harness.app(), STAGE_WIDTH, STAGE_HEIGHT, [&] { return buildRoot(tapTarget); });
    harness.driver().runFrames(1);
    int frames = 0;
    int calls = 0;
    host.root()->addEventListener(Event::ENTER_FRAME, [&](Event&) { ++frames; });
    // The delay is short enough to expire within the two frames run after start(), so no call
    // during the five stopped frames shows that the juggler's clock stood still.
    host.juggler().delayCall([&] { ++calls; }, 0.01);
    EXPECT_EQ(&DisplayHost::sharedJuggler(), &host.juggler());
    host.stop();
    harness.driver().runFrames(5);
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(calls, 0);
    host.start();
    harness.driver().runFrames(2);
    // Exactly two: the frames that passed while stopped are not delivered afterwards.
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(calls, 1);
}

// SDL's render-device reset loses every GPU texture. Afterwards an atlas region is drawn from
// its picture decoded again from its bytes, and a texture made at run time from what its restore
// hook puts back; neither is made anew, the objects keep the textures they had.
TEST_F(DisplayScreenshot, TexturesComeBackAfterARenderDeviceReset)
{
    const std::vector<unsigned char> sheetBytes = displaytest::encodedPng(64, 64, 0xFFFF0000);
    auto sheet = Texture::fromEncoded(sheetBytes, "Sheet");
    TextureAtlas atlas(sheet, std::string_view(R"(<TextureAtlas imagePath="Sheet.png">
        <SubTexture name="tile" x="0" y="0" width="32" height="32"/></TextureAtlas>)"));
    auto drawn = displaytest::solidTexture(32, 32, 0xFF00FF00);
    int restores = 0;
    drawn->setRestoreHook([&](Texture& texture) {
        ++restores;
        // Blue instead of the original green, so the second screenshot can tell restored pixels
        // from ones that merely survived.
        texture.upload(displaytest::solidPixels(32, 32, 0xFF0000FF));
    });
    std::shared_ptr<Image> fromAtlas;
    std::shared_ptr<Image> madeAtRunTime;
    DisplayHost host(harness.app(), STAGE_WIDTH, STAGE_HEIGHT, [&] {
        auto root = std::make_shared<Sprite>();
        fromAtlas = std::make_shared<Image>(atlas.getTexture("tile"));
        fromAtlas->setPosition(40, 40);
        // Enlarges the 32-unit tile to 128, covering 40 to 168 on both axes, well around the
        // sample at (100, 100).
        fromAtlas->setScale(4);
        root->addChild(fromAtlas);
        madeAtRunTime = std::make_shared<Image>(drawn);
        madeAtRunTime->setPosition(300, 40);
        madeAtRunTime->setScale(4);
        root->addChild(madeAtRunTime);
        return root;
    });
    const auto before = harness.dataDir() / "before.png";
    const auto after = harness.dataDir() / "after.png";
    harness.app().requestScreenshot(before);
    harness.driver().runFrames(1);
    SDL_Event reset{};
    // Goes through SDL's event queue, so the application meets it while running the next frame,
    // before the second screenshot is requested.
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    harness.driver().runFrames(1);
    EXPECT_EQ(restores, 1);
    harness.app().requestScreenshot(after);
    harness.driver().runFrames(1);

    const Screenshot first(before);
    const Screenshot second(after);
    ASSERT_TRUE(first.valid());
    ASSERT_TRUE(second.valid());
    EXPECT_EQ(first.at(100, 100), 0xFF0000u);
    EXPECT_EQ(first.at(360, 100), 0x00FF00u);
    EXPECT_EQ(second.at(100, 100), 0xFF0000u) << "the atlas picture is decoded again from its bytes";
    EXPECT_EQ(second.at(360, 100), 0x0000FFu) << "the restore hook's pixels are drawn";
    // Compares identity, not colour: the tile must still hang on the same sheet object, since
    // images keep pointing at it.
    EXPECT_EQ(fromAtlas->texture()->root(), sheet.get());
    EXPECT_EQ(madeAtRunTime->texture(), drawn);
    EXPECT_EQ(restores, 1);
}

} // namespace
