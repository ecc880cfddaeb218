// The whole game in-process on the headless runtime as an Android device with the Google game
// service: Play creates its client and signs in silently when the player was signed in before;
// a sign-in is remembered for the next start, a failed one changes nothing; the first sign-in
// reports what the player had achieved before, once per player record.
#include "GameHarness.h"

#include "API/Config.h"
#include "PlayerRecord.h"
#include "TestSettings.h"
#include "UI/GameUI.h"
#include "Utils/DeviceCapabilities.h"
#include "Utils/LocalStorage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using coretest::Game;
using nlohmann::json;

namespace {

json storedRecord()
{
    std::ifstream in(LocalStorage::filePath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    return json::accept(text) ? json::parse(text).value("userData", json()) : json();
}

class GoogleGamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalStorage::reset();
        DeviceCapabilities::reset();
    }
    void TearDown() override
    {
        game.reset();
        dir.reset();
        LocalStorage::reset();
        DeviceCapabilities::reset();
    }

    // Runs an Android game to its Play button, lets `prepare` change the record, taps Play and
    // runs until the service's answers are in. Answers the service calls made from Play on.
    std::vector<std::string> play(const std::function<void(json&)>& prepare, bool signInSucceeds = true,
                                  bool supported = true)
    {
        dir = std::make_unique<headless::TempDir>("google-games-e2e"); // a new device each time
        game = std::make_unique<Game>("android", dir->path(), true, headless::settingsWithGoogleGamesIds());
        game->fakes.playGames->supported = supported;
        game->fakes.playGames->signInSucceeds = signInSucceeds;
        if (!game->runToPlay())
            return {"no Play button"};
        prepare(*TalvoroGame::userData());
        TalvoroGame::saveUserData();
        game->fakes.log.clear();
        game->tapPlay();
        game->driver().runSeconds(0.5);
        std::vector<std::string> calls;
        for (const std::string& call : game->fakes.log.calls())
            if (call.starts_with("playGames."))
                calls.push_back(call);
        return calls;
    }

    // A record with every level of these sets completed, level i in 10 + i seconds.
    static void completeSets(json& record, std::initializer_list<const char*> sets)
    {
        for (const char* set : sets)
            for (unsigned i = 0; i < Config::setData(set)->levels.size(); ++i)
                record[PlayerRecord::LEVEL_COMPLETED][std::string(set) + "_" + std::to_string(i)] = 10 + i;
    }
    static std::int64_t totalMs(const char* set)
    {
        const std::int64_t n = static_cast<std::int64_t>(Config::setData(set)->levels.size());
        return (10 * n + n * (n - 1) / 2) * 1000;
    }

    std::unique_ptr<Game> game;
    std::unique_ptr<headless::TempDir> dir;
};

} // namespace

