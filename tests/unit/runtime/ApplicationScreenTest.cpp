/*
 * Checks the way from a window size to a screen size, from screen to window pixels and back for
 * touches, and then screenshots, native bitmaps and the storage directories. The picture tests
 * place flat-coloured bitmaps, request a screenshot, run frames so that it gets written, and read
 * single pixels back from the PNG. Window coordinates include the bars around the screen, while
 * finger events and placements count from the screen's own corner. The directory tests change
 * environment variables of the whole process and restore them when their scope ends.
 */
#include "HeadlessApp.h"

#include "platform/runtime/NativeBitmap.h"
#include "platform/runtime/ScreenFit.h"
#include "platform/runtime/Script.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>

using headless::HeadlessApp;
using headless::TempDir;

namespace {

// The colour of one pixel of a PNG file, as 0xRRGGBB.
std::uint32_t pixelAt(const std::filesystem::path& png, int x, int y)
{
    // x and y must lie inside the picture. When loading fails the result is 0, which is also
    // black, but the recorded failure still fails the test.
    SDL_Surface* loaded = IMG_Load(png.string().c_str());
    EXPECT_NE(loaded, nullptr) << SDL_GetError();
    if (!loaded)
        return 0;
    // Converting to one known format lets a pixel be read as a single 32-bit number, whatever
    // format the loader chose. The result is a new surface, so both have to be freed.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    // The pitch counts bytes and may include padding, so the row is found with byte arithmetic
    // before the pointer is read as 32-bit pixels.
    const auto* row = static_cast<const std::uint8_t*>(rgb->pixels) + y * rgb->pitch;
    const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
    SDL_FreeSurface(rgb);
    return argb & 0xFFFFFF;
}

} // namespace

TEST(Window, DefaultIsTheLargest2By3WindowIn90PercentOfTheDisplay)
{
    // SDL's dummy display is 1024 x 768: 90 % of 768 is 691.2, so 690 high and 460 wide.
    auto options = HeadlessApp::defaultOptions();
    // A size of 0 asks for the default window. The display's height is the tighter limit here, and
    // 690 is the largest whole height below 691.2 that gives a whole 2:3 width: 690 * 2 / 3 = 460.
    options.width = 0;
    options.height = 0;
    HeadlessApp h(options);
    EXPECT_EQ(h.app().pixelWidth(), 460);
    EXPECT_EQ(h.app().pixelHeight(), 690);
}

TEST(Window, SizeOptionIsTheFullScreenSize)
{
    HeadlessApp h;
    EXPECT_EQ(h.app().pixelWidth(), 540);
    EXPECT_EQ(h.app().pixelHeight(), 960);
    EXPECT_EQ(h.app().contentScaleFactor(), 1.0);
}

TEST(ScreenFit, TheScreenKeepsASupportedShapeAndIsDrawnCentredAndScaledToFit)
{
    using runtime::ScreenFit;
    struct Case {
        int windowWidth, windowHeight;
        int screenWidth, screenHeight;
    };
    // The screen's width divided by its height stays between 9/16 and 4/5, and fractions are cut
    // off. 900x600 is too wide, so the width becomes 600 * 4 / 5 = 480. 600x2000 is too tall, so
    // the height becomes 600 * 16 / 9 = 1066.67, cut to 1066. For 1x2000 the same rule gives 1.78,
    // cut to 1.
    const Case cases[] = {
        {540, 960, 540, 960},   // 9:16, the tallest laid out
        {640, 800, 640, 800},   // 4:5, the squarest
        {768, 1024, 768, 1024}, // 3:4
        {900, 600, 480, 600},   // landscape: as tall as the window, 4:5
        {600, 2000, 600, 1066}, // taller than 9:16: as wide as the window
        {1, 2000, 1, 1},
    };
    for (const Case& c : cases) {
        const ScreenFit::Size screen = ScreenFit::screenOf(c.windowWidth, c.windowHeight);
        EXPECT_EQ(screen.width, c.screenWidth) << c.windowWidth << "x" << c.windowHeight;
        EXPECT_EQ(screen.height, c.screenHeight) << c.windowWidth << "x" << c.windowHeight;
    }
    // What counts is the screen that results, not the window's longer side: 1x2000 leaves a 1x1
    // screen, while 900x600 leaves 480x600.
    EXPECT_FALSE(ScreenFit::fits(1, 2000));
    EXPECT_FALSE(ScreenFit::fits(16384, 1));
    EXPECT_TRUE(ScreenFit::fits(900, 600));

    // A 540 x 960 screen in a 900 x 700 window: 700 / 960 of its size, bars left and right.
    const ScreenFit::Placement p = ScreenFit::place({540, 960}, 900, 700);
    EXPECT_FLOAT_EQ(p.scale, 700.0f / 960.0f);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.x, (900 - 540 * 700.0f / 960.0f) / 2);
    // In a tall window the bars are above and below.
    const ScreenFit::Placement tall = ScreenFit::place({540, 960}, 540, 1200);
    EXPECT_FLOAT_EQ(tall.scale, 1);
    EXPECT_FLOAT_EQ(tall.x, 0);
    EXPECT_FLOAT_EQ(tall.y, 120);
}

