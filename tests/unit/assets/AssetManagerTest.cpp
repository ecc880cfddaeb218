/*
 * Feeds small in-memory packs of pictures, XML and sound bytes to an AssetManager, then checks the
 * look-ups, the progress ratios and the error messages. Files are queued with enqueue and then
 * loaded, either over several frames by loadQueue, which needs a clock to advance, or at once by
 * loadQueueNow; the look-ups that should succeed come after that. Pack supplies files that load
 * without errors, while loadAll steps a clock by hand and gathers both callbacks into a Load. The
 * byte buffers sit in named variables that last through the load.
 */
#include "platform/assets/AssetManager.h"
#include "platform/animation/Juggler.h"
#include "platform/audio/SilentDevice.h"
#include "platform/display/DisplayHost.h"
#include "platform/display/PixelImage.h"

#include "../display/DisplayTestSupport.h"
#include "HeadlessApp.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <string>
#include <vector>

using assets::AssetManager;
using assets::EmbeddedFile;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes png(int width, int height) { return displaytest::encodedPng(width, height); }

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A small pack: the atlas descriptor comes before its picture, as it may in the real pack.
struct Pack {
    // The button region, 32 by 16 at the origin, lies inside this 128 by 64 sheet.
    Bytes sheet = png(128, 64);
    Bytes single = png(16, 16);
    // The descriptor points to its picture by file name, and "Sheet.png" has to find the queued
    // file "Sheet". The atlas is then known as "Sheet" too, not as "SheetXml".
    Bytes atlasXml = text(
        R"(<TextureAtlas imagePath="Sheet.png"><SubTexture name="button" x="0" y="0" width="32" height="16"/></TextureAtlas>)");
    Bytes fontXml =
        text(R"(<?xml version="1.0"?><font><info face="Mono" size="20"/><common lineHeight="20" base="16"/></font>)");
    // The length 16 is given because the text holds zero bytes, at which a plain C string would
    // end after five characters. There is only a header here and no samples, which is enough for
    // the silent device.
    Bytes wav = text(std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    // Stays the last member: members are initialised in the order of their declaration, and this
    // one reads those above.
    std::vector<EmbeddedFile> files{
        {"SheetXml", atlasXml}, {"Sheet", sheet}, {"Single", single}, {"FontXml", fontXml}, {"Click", wav}};
};

// What the two callbacks of a load reported, in the order they were called.
struct Load {
    std::vector<double> ratios;
    std::vector<std::string> errors;
};

// Runs a whole load on a clock of its own. With the default of one file a frame each file gets its
// own progress step; tests that look only at the result pass 0 to set no cap.
Load loadAll(AssetManager& manager, std::size_t perFrame = 1)
{
    Load result;
    animation::Juggler clock;
    manager.setMaxFilesPerFrame(perFrame);
    // The callbacks write into a local and the clock is local as well, so the load has to end
    // before this function returns.
    manager.loadQueue([&](double r) { result.ratios.push_back(r); },
                      [&](const std::string& e) { result.errors.push_back(e); }, &clock);
    // The limit of 100 frames turns a load that hangs into a failed expectation instead of an
    // endless test.
    for (int frame = 0; frame < 100 && manager.isLoading(); ++frame)
        clock.advanceTime(1.0 / 30);
    EXPECT_FALSE(manager.isLoading()) << "the load never ended";
    return result;
}

TEST(AssetManager, LoadsOverFramesAndReportsOneExactlyOnceAtTheEnd)
{
    Pack pack;
    audio::SilentDevice audio;
    AssetManager manager(&audio);
    manager.enqueue(pack.files);
    const Load load = loadAll(manager);
    EXPECT_TRUE(load.errors.empty());
    ASSERT_GE(load.ratios.size(), 3u);
    EXPECT_EQ(load.ratios.front(), 0.0);
    EXPECT_EQ(load.ratios.back(), 1.0);
    EXPECT_EQ(std::count(load.ratios.begin(), load.ratios.end(), 1.0), 1);
    EXPECT_TRUE(std::is_sorted(load.ratios.begin(), load.ratios.end()));
    // Five files at one a frame give k/5 after file k, with 0 before the first. The comparison is
    // exact, so the ratio has to come from a division: 3.0 / 5 is the double 0.6, while adding 0.2
    // three times gives slightly more.
    EXPECT_EQ(load.ratios, (std::vector<double>{0, 0.2, 0.4, 0.6, 0.8, 1.0}));
}

// In a headless run the shared clock is virtual: how many files a frame loads must not depend on
// how fast the machine decodes them, or the progress seen at a given time would differ per run.
TEST(AssetManager, OnTheVirtualClockEachFrameLoadsAFixedNumberOfFiles)
{
    struct Case {
        std::size_t cap;
        std::vector<double> ratios;
    };
    const Bytes picture = png(8, 8);
    // All seven entries share one name and the same bytes, and each still counts as a file in the
    // ratio.
    const std::vector<EmbeddedFile> files(7, EmbeddedFile{"Tile", picture});
    // A cap of 0 means three files a frame here, so seven files load as 3, 3 and 1; a cap of 2
    // loads them as 2, 2, 2 and 1.
    for (const Case& c : {Case{0, {0, 3.0 / 7, 6.0 / 7, 1.0}}, Case{2, {0, 2.0 / 7, 4.0 / 7, 6.0 / 7, 1.0}}}) {
        headless::HeadlessApp harness;
        display::DisplayHost host(harness.app(), 640, 960, nullptr);
        AssetManager manager;
        manager.setMaxFilesPerFrame(c.cap);
        manager.enqueue(files);
        std::vector<double> ratios;
        // No clock is passed, unlike in loadAll, so the load runs on the shared one that the
        // harness drives.
        manager.loadQueue([&](double r) { ratios.push_back(r); });
        EXPECT_TRUE(harness.driver().runUntil([&] { return !manager.isLoading(); }, 10)) << "cap " << c.cap;
        EXPECT_EQ(ratios, c.ratios) << "cap " << c.cap;
    }
}

TEST(AssetManager, FindsEachKindByName)
{
    Pack pack;
    audio::SilentDevice audio;
    AssetManager manager(&audio);
    manager.enqueue(pack.files);
    loadAll(manager, 0);
    EXPECT_EQ(manager.getTexture("Single")->nativeWidth(), 16);
    const auto atlas = manager.getTextureAtlas("Sheet");
    // The same pointer on both sides: the atlas uses the loaded picture itself, not a second copy
    // of it.
    EXPECT_EQ(atlas->texture(), manager.getTexture("Sheet"));
    // A name that is no single picture is looked for among the atlas regions.
    EXPECT_EQ(manager.getTexture("button"), atlas->getTexture("button"));
    EXPECT_TRUE(manager.hasTexture("button"));
    // Wrapped in a string so that the characters are compared and not two pointers.
    EXPECT_EQ(std::string(manager.getXml("FontXml")->child("font").child("info").attribute("face").as_string()),
              "Mono");
    EXPECT_NE(manager.getSound("Click"), nullptr);
}

TEST(AssetManager, MissingAssetIsAnErrorThatNamesIt)
{
    AssetManager manager;
    // Caught by hand because the message matters too; FAIL ends the test if nothing is thrown.
    try {
        manager.getTexture("PlayBtn");
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_EQ(error.what(), AssetManager::MISSING_ASSET + "PlayBtn");
    }
    EXPECT_THROW(manager.getTextureAtlas("UI_Layer"), std::out_of_range);
    EXPECT_THROW(manager.getSound("victory"), std::out_of_range);
    EXPECT_THROW(manager.getXml("FontXml"), std::out_of_range);
}

// The look-ups that may miss answer null or false, for each kind, without throwing.
TEST(AssetManager, FindAndHasAnswerWhatIsThereAndNullForWhatIsNot)
{
    Pack pack;
    audio::SilentDevice audio;
    AssetManager manager(&audio);
    manager.enqueue(pack.files);
    loadAll(manager, 0);
    // Each find is compared with its get by pointer, so both must reach the same object.
    EXPECT_EQ(manager.findTexture("Single"), manager.getTexture("Single"));
    EXPECT_EQ(manager.findTexture("button"), manager.getTextureAtlas("Sheet")->getTexture("button"));
    EXPECT_EQ(manager.findTextureAtlas("Sheet"), manager.getTextureAtlas("Sheet"));
    EXPECT_EQ(manager.findPicture("Sheet", "button"), manager.getTexture("button"));
    EXPECT_EQ(manager.findSound("Click"), manager.getSound("Click"));
    EXPECT_TRUE(manager.hasTextureAtlas("Sheet"));
    EXPECT_TRUE(manager.hasSound("Click"));

    EXPECT_EQ(manager.findTexture("PlayBtn"), nullptr);
    EXPECT_EQ(manager.findTextureAtlas("Single"), nullptr) << "a single picture is no atlas";
    EXPECT_EQ(manager.findPicture("Sheet", "PlayBtn"), nullptr);
    EXPECT_EQ(manager.findPicture("UI_Layer", "button"), nullptr) << "the region of another atlas";
    EXPECT_EQ(manager.findSound("victory"), nullptr);
    EXPECT_FALSE(manager.hasTextureAtlas("UI_Layer"));
    EXPECT_FALSE(manager.hasSound("Single"));
}

// One file that cannot be loaded. The expected text is only the start of the message, since a
// reason may follow the name.
struct BadFile {
    const char* what;
    std::string name;
    Bytes bytes;
    std::string expected;
};

TEST(AssetManager, BadFilesAreReportedByNameAndTheLoadStillEnds)
{
    Pack pack;
    // The first picture keeps a PNG signature and the XML its opening bracket, so they count as
    // undecodable, whereas "hello" fits no kind. The lonely atlas is reported under the picture it
    // lacks, without the extension, and not under its own name.
    const std::vector<BadFile> cases = {
        {"broken picture", "Broken", text("\x89PNG\r\n\x1a\n garbage"), AssetManager::UNDECODABLE_ASSET + "Broken"},
        {"broken xml", "BadXml", text("<TextureAtlas"), AssetManager::UNDECODABLE_ASSET + "BadXml"},
        {"unknown bytes", "Mystery", text("hello"), AssetManager::UNKNOWN_KIND + "Mystery"},
        {"atlas without picture", "LonelyXml",
         text(
             R"(<TextureAtlas imagePath="Nowhere.png"><SubTexture name="x" x="0" y="0" width="1" height="1"/></TextureAtlas>)"),
         AssetManager::MISSING_ASSET + "Nowhere"},
        {"sound without a device", "Click", pack.wav, AssetManager::UNDECODABLE_ASSET + "Click"},
    };
    for (const BadFile& c : cases) {
        AssetManager manager; // no sound device
        // The good file goes in first, so the bad one is also the last of the queue and must not
        // hold back the final 1.0.
        manager.enqueue(EmbeddedFile{"Single", pack.single});
        manager.enqueue(EmbeddedFile{c.name, c.bytes});
        const Load load = loadAll(manager);
        // An assertion and not an expectation, because the next line reads the first error.
        ASSERT_EQ(load.errors.size(), 1u) << c.what;
        EXPECT_TRUE(load.errors[0].starts_with(c.expected)) << c.what << ": " << load.errors[0];
        EXPECT_EQ(load.ratios.back(), 1.0) << c.what;
        EXPECT_EQ(std::count(load.ratios.begin(), load.ratios.end(), 1.0), 1) << c.what;
        EXPECT_TRUE(manager.hasTexture("Single")) << c.what << ": the good file is still there";
    }
}

TEST(AssetManager, EmptyQueueStillEndsWithOne)
{
    AssetManager manager;
    const Load load = loadAll(manager);
    // With no files there is no fraction to compute, yet a caller waiting for 1.0 must still get
    // it.
    EXPECT_EQ(load.ratios, (std::vector<double>{0, 1.0}));
}

TEST(AssetManager, LoadNowReturnsTheErrors)
{
    AssetManager manager;
    const Bytes junk = text("junk");
    manager.enqueue(EmbeddedFile{"Junk", junk});
    // Needs no clock or callbacks: the queue is finished on return and the errors are the result.
    const auto errors = manager.loadQueueNow();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], AssetManager::UNKNOWN_KIND + "Junk");
}

} // namespace