// Whether Play signs in follows the record's wish; a success is remembered and catches up, a
// failure keeps the wish for the next start; without the service nothing is made.
TEST_F(GoogleGamesTest, PlaySignsInSilentlyOnlyWhenThePlayerWasSignedInBefore)
{
    struct Case {
        const char* name;
        json wish; // AttemptGoogleGamesLogin, null: absent
        bool succeeds;
        bool supported;
        std::vector<std::string> calls;
        json wishAfter;
        bool caughtUp;
    };
    const Case cases[] = {
        {"first start", nullptr, true, true, {"playGames.create()"}, nullptr, false},
        {"signed out before", false, true, true, {"playGames.create()"}, false, false},
        {"signed in before", true, true, true, {"playGames.create()", "playGames.signIn()"}, true, true},
        {"silent sign-in fails", true, false, true, {"playGames.create()", "playGames.signIn()"}, true, false},
        {"no service", true, true, false, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalStorage::reset();
        DeviceCapabilities::reset();
        const auto calls = play(
            [&](json& record) {
                if (!c.wish.is_null())
                    record[TalvoroGame::ATTEMPT_GOOGLE_GAMES_LOGIN] = c.wish;
            },
            c.succeeds, c.supported);
        EXPECT_EQ(calls, c.calls);
        const json stored = storedRecord();
        EXPECT_EQ(stored.value(TalvoroGame::ATTEMPT_GOOGLE_GAMES_LOGIN, json()), c.wishAfter);
        EXPECT_EQ(stored.value(TalvoroGame::GOOGLE_GAMES_DATA_FIXED, false), c.caughtUp);
        EXPECT_EQ(stored.value(TalvoroGame::GOOGLE_GAMES_DATA_FIXED_AGAIN, false), c.caughtUp);
        EXPECT_EQ(TalvoroGame::ui()->loadingCount(), 0) << "the loading cover is lowered again";
        game.reset();
    }
}

// The catch-up at a sign-in reports each complete set's achievement and total time in set order,
// the all-sets achievement only when every set is complete, and runs while either flag is unset.
TEST_F(GoogleGamesTest, FirstSignInReportsWhatWasAchievedBefore)
{
    const GoogleGamesIds ids = headless::testGoogleGamesIds();
    std::vector<std::string> everySet;
    for (const auto& [id, set] : Config::allSetData()) {
        everySet.push_back("playGames.unlockAchievement(" + ids.setAchievements.at(id) + ")");
        everySet.push_back("playGames.submitScore(" + ids.setLeaderboards.at(id) + "," +
                           std::to_string(totalMs(id.c_str())) + ")");
    }
    everySet.push_back(std::string("playGames.unlockAchievement(") + ids.allSetsAchievement + ")");
    const std::vector<std::string> signIn{"playGames.create()", "playGames.signIn()"};
    auto after = [&](std::vector<std::string> reports) {
        reports.insert(reports.begin(), signIn.begin(), signIn.end());
        return reports;
    };

    struct Case {
        const char* name;
        std::function<void(json&)> record;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"no set complete", [](json& r) { r[PlayerRecord::LEVEL_COMPLETED]["1_0"] = 12; }, after({})},
        {"sets 1 and 3, a set short of one level and odd keys",
         [](json& r) {
             completeSets(r, {"1", "3"});
             completeSets(r, {"2"});
             r[PlayerRecord::LEVEL_COMPLETED].erase("2_0");
             r[PlayerRecord::LEVEL_COMPLETED]["2_0_extra"] = 5; // not a level key
             r[PlayerRecord::LEVEL_COMPLETED]["2"] = 5;
         },
         after({"playGames.unlockAchievement(" + ids.setAchievements.at("1") + ")",
                "playGames.submitScore(" + ids.setLeaderboards.at("1") + "," + std::to_string(totalMs("1")) + ")",
                "playGames.unlockAchievement(" + ids.setAchievements.at("3") + ")",
                "playGames.submitScore(" + ids.setLeaderboards.at("3") + "," + std::to_string(totalMs("3")) + ")"})},
        {"every set",
         [](json& r) {
             completeSets(r, {"1", "2", "3", "4", "5"});
         },
         after(everySet)},
        {"caught up once only",
         [](json& r) {
             completeSets(r, {"1"});
             r[TalvoroGame::GOOGLE_GAMES_DATA_FIXED] = true;
         },
         after({"playGames.unlockAchievement(" + ids.setAchievements.at("1") + ")",
                "playGames.submitScore(" + ids.setLeaderboards.at("1") + "," + std::to_string(totalMs("1")) + ")"})},
        {"caught up twice",
         [](json& r) {
             completeSets(r, {"1"});
             r[TalvoroGame::GOOGLE_GAMES_DATA_FIXED] = true;
             r[TalvoroGame::GOOGLE_GAMES_DATA_FIXED_AGAIN] = true;
         },
         after({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalStorage::reset();
        DeviceCapabilities::reset();
        const auto calls = play([&](json& record) {
            record[TalvoroGame::ATTEMPT_GOOGLE_GAMES_LOGIN] = true;
            c.record(record);
        });
        EXPECT_EQ(calls, c.calls);
        const json stored = storedRecord();
        EXPECT_EQ(stored.value(TalvoroGame::GOOGLE_GAMES_DATA_FIXED, false), true);
        EXPECT_EQ(stored.value(TalvoroGame::GOOGLE_GAMES_DATA_FIXED_AGAIN, false), true);
        EXPECT_EQ(TalvoroGame::ui()->loadingCount(), 0);
        game.reset();
    }
}

// Signing out from the settings panel answers true and ends the silent sign-in at later starts.
TEST_F(GoogleGamesTest, SignOutIsRememberedForTheNextStart)
{
    const auto calls = play([](json& record) { record[TalvoroGame::ATTEMPT_GOOGLE_GAMES_LOGIN] = true; });
    ASSERT_EQ(calls, (std::vector<std::string>{"playGames.create()", "playGames.signIn()"}));
    ASSERT_TRUE(game->fakes.playGames->signedIn);
    std::vector<bool> answers;
    TalvoroGame::googleGamesLogout([&](bool ok) { answers.push_back(ok); });
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(game->fakes.playGames->signedIn);
    game->driver().runFrames(1); // saves land at the end of the frame
    EXPECT_EQ(storedRecord().value(TalvoroGame::ATTEMPT_GOOGLE_GAMES_LOGIN, json()), false);

    // The next start of the same device makes the client and does not sign in.
    game.reset();
    LocalStorage::reset();
    DeviceCapabilities::reset();
    game = std::make_unique<Game>("android", dir->path(), true, headless::settingsWithGoogleGamesIds());
    ASSERT_TRUE(game->runToPlay());
    game->fakes.log.clear();
    game->tapPlay();
    EXPECT_FALSE(game->fakes.log.contains("playGames.signIn()"));
}
