// The whole game in-process on the headless runtime: the way from the splash to the main menu
// over its background, the storage file it leaves, the one-shot analytics events
// across two runs, the Kindle's shorter stage and start-ups on damaged storage files.
#include "GameHarness.h"

#include "API/Config.h"
#include "BackgroundTint.h"
#include "PlayerRecord.h"
#include "TiledBackground.h"
#include "UI/GameUI.h"
#include "UI/widgets/ProgressBar.h"
#include "Utils/DeviceCapabilities.h"
#include "Utils/LocalStorage.h"
#include "platform/assets/AssetManager.h"
#include "platform/display/Image.h"
#include "platform/runtime/NativeBitmap.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

using coretest::Game;
using coretest::Screenshot;
using nlohmann::json;

namespace {

constexpr std::uint32_t SPLASH_GREY = 0x3A3A3A;
// The background the main menu shows after Play: that of set "1", at its start colour.
const std::string& menuBackground() { return Config::setData("1")->backgroundSet; }
std::uint32_t menuBackgroundStart() { return Config::backgroundData(menuBackground())->sColor; }
constexpr char GARBAGE[] = "\x89PNG\r\n\x1a\n\0\x01\xff garbage";

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Writes the storage file of a desktop run with its data in `dir`, and answers its path.
std::filesystem::path writeStorageFile(const headless::TempDir& dir, const std::string& bytes)
{
    const auto file = dir.path() / "data" / "talvoro" / "localstorage.file";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

std::vector<std::filesystem::path> filesContaining(const std::filesystem::path& dir, const std::string& part)
{
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.path().filename().string().find(part) != std::string::npos)
            found.push_back(entry.path());
    return found;
}

int count(const fakes::ServiceLog& log, const std::string& call)
{
    return static_cast<int>(std::count(log.calls().begin(), log.calls().end(), call));
}

// Channels of a colour as seen through a tint: each channel at most the tint's, and the three
// in the tint's proportions (the picture under the tint is a grey pattern).
void expectTintedBy(std::uint32_t pixel, std::uint32_t tint)
{
    const double r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    const double tr = (tint >> 16) & 0xFF, tg = (tint >> 8) & 0xFF, tb = tint & 0xFF;
    EXPECT_LE(r, tr + 1);
    EXPECT_LE(g, tg + 1);
    EXPECT_LE(b, tb + 1);
    ASSERT_GT(r, 0);
    EXPECT_NEAR(g / r, tg / tr, 0.05) << std::hex << pixel;
    EXPECT_NEAR(b / r, tb / tr, 0.05) << std::hex << pixel;
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalStorage::reset();
        DeviceCapabilities::reset();
    }
    void TearDown() override
    {
        LocalStorage::reset();
        DeviceCapabilities::reset();
    }
    headless::TempDir mDir{"core-e2e"};
};