// Two atlases on one page: each has its own picture file with the page's bytes. Both must draw
// from one texture (the renderer batches by texture), while a picture with other bytes stays a
// texture of its own.
TEST(AssetManager, PicturesWithTheSameBytesShareOneTexture)
{
    const Bytes page = png(64, 32);
    const Bytes pageCopy = page; // equal bytes in another buffer, as two files of a pack may be
    // It has the page's size, so only the content can tell the two apart.
    const Bytes other = displaytest::encodedPng(64, 32, 0xFF00FF00);
    const Bytes firstXml = text(
        R"(<TextureAtlas imagePath="First.png"><SubTexture name="a" x="0" y="0" width="8" height="8"/></TextureAtlas>)");
    const Bytes secondXml = text(
        R"(<TextureAtlas imagePath="Second.png"><SubTexture name="b" x="8" y="0" width="8" height="8"/></TextureAtlas>)");
    AssetManager manager;
    // Here each picture comes before its descriptor, the reverse of the order in Pack.
    manager.enqueue(std::vector<EmbeddedFile>{
        {"First", page}, {"FirstXml", firstXml}, {"Second", pageCopy}, {"SecondXml", secondXml}, {"Other", other}});
    EXPECT_TRUE(manager.loadQueueNow().empty());

    EXPECT_EQ(manager.getTexture("First"), manager.getTexture("Second"));
    EXPECT_NE(manager.getTexture("Other"), manager.getTexture("First"));
    const display::TexturePtr a = manager.getTextureAtlas("First")->getTexture("a");
    const display::TexturePtr b = manager.getTextureAtlas("Second")->getTexture("b");
    ASSERT_TRUE(a && b);
    // The regions a and b are different textures cut at x 0 and x 8; what they share is the root
    // beneath them.
    EXPECT_EQ(a->root(), b->root());
    EXPECT_EQ(manager.findPicture("Second", "a"), nullptr) << "each atlas keeps only its own regions";
    manager.purge(); // the shared texture is disposed once, through either name
}
