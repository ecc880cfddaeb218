/*
 * Answers the game service calls where there is no such service. Every action is traced and state
 * queries say false; only signIn also reports back, by posting its failure to the shared queue, so
 * callers waiting for a sign-in result still get one.
 */
#pragma once

#include "platform/services/PlayGamesClient.h"
#include "platform/services/Unsupported.h"

namespace services {

/// No android game service on a desktop: sign-in fails, later; the rest is traced.
class DesktopPlayGamesClient : public PlayGamesClient {
public:
    explicit DesktopPlayGamesClient(ServiceQueue& queue) : mQueue(queue) {}
    bool isSupported() const override { return false; }
    void create() override { traceUnsupported("Play games", "create"); }
    void signIn() override
    {
        traceUnsupported("Play games", "signIn");
        // The task holds this, so the client must still exist when the queue runs it.
        mQueue.post([this] { signInFailed(NOT_SUPPORTED); });
    }
    void signOut() override { traceUnsupported("Play games", "signOut"); }
    bool isSignedIn() const override { return false; }
    void unlockAchievement(const std::string&) override { traceUnsupported("Play games", "unlockAchievement"); }
    void submitScore(const std::string&, std::int64_t) override { traceUnsupported("Play games", "submitScore"); }
    void showAchievements() override { traceUnsupported("Play games", "showAchievements"); }
    void showLeaderboards() override { traceUnsupported("Play games", "showLeaderboards"); }

private:
    // Not owned; signIn needs it alive.
    ServiceQueue& mQueue;
};

} // namespace services