TEST(Window, ALandscapeWindowShowsTheWholePortraitScreenWithBarsAndTouchesMapToIt)
{
    auto options = HeadlessApp::defaultOptions();
    options.width = 900;
    options.height = 600;
    HeadlessApp h(options);
    ASSERT_EQ(h.app().pixelWidth(), 480);
    ASSERT_EQ(h.app().pixelHeight(), 600);
    h.app().nativeStage().addChild(runtime::NativeBitmap::filled(480, 600, 0xFF3A3A3A), {});
    // The red square fills the last 10 pixels of the screen in both directions. With the screen
    // starting at 210, it covers 680 to 689 across the window, so the probe at 685, 595 hits it.
    h.app().nativeStage().addChild(runtime::NativeBitmap::filled(10, 10, 0xFFFF0000), {470, 590, 1, 1, false});
    const auto file = h.dataDir() / "landscape.png";
    h.app().requestScreenshot(file);
    std::vector<runtime::FingerEvent> fingers;
    h.app().onFinger([&](const runtime::FingerEvent& e) { fingers.push_back(e); });
    h.driver().tapWindow(100, 300); // on the left bar
    // The bar is (900 - 480) / 2 = 210 wide, so window x 450 becomes screen x 240.
    h.driver().tapWindow(450, 300); // the screen's centre
    ASSERT_TRUE(h.driver().runFrames(4));
    EXPECT_EQ(pixelAt(file, 100, 300), 0x000000u) << "left bar";
    EXPECT_EQ(pixelAt(file, 800, 300), 0x000000u) << "right bar";
    EXPECT_EQ(pixelAt(file, 215, 5), 0x3A3A3Au) << "the screen starts at 210";
    EXPECT_EQ(pixelAt(file, 685, 595), 0xFF0000u) << "its bottom-right corner is drawn too";
    // One tap that lands gives two finger events. The tap on the bar would have raised the count
    // and come first.
    ASSERT_EQ(fingers.size(), 2u) << "the press on the bar touched nothing";
    EXPECT_FLOAT_EQ(fingers[0].x, 240);
    EXPECT_FLOAT_EQ(fingers[0].y, 300);
}

