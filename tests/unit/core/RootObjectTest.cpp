// The root object: the hint count and its event, saving the record, loading that completes once,
// and a pack with a missing or broken asset that ends the run with a message.
#include "../../e2e/core/GameHarness.h"

#include "PlayerRecord.h"
#include "UI/GameUI.h"
#include "Utils/DeviceCapabilities.h"
#include "Utils/LocalStorage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using nlohmann::json;

namespace {

// Checks the game's shared state from two sides. The hint tests work without a running game: they
// set the services and the storage up by hand, change the count and read the written file back
// from disk. The loading tests run a whole game through the harness and look at its root object,
// its exit code and the calls its fakes logged. Services, storage and device capabilities are
// reached without an object and outlast a test, so the fixtures reset what they use, and each run
// writes to a temporary directory of its own.
json readJson(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return json::parse(text.str());
}

class HintsTest : public ::testing::Test {
protected:
    // What an earlier test left is cleared before this test's own interface and storage go in. The
    // storage is pointed at the temporary directory before loadData(), so the load finds no record
    // there. The listener captures this fixture and must not be called once the test is over.
    void SetUp() override
    {
        TalvoroGame::resetServices();
        LocalStorage::reset();
        TalvoroGame::Services services;
        services.ui = mUi;
        TalvoroGame::setServices(services);
        mUi->addEventListener(TalvoroGame::HINTS_UPDATED_EVENT, [this](display::Event&) { ++mUpdates; });
        LocalStorage::Environment environment;
        environment.platform = TalvoroGame::UNKNOWN;
        environment.documentsDirectory = mDir.path();
        environment.applicationId = "talvoro";
        LocalStorage::initialize(environment);
        LocalStorage::loadData();
    }
    // Runs before the members are destroyed, so services and storage are reset while the interface
    // and the directory still exist.
    void TearDown() override
    {
        TalvoroGame::resetServices();
        LocalStorage::reset();
    }

    headless::TempDir mDir;
    std::shared_ptr<GameUI> mUi = std::make_shared<GameUI>(nullptr);
    int mUpdates = 0;
};

TEST_F(HintsTest, TheCountIsZeroWithoutARecordOrField)
{
    EXPECT_EQ(TalvoroGame::hints(), 0);
    // A count stored as text is not converted: "3" gives 0, just like a missing field.
    for (const json& record : {json::object(), json{{"hints", 0}}, json{{"hints", "3"}}}) {
        TalvoroGame::setUserData(record);
        EXPECT_EQ(TalvoroGame::hints(), 0) << record;
    }
    TalvoroGame::setUserData({{"hints", 7}});
    EXPECT_EQ(TalvoroGame::hints(), 7);
}

TEST_F(HintsTest, EverySetStoresSavesAndTellsTheHeadsUpDisplay)
{
    TalvoroGame::setUserData(PlayerRecord::defaultRecord());
    TalvoroGame::setHints(0);
    EXPECT_EQ(TalvoroGame::hints(), 0);
    // The same count is looked up in the record in memory and in the file, so a set that changed
    // just one of them fails.
    EXPECT_EQ(TalvoroGame::userData()->at("hints"), 0);
    EXPECT_EQ(readJson(LocalStorage::filePath()).at("userData").at("hints"), 0);
    EXPECT_EQ(mUpdates, 1);

    TalvoroGame::setHints(0);
    EXPECT_EQ(mUpdates, 2) << "also when the count did not change";
    TalvoroGame::setHints(-1);
    EXPECT_EQ(TalvoroGame::hints(), 0) << "a count is never below 0";
    EXPECT_EQ(mUpdates, 3);
    TalvoroGame::setHints(PlayerRecord::MAX_NUMBER);
    // The sum is formed before setHints() sees it, so it is setHints() that has to bring a count
    // above the maximum back down.
    TalvoroGame::setHints(TalvoroGame::hints() + 2);
    EXPECT_EQ(TalvoroGame::hints(), PlayerRecord::MAX_NUMBER) << "a reward on the largest count saturates";
}

// Without a runtime (tools, tests of one screen) each save writes the record at once, also a
// save of a record that did not change.
TEST_F(HintsTest, WithoutARuntimeEachSaveWritesTheRecordAtOnce)
{
    TalvoroGame::setUserData(PlayerRecord::defaultRecord());
    ASSERT_TRUE(TalvoroGame::saveUserData());
    EXPECT_EQ(readJson(LocalStorage::filePath()).at("userData"), PlayerRecord::defaultRecord());
    (*TalvoroGame::userData())["hints"] = 2;
    ASSERT_TRUE(TalvoroGame::saveUserData());
    EXPECT_EQ(readJson(LocalStorage::filePath()).at("userData").at("hints"), 2);
    // With the file gone, a save that skips an unchanged record would leave nothing behind.
    // Comparing contents alone could not tell a skipped write from a repeated one.
    std::filesystem::remove(LocalStorage::filePath());
    ASSERT_TRUE(TalvoroGame::saveUserData());
    ASSERT_TRUE(std::filesystem::exists(LocalStorage::filePath())) << "the same record saved again is written";
    EXPECT_EQ(readJson(LocalStorage::filePath()).at("userData").at("hints"), 2);
}

class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalStorage::reset();
        DeviceCapabilities::reset();
    }
    void TearDown() override { LocalStorage::reset(); }
    headless::TempDir mDir;
};

