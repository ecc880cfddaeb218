// The tiled background on the shared animation clock (advanced by hand): tiles of a record,
// colour changes that cancel what runs, and the low-memory blink whose delayed restore must
// never undo a later colour.
#include "TiledBackground.h"

#include "API/Config.h"
#include "BackgroundTint.h"
#include "EmbeddedAssets.h"
#include "platform/display/DisplayHost.h"
#include "platform/display/Texture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Builds a background from the embedded atlas on a stage of 640 by 960, with textures, stage size
// and the low-memory answer supplied by callbacks. Nothing moves by itself: a test calls for a
// colour change, advances the shared juggler in small steps and then compares the tiles with
// colours worked out from the background's record. The juggler is common to all displays, so
// advancing it moves whatever is still on it. The blink tests run once for each answer to the
// low-memory question.
class TiledBackgroundTest : public ::testing::Test {
protected:
    std::unique_ptr<TiledBackground> make(bool lowMemory)
    {
        const assets::EmbeddedFile* descriptor = EmbeddedAssets::find("Background2_AtlasXML");
        TiledBackground::Environment environment;
        environment.texture = [](const std::string& name) -> display::TexturePtr {
            const assets::EmbeddedFile* file = EmbeddedAssets::find(name);
            return file ? display::Texture::fromEncoded(file->bytes, name) : nullptr;
        };
        environment.stageWidth = [] { return 640; };
        environment.stageHeight = [] { return 960; };
        environment.lowMemory = [lowMemory] { return lowMemory; };
        auto background = std::make_unique<TiledBackground>(
            std::string(reinterpret_cast<const char*>(descriptor->bytes.data()), descriptor->bytes.size()),
            std::move(environment));
        background->build();
        return background;
    }
    static void advance(double seconds)
    {
        // Goes in steps of 0.05, so 0.1 takes two steps, and a time between two steps runs on to
        // the next one: 0.12 would advance by 0.15.
        for (double t = 0; t < seconds; t += 0.05)
            display::DisplayHost::sharedJuggler().advanceTime(0.05);
    }
    static std::uint32_t startColor(const char* id) { return Config::backgroundData(id)->sColor; }
    // The expected colour at progress p, worked out from the record's start and end colours and
    // not read from a tile.
    static std::uint32_t colorAt(const char* id, double p)
    {
        const BackgroundRecord* r = Config::backgroundData(id);
        return BackgroundTint::at(r->sColor, r->eColor, p);
    }
};

TEST_F(TiledBackgroundTest, ARecordTilesTheStageAtItsStartColour)
{
    auto background = make(false);
    background->loadBackgroundSet("5"); // double: 2 x 640 by 2 x 960 in steps of 512
    // 1280 / 512 = 2.5 and 1920 / 512 = 3.75, rounded up to 3 columns and 4 rows: 12 tiles on each
    // layer. The layer's scale of 0.5 brings the doubled area back to the size of the stage.
    EXPECT_EQ(background->tiles().size(), 12u);
    EXPECT_EQ(background->tilesLayer2().size(), 12u);
    EXPECT_FLOAT_EQ(background->tileLayer()->scaleX(), 0.5f);
    for (const auto& tile : background->tiles())
        EXPECT_EQ(tile->color(), startColor("5"));

    background->loadBackgroundSet("2"); // not double: steps of 128
    // 640 / 128 = 5 columns and 960 / 128 = 7.5, rounded up to 8 rows. The last tile stands at 4 x
    // 128 = 512 and 7 x 128 = 896, and reaches past the lower edge of the stage.
    EXPECT_EQ(background->tiles().size(), 5u * 8u);
    EXPECT_FLOAT_EQ(background->tileLayer()->scaleX(), 1.0f);
    EXPECT_EQ(background->tiles().back()->x(), 512);
    EXPECT_EQ(background->tiles().back()->y(), 896);

    // Moves the tiles off their start colour first; otherwise loading the same background again
    // could reset them unnoticed.
    background->setBackgroundColor(0.5);
    background->loadBackgroundSet("2");
    EXPECT_EQ(background->tiles().front()->color(), colorAt("2", 0.5)) << "the background shown already stays as it is";
    background->loadBackgroundSet("no such background");
    EXPECT_EQ(background->activeBackgroundSet(), "2");
}

// A blink, and on a low-memory device its restore a little later, are cancelled by any colour
// change or background load that comes in between: the later colour stays.
TEST_F(TiledBackgroundTest, ALaterColourChangeCancelsTheBlinkAndItsRestore)
{
    struct Change {
        const char* what;
        std::function<void(TiledBackground&)> act;
        std::uint32_t expected;
    };
    const std::vector<Change> changes = {
        {"progress colour", [](TiledBackground& b) { b.setBackgroundColor(0.5); }, colorAt("1", 0.5)},
        {"hint gold", [](TiledBackground& b) { b.setToBackgroundColor(0xFFC612); }, 0xFFC612},
        {"animation to the end", [](TiledBackground& b) { b.animateToBackgroundColor(1, 0.3); }, colorAt("1", 1)},
        {"another background", [](TiledBackground& b) { b.loadBackgroundSet("3"); }, startColor("3")},
    };
    for (bool lowMemory : {true, false}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.what) + (lowMemory ? ", low memory" : ""));
            auto background = make(lowMemory);
            background->loadBackgroundSet("1");
            background->flashBackgroundColor(0xCC0000, 0.25, 4, true);
            advance(0.1);
            if (lowMemory) {
                EXPECT_EQ(background->tiles().front()->color(), 0xCC0000u) << "red at once";
                EXPECT_TRUE(background->hasPendingRestore());
            }
            change.act(*background);
            // Checked at once, before the clock moves: the change itself has to drop the restore,
            // not the passing of time.
            EXPECT_FALSE(background->hasPendingRestore());
            // Two seconds are longer than either kind of blink takes, so a restore that was still
            // waiting would have overwritten the new colour by now.
            advance(2);
            EXPECT_FALSE(background->isAnimating());
            for (const auto& tile : background->tiles())
                ASSERT_EQ(tile->color(), change.expected);
        }
    }
}

TEST_F(TiledBackgroundTest, ABlinkLeftAloneRestoresTheColourItHad)
{
    for (bool lowMemory : {true, false}) {
        SCOPED_TRACE(lowMemory ? "low memory" : "animated");
        auto background = make(lowMemory);
        background->loadBackgroundSet("1");
        // A colour other than the start colour, so a blink that fell back to the start colour
        // would fail.
        background->setBackgroundColor(0.25);
        background->flashBackgroundColor(0xCC0000, 0.25, 4, true);
        // Each wait is just long enough: 0.3 is a little over the 0.25 passed to the blink, and
        // 1.1 a little over 4 x 0.25 = 1.
        advance(lowMemory ? 0.3 : 1.1);
        EXPECT_FALSE(background->hasPendingRestore());
        EXPECT_FALSE(background->isAnimating());
        EXPECT_EQ(background->tiles().front()->color(), colorAt("1", 0.25));
    }
}

} // namespace