TEST(Window, AfterAResizeTheScreenIsDrawnScaledToFitAndTouchesFollowIt)
{
    HeadlessApp h; // 540 x 960
    h.app().nativeStage().addChild(runtime::NativeBitmap::filled(540, 960, 0xFF3A3A3A), {});
    // A resize differs from a launch at the same size: the 540x960 screen stays and is only
    // scaled. The frame run next lets the application notice the new window size before anything
    // is measured.
    SDL_SetWindowSize(h.app().window(), 900, 700);
    ASSERT_TRUE(h.driver().runFrames(1));
    EXPECT_EQ(h.app().windowPixelWidth(), 900);
    EXPECT_EQ(h.app().windowPixelHeight(), 700);
    EXPECT_EQ(h.app().pixelWidth(), 540) << "the screen the game laid out for stays";
    const float scale = 700.0f / 960.0f;
    const float left = (900 - 540 * scale) / 2;
    const auto file = h.dataDir() / "resized.png";
    h.app().requestScreenshot(file);
    std::vector<runtime::FingerEvent> fingers;
    h.app().onFinger([&](const runtime::FingerEvent& e) { fingers.push_back(e); });
    // The screen's centre is scaled into the window, to about 450, 350, and must come back as 270,
    // 480. The checks allow one unit because the way through window pixels can round.
    h.driver().tapWindow(left + 270 * scale, 480 * scale);
    ASSERT_TRUE(h.driver().runFrames(3));
    // The screen covers about 253 to 647 across the window, so the two probes stand on either side
    // of its left edge and the one at 890 is in the right bar.
    EXPECT_EQ(pixelAt(file, static_cast<int>(left) - 5, 350), 0x000000u);
    EXPECT_EQ(pixelAt(file, static_cast<int>(left) + 5, 350), 0x3A3A3Au);
    EXPECT_EQ(pixelAt(file, 890, 350), 0x000000u);
    ASSERT_EQ(fingers.size(), 2u);
    EXPECT_NEAR(fingers[0].x, 270, 1);
    EXPECT_NEAR(fingers[0].y, 480, 1);
}

TEST(Screenshot, WritesTheWindowPixelsWithTheNativeStageAndTheDrawHandler)
{
    HeadlessApp h;
    auto& stage = h.app().nativeStage();
    stage.addChild(runtime::NativeBitmap::filled(540, 960, 0xFF3A3A3A), {});
    // A 10 x 10 bitmap scaled by 5 at (100, 200).
    stage.addChild(runtime::NativeBitmap::filled(10, 10, 0xFFFF0000), {100, 200, 5, 5, true});
    h.app().setDrawHandler([](SDL_Renderer* renderer) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 255, 255);
        const SDL_Rect box{400, 800, 20, 20};
        SDL_RenderFillRect(renderer, &box);
    });
    const auto file = h.dataDir() / "shot.png";
    h.driver().add(runtime::Script::parse("at 0.5 screenshot " + file.string() + "\n"));
    ASSERT_TRUE(h.driver().runSeconds(1));
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(pixelAt(file, 5, 5), 0x3A3A3Au);
    // The red bitmap covers 100 to 150 across and 200 to 250 down, so this probe is its centre and
    // the next one lies just past its corner.
    EXPECT_EQ(pixelAt(file, 125, 225), 0xFF0000u);
    EXPECT_EQ(pixelAt(file, 155, 255), 0x3A3A3Au) << "the scaled bitmap ends at 150, 250";
    EXPECT_EQ(pixelAt(file, 410, 810), 0x0000FFu) << "the draw handler draws over the native stage";
}

TEST(Screenshot, AHeadlessRunDrawsOnlyFramesThatAreCaptured)
{
    HeadlessApp h;
    int draws = 0;
    // The handler's call count shows whether a frame was drawn: ten frames without a request draw
    // nothing, and one request costs exactly one drawn frame.
    h.app().setDrawHandler([&](SDL_Renderer*) { ++draws; });
    ASSERT_TRUE(h.driver().runFrames(10));
    EXPECT_EQ(draws, 0);
    h.driver().screenshot(h.dataDir() / "one.png");
    ASSERT_TRUE(h.driver().runFrames(10));
    EXPECT_EQ(draws, 1);
}

TEST(Screenshot, AnUnwritablePathIsAnError)
{
    HeadlessApp h;
    h.driver().screenshot(h.dataDir() / "no-such-folder" / "shot.png");
    // The request itself does not throw. The error comes out of the frames that try to write the
    // file.
    EXPECT_THROW(h.driver().runFrames(2), std::runtime_error);
}

