/*
 * Logs the Play games calls and keeps a signed-in flag that follows them. Signing in changes the
 * flag only when the outcome is released, whereas signing out changes it at once and queues
 * nothing. Unlocks, submits and views have no listener to answer, so the log is their only trace.
 */
#pragma once

#include "ServiceLog.h"

#include "platform/services/PlayGamesClient.h"
#include "platform/services/ServiceQueue.h"

namespace fakes {

/// Records Play games calls; a sign-in queues the outcome the test chose until released.
class FakePlayGamesClient : public services::PlayGamesClient {
public:
    FakePlayGamesClient(ServiceLog& log, services::ServiceQueue& outcomes) : mLog(log), mOutcomes(outcomes) {}

    bool supported = true;
    // A test may set this directly to start with a player signed in, without any call or report.
    bool signedIn = false;
    /// Outcome of the next sign-in.
    bool signInSucceeds = true;

    bool isSupported() const override { return supported; }
    void create() override { mLog.add("playGames.create()"); }
    void signIn() override
    {
        mLog.add("playGames.signIn()");
        mOutcomes.post([this, ok = signInSucceeds] {
            // Set before the listeners run, so they already see the new state; a failure leaves
            // the player signed out.
            signedIn = ok;
            ok ? signInSucceeded() : signInFailed("fake failure");
        });
    }
    void signOut() override
    {
        mLog.add("playGames.signOut()");
        signedIn = false;
    }
    bool isSignedIn() const override { return signedIn; }
    void unlockAchievement(const std::string& id) override
    {
        mLog.add("playGames.unlockAchievement(" + id + ")",
                 "playGames.unlockAchievement(" + ServiceLog::named(id, "achievementId") + ")");
    }
    void submitScore(const std::string& leaderboard, std::int64_t value) override
    {
        // A score of 1200 for board "a" gives playGames.submitScore(a,1200) as the first text; the
        // second differs only in how the board is written.
        mLog.add("playGames.submitScore(" + leaderboard + "," + std::to_string(value) + ")",
                 "playGames.submitScore(" + ServiceLog::named(leaderboard, "leaderboardId") + "," +
                     std::to_string(value) + ")");
    }
    void showAchievements() override { mLog.add("playGames.showAchievements()"); }
    void showLeaderboards() override { mLog.add("playGames.showLeaderboards()"); }

private:
    ServiceLog& mLog;
    services::ServiceQueue& mOutcomes;
};

} // namespace fakes