TEST_F(StartupTest, FirstRunGoesFromSplashThroughLoadingAndPlayToTheFirstBackground)
{
    Game game("desktop", mDir.path());

    // First frame: the root has taken the splash over; loading has just begun.
    auto splash = game.screenshot(mDir.path() / "splash.png");
    ASSERT_TRUE(splash->valid());
    ASSERT_NE(game.root(), nullptr);
    const auto& bar = game.root()->progressBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(splash->at(10, 10), SPLASH_GREY) << "background";
    EXPECT_EQ(splash->at(630, game.game->displayStageHeight() - 10), SPLASH_GREY) << "background";
    const std::uint32_t insetColour = splash->at(320, 800);
    EXPECT_NE(insetColour, SPLASH_GREY) << "the inset stands out from the background";
    bool logoSeen = false;
    for (float x = 100; x < 540 && !logoSeen; x += 4)
        for (float y = 330; y < 420 && !logoSeen; y += 4) {
            const std::uint32_t c = splash->at(x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            logoSeen = std::max({r, g, b}) - std::min({r, g, b}) > 80; // a coloured letter tile
        }
    EXPECT_TRUE(logoSeen) << "the logo's coloured tiles";

    // Part-way through loading the bar is lit from its left edge only.
    ASSERT_TRUE(game.driver().runUntil([&] { return bar->ration() > 0.3 && bar->ration() < 0.8; }, 5));
    const display::Rectangle barBounds = bar->getBounds(game.root());
    auto loading = game.screenshot(mDir.path() / "loading.png");
    const float barY = barBounds.y + barBounds.height / 2;
    const std::uint32_t lit = loading->at(barBounds.x + barBounds.width * 0.1f, barY);
    const std::uint32_t unlit = loading->at(barBounds.x + barBounds.width * 0.95f, barY);
    EXPECT_GT(lit & 0xFF, 0x90u) << std::hex << lit;
    EXPECT_LT(unlit & 0xFF, 0x40u) << std::hex << unlit;
    EXPECT_EQ(loading->at(10, 10), SPLASH_GREY);

    // The Play button: the bar is gone, the green button is where it says it is.
    ASSERT_TRUE(game.runToPlay());
    EXPECT_EQ(game.root()->progressBar(), nullptr);
    const display::Rectangle play = game.root()->playButton()->getBounds(game.root());
    auto playShot = game.screenshot(mDir.path() / "play.png");
    const std::uint32_t green = playShot->at(play.x + 10, play.y + play.height / 2);
    EXPECT_GT((green >> 8) & 0xFF, ((green >> 16) & 0xFF) + 40) << std::hex << green;
    EXPECT_EQ(playShot->at(10, 10), SPLASH_GREY);
    // The inset, the logo and the Play button are drawn from one page, which Play lets go.
    const display::TexturePtr splashPage = TalvoroGame::assets()->getTextureAtlas("Splash_Layer")->texture();
    for (int index : {1, 2}) {
        const auto image = std::dynamic_pointer_cast<display::Image>(game.root()->getChildAt(index));
        ASSERT_NE(image, nullptr) << index;
        EXPECT_EQ(image->texture()->root(), splashPage.get()) << index;
    }
    EXPECT_EQ(TalvoroGame::assets()->getTexture("PlayBtn")->root(), splashPage.get());
    // A lost GPU context loses the page too; it comes back as it was, white square included.
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    game.driver().runFrames(2);
    auto restored = game.screenshot(mDir.path() / "play-restored.png");
    int differing = 0;
    for (float x = 0; x < 640; x += 5)
        for (float y = 0; y < static_cast<float>(game.game->displayStageHeight()); y += 5)
            differing += playShot->at(x, y) != restored->at(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_TRUE(splashPage->whiteTexel().has_value());

    // Play: the main menu over the background of set "1" at its start colour, which shows
    // beside and below the sets panel.
    game.tapPlay();
    EXPECT_EQ(game.root()->playButton(), nullptr);
    EXPECT_TRUE(splashPage->isDisposed());
    EXPECT_FALSE(TalvoroGame::assets()->hasTextureAtlas("Splash_Layer"));
    EXPECT_TRUE(TalvoroGame::assets()->hasTextureAtlas("UI_Layer"));
    ASSERT_NE(game.root()->background(), nullptr);
    EXPECT_EQ(game.root()->background()->activeBackgroundSet(), menuBackground());
    for (const auto& tile : game.root()->background()->tiles())
        EXPECT_EQ(tile->color(), menuBackgroundStart());
    EXPECT_EQ(game.root()->numChildren(), 4) << "background, scenes, heads-up display, dialogs";
    auto shot = game.screenshot(mDir.path() / "background.png");
    for (float x : {10.0f, 630.0f})
        for (float y : {150.0f, 500.0f, static_cast<float>(game.game->displayStageHeight()) - 10}) {
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
            expectTintedBy(shot->at(x, y), menuBackgroundStart());
        }

    // The storage file holds the record of a first run, as JSON.
    const std::filesystem::path file = LocalStorage::filePath();
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const std::string bytes = readFile(file);
    ASSERT_TRUE(json::accept(bytes)) << bytes;
    const json stored = json::parse(bytes);
    for (const char* option : {"soundOption", "musicOption", "shakeOption"})
        EXPECT_EQ(stored.at(option), true) << option;
    const json& record = stored.at("userData");
    EXPECT_EQ(record.at("lastLevel"), "1_0");
    EXPECT_EQ(record.at("hints"), 5);
    EXPECT_EQ(record.at("hintTutorialSeen"), false);
    for (const char* table : {"levelCompleted", "levelProgress", "highScores"})
        EXPECT_EQ(record.at(table), json::object()) << table;
}

// The screens reach the background through the registry, from Play on, and only while the root
// that runs it exists.
TEST_F(StartupTest, TheBackgroundIsHandedOutFromPlayOnWhileTheRootLives)
{
    {
        Game game("desktop", mDir.path());
        ASSERT_TRUE(game.runToPlay());
        EXPECT_EQ(TalvoroGame::backgroundControl(), nullptr) << "no background before Play";
        game.tapPlay();
        EXPECT_EQ(TalvoroGame::backgroundControl(), static_cast<BackgroundControl*>(game.root()));
    }
    EXPECT_EQ(TalvoroGame::backgroundControl(), nullptr);
}

// A set's level i is tinted i / 48 of the way from its background's start colour to its end
// colour, so the last level of every set shows 47/48 of the way and the end colour itself never.
TEST_F(StartupTest, TheLastLevelOfEverySetIsTintedFortySevenFortyEighthsOfTheWay)
{
    for (const auto& [id, set] : Config::allSetData()) {
        SCOPED_TRACE("set " + id);
        LocalStorage::reset();
        headless::TempDir dir{"core-e2e-tint"};
        Game game("desktop", dir.path());
        ASSERT_TRUE(game.runToPlay());
        game.tapPlay();
        ASSERT_EQ(set.levels.size(), 48u);
        ASSERT_TRUE(TalvoroGame::ui()->startLevel(id, 47, {false, true}));
        game.driver().runSeconds(3);

        const BackgroundRecord* record = Config::backgroundData(set.backgroundSet);
        ASSERT_NE(record, nullptr);
        const std::uint32_t expected = BackgroundTint::at(record->sColor, record->eColor, 47.0 / 48.0);
        EXPECT_NE(expected, record->eColor);
        ASSERT_NE(game.root()->background(), nullptr);
        EXPECT_EQ(game.root()->background()->activeBackgroundSet(), set.backgroundSet);
        ASSERT_FALSE(game.root()->background()->tiles().empty());
        for (const auto& tile : game.root()->background()->tiles())
            EXPECT_EQ(tile->color(), expected);
    }
}

// Android asks for the device's properties; the splash stays up until they are known, so the
// stage height and the push registration can take a Kindle into account.
TEST_F(StartupTest, AndroidSplashWaitsForTheDevicePropertiesAnswer)
{
    Game game("android", mDir.path(), /*answerServices=*/false);
    game.driver().runFrames(3);
    EXPECT_EQ(game.game->nativeSplashChildren(), 3u);
    EXPECT_EQ(TalvoroGame::sceneManager(), nullptr) << "start has not run yet";
    EXPECT_EQ(TalvoroGame::stageHeight(), 0);
    auto splash = game.screenshot(mDir.path() / "native.png");
    EXPECT_EQ(splash->at(10, 10), SPLASH_GREY);
    EXPECT_NE(splash->at(320, 800), SPLASH_GREY) << "the inset";
    // The native splash shows the inset and the logo cut from their page, pixel for pixel what
    // the general decoder makes of the page's areas.
    {
        const assets::EmbeddedFile* page = EmbeddedAssets::find(EmbeddedAssets::Splash_Layer);
        const assets::EmbeddedFile* descriptor = EmbeddedAssets::find(EmbeddedAssets::Splash_AtlasXML);
        ASSERT_TRUE(page && descriptor);
        pugi::xml_document regions;
        ASSERT_TRUE(regions.load_buffer(descriptor->bytes.data(), descriptor->bytes.size()));
        const auto whole = runtime::NativeBitmap::decode(page->bytes);
        int compared = 0;
        for (std::uint64_t child = 1; child < 16; ++child) {
            const auto shown = game.app().nativeStage().bitmap(child);
            if (!shown)
                continue;
            for (const char* name : {"BackgroundInset", "SplashLogo"}) {
                const pugi::xml_node r =
                    regions.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", name);
                const SDL_Rect area{r.attribute("x").as_int(), r.attribute("y").as_int(), r.attribute("width").as_int(),
                                    r.attribute("height").as_int()};
                if (shown->width() != area.w || shown->height() != area.h)
                    continue;
                SCOPED_TRACE(name);
                ++compared;
                const auto expected = whole->crop(area);
                int differing = 0;
                for (int y = 0; y < area.h; ++y)
                    differing += std::memcmp(static_cast<const std::uint8_t*>(shown->surface()->pixels) +
                                                 static_cast<std::size_t>(y) * shown->surface()->pitch,
                                             static_cast<const std::uint8_t*>(expected->surface()->pixels) +
                                                 static_cast<std::size_t>(y) * expected->surface()->pitch,
                                             static_cast<std::size_t>(area.w) * 4) != 0;
                EXPECT_EQ(differing, 0) << "rows differ";
            }
        }
        EXPECT_EQ(compared, 2) << "the inset and the logo";
    }

    game.fakes.release();
    game.driver().runFrames(1);
    EXPECT_EQ(game.game->nativeSplashChildren(), 0u);
    EXPECT_NE(TalvoroGame::sceneManager(), nullptr);
    EXPECT_TRUE(game.runToPlay());
}

// On every start-up path the logical height is the display list's stage height, 20 less on a
// Kindle that has been recognised before the game takes over; such a Kindle skips push, and so
// does a device without the push settings.
TEST_F(StartupTest, LogicalStageHeightAndPushFollowTheDevice)
{
    struct Case {
        const char* device;
        bool answer; // the device-properties answer arrives (else the wait runs out)
        int shorter;
        bool push;
        bool credentials = true; // the push settings are given
    };
    const Case cases[] = {
        {"desktop", true, 0, false},        {"android", true, 0, true},
        {"android", true, 0, false, false}, {"kindle", true, Talvoro::KINDLE_BAR_HEIGHT, false},
        {"kindle", false, 0, true},         {"ios", true, 0, true},
        {"ios", true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.answer ? "" : ", no answer") + (c.credentials ? "" : ", no settings"));
        LocalStorage::reset();
        DeviceCapabilities::reset();
        headless::TempDir dir;
        GameSettings settings;
        if (c.credentials) {
            settings.androidGcmSenderId = "123456789012";
            settings.pushAppKey = "abcdefghijklmnopqrstuv";
            settings.pushAppSecret = "ABCDEFGHIJKLMNOPQRSTUV";
            settings.tokenServerHost = "tokens.example.test";
            settings.pushServiceHost = "push.example.test";
        }
        Game game(c.device, dir.path(), c.answer, settings);
        game.fakes.push->refuse = true; // no token, so nothing goes to a server
        ASSERT_TRUE(game.driver().runUntil([&] { return TalvoroGame::stageHeight() > 0; }, 3));
        EXPECT_EQ(TalvoroGame::stageWidth(), 640);
        EXPECT_EQ(TalvoroGame::stageHeight(), game.game->displayStageHeight() - c.shorter);
        EXPECT_EQ(game.game->displayStageHeight(), 1137) << "int(640 x 960 / 540)";
        bool registered = false;
        for (const std::string& call : game.fakes.log.calls())
            registered = registered || call.rfind("push.registerForPush(", 0) == 0;
        EXPECT_EQ(registered, c.push);
        EXPECT_EQ(DeviceCapabilities::isKindle(), std::string(c.device) == "kindle" && c.answer);
    }
}

TEST_F(StartupTest, OnboardingEventsAreLoggedOnceOnTheFirstStartOnly)
{
    const char* events[] = {"onboard_game_launch", "onboard_game_loaded", "onboard_select_play"};
    GameSettings settings;
    settings.analyticsKeyIOS = "ABCDEFGHIJ0123456789";
    {
        Game game("ios", mDir.path(), true, settings);
        ASSERT_TRUE(game.runToPlay());
        game.tapPlay();
        EXPECT_TRUE(game.fakes.log.contains("analytics.startSession(ABCDEFGHIJ0123456789)"));
        for (const char* event : events)
            EXPECT_EQ(count(game.fakes.log, std::string("analytics.logEvent(") + event + ")"), 1) << event;
        EXPECT_EQ(TalvoroGame::userData()->at("onboard_select_play"), true);
    }
    LocalStorage::reset();
    {
        Game game("ios", mDir.path(), true, settings);
        ASSERT_TRUE(game.runToPlay());
        game.tapPlay();
        for (const std::string& call : game.fakes.log.calls())
            EXPECT_EQ(call.find("analytics.logEvent(onboard_"), std::string::npos) << call;
    }
}

// Without the platform's analytics key the analytics client is left alone; the one-shot flags
// are still set, so a later run with a key does not log them either.
TEST_F(StartupTest, WithoutAnAnalyticsKeyNothingGoesToAnalytics)
{
    Game game("ios", mDir.path());
    ASSERT_TRUE(game.runToPlay());
    game.tapPlay();
    for (const std::string& call : game.fakes.log.calls())
        EXPECT_EQ(call.rfind("analytics.", 0), std::string::npos) << call;
    for (const char* flag : {"onboard_game_launch", "onboard_game_loaded", "onboard_select_play"})
        EXPECT_EQ(TalvoroGame::userData()->at(flag), true) << flag;
}

// Damaged storage files: the game still reaches Play and the background, the damaged bytes are
// kept aside, the new file is JSON, and what the player earned and can be read is kept.
TEST_F(StartupTest, DamagedStorageFilesStillStartTheGameAndKeepWhatCanBeKept)
{
    struct Case {
        const char* name;
        std::string bytes;
        // The file cannot be read as a storage object (else it is JSON whose record is repaired).
        bool damaged;
        // What the player record holds afterwards (checked field by field).
        json expected;
    };
    const json fresh = {{"lastLevel", "1_0"}, {"hints", 5}, {"levelCompleted", json::object()}};
    const std::vector<Case> cases = {
        {"empty", "", true, fresh},
        {"garbage", std::string(GARBAGE, sizeof GARBAGE - 1), true, fresh},
        {"a list, not a record", "[1,2,3]", true, fresh},
        {"truncated",
         R"({"userData":{"hints":2,"lastLevel":"2_3","levelCompleted":{"1_0":12,"1_1":3)",
         true,
         {{"lastLevel", "2_3"}, {"hints", 2}, {"levelCompleted", {{"1_0", 12}}}}},
        {"wrong types",
         R"({"soundOption":false,"userData":{"hints":"many","lastLevel":7,)"
         R"("levelCompleted":{"1_0":"fast","1_1":30,"9_0":4,"1_48":5},"levelProgress":[]}})",
         false,
         {{"lastLevel", "1_0"},
          {"levelCompleted", {{"1_1", 30}, {"9_0", 4}, {"1_48", 5}}},
          {"levelProgress", json::object()}}},
        // Cut before the hints (and the best times that follow them): a new player's record.
        {"cut before the hints",
         R"({"musicOption":true,"shakeOption":true,"soundOption":true,"userData":{"highScores":{},)"
         R"("hintTutorialSeen":true,"hi)",
         true, fresh},
        {"zero bytes after the hints",
         std::string(R"({"soundOption":true,"userData":{"highScores":{},"hints":1)") + std::string(64, '\0'), true,
         fresh},
        {"record not an object", R"({"userData":"hello","musicOption":false})", false, fresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalStorage::reset();
        headless::TempDir dir;
        const auto file = writeStorageFile(dir, c.bytes);

        Game game("desktop", dir.path());
        ASSERT_TRUE(game.runToPlay());
        game.tapPlay();
        EXPECT_EQ(game.root()->background()->activeBackgroundSet(), menuBackground());

        const json& record = *TalvoroGame::userData();
        for (const auto& [field, value] : c.expected.items())
            EXPECT_EQ(record.at(field), value) << field;
        const auto aside = filesContaining(dir.path(), LocalStorage::CORRUPT_SUFFIX);
        ASSERT_EQ(aside.size(), c.damaged ? 1u : 0u);
        if (c.damaged) {
            EXPECT_EQ(readFile(aside[0]), c.bytes) << "the damaged bytes are kept as they were";
        }
        // One-shot flags ride with the next write; a suspend writes everything pending.
        game.root()->onSuspend();
        const std::string now = readFile(file);
        ASSERT_TRUE(json::accept(now)) << now;
        EXPECT_EQ(json::parse(now).at("userData"), record);
    }
}

// Stored numbers no int can hold: the game starts, its counters show sane figures, and the record
// it writes back loads as the same record again.
TEST_F(StartupTest, WildStoredNumbersStartTheGameWithSaneFigures)
{
    struct Case {
        const char* name;
        const char* record;
        const char* hintsShown;
    };
    const std::vector<Case> cases = {
        {"hints 1e17", R"("hints":1e17)", "0"},
        {"hints 1e10", R"("hints":10000000000)", "0"},
        {"hints negative", R"("hints":-4)", "0"},
        {"best times 1e300", R"("hints":3,"levelCompleted":{"1_0":1e300,"1_1":20},"highScores":{"1_0":[1e300]})", "3"},
        {"saved times out of range",
         R"("hints":2,"levelProgress":{"1_0":{"time":5e9,"placedTiles":{}},"1_1":{"time":-1e300}})", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalStorage::reset();
        headless::TempDir dir;
        const auto file = writeStorageFile(
            dir,
            std::string(R"({"userData":{"lastLevel":"1_0","levelCompleted":{},"levelProgress":{},"highScores":{},)") +
                c.record + "}}");

        Game game("desktop", dir.path());
        ASSERT_TRUE(game.runToPlay());
        game.tapPlay();
        ASSERT_NE(TalvoroGame::ui(), nullptr);
        EXPECT_EQ(TalvoroGame::ui()->hintsText()->text(), c.hintsShown);

        // Saves wait for the end of a frame; suspend writes what is pending.
        game.root()->onSuspend();
        const json written = json::parse(readFile(file)).at("userData");
        EXPECT_EQ(written, *TalvoroGame::userData());
        const PlayerRecord::Repair again = PlayerRecord::repair(written);
        EXPECT_FALSE(again.changed) << again.record.dump();
        for (const auto& [key, best] : written.at("levelCompleted").items())
            EXPECT_TRUE(PlayerRecord::storedNumber(best)) << key;
        for (const auto& [key, entry] : written.at("levelProgress").items())
            EXPECT_TRUE(!entry.contains("time") || PlayerRecord::storedNumber(entry.at("time"))) << key;
    }
}

} // namespace