TEST(NativeStage, ChildrenCanBeMovedAndRemoved)
{
    runtime::NativeStage stage;
    const auto a = stage.addChild(runtime::NativeBitmap::filled(4, 4, 0xFF000000), {});
    const auto b = stage.addChild(runtime::NativeBitmap::filled(8, 2, 0xFFFFFFFF), {});
    EXPECT_NE(a, b);
    EXPECT_TRUE(stage.setPlacement(b, {3, 4, 2, 2, true}));
    EXPECT_FLOAT_EQ(stage.placement(b)->x, 3);
    // The bitmap keeps its own width of 8, although its placement now scales it by 2.
    EXPECT_EQ(stage.bitmap(b)->width(), 8);
    EXPECT_TRUE(stage.removeChild(a));
    // An id that was removed stays unknown: removing it again reports false and looking it up
    // gives null, while the other child remains.
    EXPECT_FALSE(stage.removeChild(a));
    EXPECT_EQ(stage.bitmap(a), nullptr);
    EXPECT_EQ(stage.numChildren(), 1u);
}

TEST(NativeBitmap, BytesThatAreNoPictureAreRefused)
{
    const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
    try {
        runtime::NativeBitmap::decode(junk);
        FAIL() << "decoded junk";
    } catch (const std::runtime_error& e) {
        // rfind() with position 0 can match only at the start, so this tests that the message
        // begins with DECODE_FAILED.
        EXPECT_EQ(std::string(e.what()).rfind(runtime::NativeBitmap::DECODE_FAILED, 0), 0u) << e.what();
    }
    EXPECT_THROW(runtime::NativeBitmap::filled(0, 3, 0), std::invalid_argument);
}

// --- Directories ----------------------------------------------------------------------------

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // A null value removes the variable for the scope. The name is kept as a pointer, so it must
    // outlive the object, as a string literal does.
    ScopedEnv(const char* name, const char* value) : mName(name)
    {
        // The old value is copied right away, because the pointer from getenv() may become invalid
        // once the variable is changed.
        if (const char* old = std::getenv(name))
            mOld = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (mOld)
            setenv(mName, mOld->c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    const char* mName;
    // Empty when the variable did not exist, which differs from a variable set to "". The
    // destructor needs this to choose between setting and unsetting.
    std::optional<std::string> mOld;
};

// With no data directory in the options, the application has to find its directories through the
// environment.
runtime::ApplicationOptions withoutDataDir()
{
    auto options = HeadlessApp::defaultOptions();
    options.dataDir.clear();
    return options;
}

} // namespace

TEST(Directories, DataDirOverridesBoth)
{
    HeadlessApp h;
    // An explicit data directory is used as it is for both, with no folder named after the
    // application id below it.
    EXPECT_EQ(h.app().documentsDirectory(), h.dataDir());
    EXPECT_EQ(h.app().applicationStorageDirectory(), h.dataDir());
    EXPECT_EQ(h.app().applicationId(), "talvoro");
}

TEST(Directories, XdgDataHomeThenHomeLocalShare)
{
    TempDir home;
    ScopedEnv homeEnv("HOME", home.path().c_str());
    {
        TempDir xdg;
        ScopedEnv xdgEnv("XDG_DATA_HOME", xdg.path().c_str());
        runtime::Application app(withoutDataDir());
        EXPECT_EQ(app.documentsDirectory(), xdg.path());
        EXPECT_EQ(app.applicationStorageDirectory(), xdg.path() / "talvoro");
        EXPECT_TRUE(std::filesystem::is_directory(xdg.path() / "talvoro"));
    }
    // Unset, empty and relative values all fall back to .local/share under HOME. The cast gives
    // the null the same type as the strings, without which the list's type could not be deduced.
    for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
        ScopedEnv xdgEnv("XDG_DATA_HOME", xdg);
        auto options = withoutDataDir();
        // The id names just the last folder of the storage directory. The documents directory is
        // its parent and does not change with it.
        options.applicationId = "other.id";
        runtime::Application app(options);
        EXPECT_EQ(app.documentsDirectory(), home.path() / ".local" / "share") << (xdg ? xdg : "(unset)");
        EXPECT_EQ(app.applicationStorageDirectory(), home.path() / ".local" / "share" / "other.id");
    }
}