// The loader may report the end of the queue again; the set-up, the Play button and the one-shot
// event come once.
TEST_F(LoadingTest, TheEndOfLoadingRunsOnceWhenReportedTwice)
{
    GameSettings settings;
    settings.analyticsKeyIOS = "ABCDEFGHIJ0123456789";
    coretest::Game game("ios", mDir.path(), true, settings);
    ASSERT_TRUE(game.driver().runUntil([&] { return game.root() && game.root()->loadingComplete(); }, 5));
    // These two repeats arrive after loading is complete and before the run to the Play button;
    // the third, further down, arrives when the button is already there.
    game.root()->loadingProgress(1);
    game.root()->loadingProgress(1);
    ASSERT_TRUE(game.runToPlay());
    const auto button = game.root()->playButton();
    const std::size_t children = game.root()->numChildren();
    game.root()->loadingProgress(1);
    game.driver().runSeconds(1);
    EXPECT_EQ(game.root()->playButton(), button);
    EXPECT_EQ(game.root()->numChildren(), children) << "background, inset, logo and one Play button";
    EXPECT_EQ(children, 4u);
    // Each logged call with exactly this text adds 1, so a launch event sent again by a repeated
    // report would give 2 or more.
    int launches = 0;
    for (const std::string& call : game.fakes.log.calls())
        launches += call == "analytics.logEvent(onboard_game_launch)";
    EXPECT_EQ(launches, 1);
}

// A pack that lacks an asset, or holds a broken one, ends the run with a message that names it
// instead of leaving the loading screen up for ever.
TEST_F(LoadingTest, AMissingOrBrokenAssetEndsTheRunAndSaysWhat)
{
    static const unsigned char BROKEN[] = "this is not what it claims to be";
    // The splash page's descriptor without the Play button: the splash shows, the button is missing.
    std::string withoutPlay;
    for (const assets::EmbeddedFile& file : EmbeddedAssets::files())
        if (file.name == EmbeddedAssets::Splash_AtlasXML)
            withoutPlay.assign(file.bytes.begin(), file.bytes.end());
    const std::size_t playLine = withoutPlay.find("<SubTexture name=\"PlayBtn\"");
    ASSERT_NE(playLine, std::string::npos);
    // Removes the entry from its first character through the line break. If it starts at 100 and
    // the break is at 180, then 180 + 1 - 100 = 81 characters go, and the lines around it stay
    // whole. The assertion before it matters, because erasing from npos would throw.
    withoutPlay.erase(playLine, withoutPlay.find('\n', playLine) + 1 - playLine);
    struct Case {
        const char* asset;
        bool remove; // else its bytes are broken
        // Text that one of the loading errors must contain. It need not be the asset that was
        // damaged: a broken UI_Layer is reported through PlayBtnSelected, and a broken
        // Game_AtlasXML through Game_Layer.
        const char* named;
        const std::string* bytes = nullptr; // the bytes that replace the asset's, when given
    };
    const std::vector<Case> cases = {
        {"Splash_AtlasXML", false, "PlayBtn", &withoutPlay},
        {"UI_Layer", false, "PlayBtnSelected"},
        {"SFX_Victory", true, "SFX_Victory"},
        {"SFX_MenuSelect", false, "SFX_MenuSelect"},
        {"Background_Layer2_12", false, "Background_Layer2_12"},
        {"Game_AtlasXML", false, "Game_Layer"},
        {"FontXml", false, "FontXml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        LocalStorage::reset();
        // Declared before the game, so the directory is removed after the game has been destroyed.
        headless::TempDir dir;
        std::vector<assets::EmbeddedFile> pack;
        for (const assets::EmbeddedFile& file : EmbeddedAssets::files()) {
            // Other assets go into the pack unchanged. The one under test gets the case's own
            // bytes if there are any, else the broken text without its closing zero, and is left
            // out altogether when it is to be removed. The spans do not own their bytes: BROKEN is
            // static and withoutPlay is declared outside the loop, so both outlive each game.
            if (file.name != c.asset)
                pack.push_back(file);
            else if (c.bytes)
                pack.push_back(
                    {file.name, std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(c.bytes->data()),
                                                               c.bytes->size())});
            else if (!c.remove)
                pack.push_back({file.name, std::span<const unsigned char>(BROKEN, sizeof BROKEN - 1)});
        }
        coretest::Game game("desktop", dir.path(), true, {}, pack);
        const bool stillRunning = game.driver().runSeconds(10);
        EXPECT_FALSE(stillRunning) << "the run ended";
        EXPECT_EQ(game.app().exitCode(), TalvoroGame::EXIT_ASSETS_MISSING);
        // The root has to outlast the end of the run, since the error messages are read from it.
        ASSERT_NE(game.root(), nullptr);
        EXPECT_EQ(game.root()->playButton(), nullptr);
        std::string errors;
        for (const std::string& error : game.root()->loadingErrors())
            errors += error + "\n";
        EXPECT_NE(errors.find(c.named), std::string::npos) << errors;
        EXPECT_EQ(TalvoroGame::userData(), nullptr) << "nothing is set up on a broken pack";
    }
}

} // namespace
