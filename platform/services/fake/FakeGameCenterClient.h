/*
 * Plays the game service for a test: a call is logged at once, and its ending is posted to the
 * outcome queue. The success flags are read when the call is made, not when its outcome is
 * released, so a test sets them first and can give two waiting calls different endings. Only the
 * sign-in changes the client's own state, and it does so in two steps, at the call and at the
 * release.
 */
#pragma once

#include "ServiceLog.h"

#include "platform/services/GameCenterClient.h"
#include "platform/services/ServiceQueue.h"

#include <sstream>

namespace fakes {

/// Records Game Center calls; each call that ends with a report queues the outcome the test
/// chose until released.
class FakeGameCenterClient : public services::GameCenterClient {
public:
    FakeGameCenterClient(ServiceLog& log, services::ServiceQueue& outcomes) : mLog(log), mOutcomes(outcomes) {}

    bool supported = true;
    bool signedIn = false;
    bool signingIn = false;
    /// Outcomes of the next calls.
    bool authenticationSucceeds = true;
    // Shared by score and achievement reports.
    bool reportsSucceed = true;
    bool loadSucceeds = true;
    /// What `loadAchievements` answers.
    std::vector<services::GameCenterAchievement> achievements;

    bool isSupported() const override { return supported; }
    void initialize() override { mLog.add("gameCenter.initialize()"); }
    bool isAuthenticated() const override { return signedIn; }
    bool isAuthenticating() const override { return signingIn; }
    void authenticateLocalPlayer() override
    {
        mLog.add("gameCenter.authenticateLocalPlayer()");
        // Stays true until the outcome is released, which lets a test look at the game while a
        // sign-in is running.
        signingIn = true;
        mOutcomes.post([this, ok = authenticationSucceeds] {
            signingIn = false;
            // Both flags change before the listeners run, so a listener that asks isAuthenticated
            // gets the new state. A failed sign-in also clears an earlier success.
            signedIn = ok;
            ok ? authenticated() : notAuthenticated();
        });
    }
    void reportScore(const std::string& leaderboard, std::int64_t value, bool challenge,
                     const std::string& message) override
    {
        std::ostringstream call;
        // The stream writes a bool as 1 or 0: score 1200 on board "a" with a challenge and the
        // message "hi" logs gameCenter.reportScore(a,1200,1,hi).
        call << "gameCenter.reportScore(" << leaderboard << "," << value << "," << challenge << "," << message << ")";
        mLog.add(call.str());
        mOutcomes.post([this, ok = reportsSucceed] { ok ? scoreReported() : scoreReportFailed(); });
    }
    void reportAchievement(const std::string& id, double value, bool banner, bool challenge,
                           const std::string& message) override
    {
        std::ostringstream call;
        // The progress has the stream's default six significant digits, so 0.5 logs as 0.5 and a
        // full 1.0 as 1.
        call << "gameCenter.reportAchievement(" << id << "," << value << "," << banner << "," << challenge << ","
             << message << ")";
        mLog.add(call.str());
        mOutcomes.post([this, ok = reportsSucceed] { ok ? achievementReported() : achievementReportFailed(); });
    }
    void loadAchievements() override
    {
        mLog.add("gameCenter.loadAchievements()");
        // The list is copied with the flag, so later edits to achievements do not reach a load
        // already waiting.
        mOutcomes.post([this, ok = loadSucceeds, list = achievements] {
            ok ? achievementsLoaded(list) : achievementsLoadFailed();
        });
    }
    void showStandardAchievements() override
    {
        mLog.add("gameCenter.showStandardAchievements()");
        mOutcomes.post([this] { viewRemoved(); });
    }

private:
    ServiceLog& mLog;
    services::ServiceQueue& mOutcomes;
};

} // namespace fakes
