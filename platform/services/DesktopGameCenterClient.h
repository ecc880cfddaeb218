/*
 * Answers Game Center calls where there is no such service. State queries say false, while each
 * call that has a failure report goes through fail, which traces it and posts the report to the
 * shared queue, so listeners are told through the queue and not from within the call.
 */
#pragma once

#include "platform/services/GameCenterClient.h"
#include "platform/services/Unsupported.h"

namespace services {

/// No Game Center on a desktop: every call that ends with a report fails, later.
class DesktopGameCenterClient : public GameCenterClient {
public:
    explicit DesktopGameCenterClient(ServiceQueue& queue) : mQueue(queue) {}
    bool isSupported() const override { return false; }
    void initialize() override { traceUnsupported("Game Center", "initialize"); }
    bool isAuthenticated() const override { return false; }
    bool isAuthenticating() const override { return false; }
    void authenticateLocalPlayer() override { fail("authenticateLocalPlayer", notAuthenticated); }
    void reportScore(const std::string&, std::int64_t, bool, const std::string&) override
    {
        fail("reportScore", scoreReportFailed);
    }
    void reportAchievement(const std::string&, double, bool, bool, const std::string&) override
    {
        fail("reportAchievement", achievementReportFailed);
    }
    void loadAchievements() override { fail("loadAchievements", achievementsLoadFailed); }
    void showStandardAchievements() override { fail("showStandardAchievements", viewRemoved); }

private:
    // The task keeps a reference to the listener list itself, not to this call's parameter, so it
    // stays valid after the return. The list must still exist when the queue runs the task.
    void fail(const char* call, runtime::ListenerList<>& report)
    {
        traceUnsupported("Game Center", call);
        mQueue.post([&report] { report(); });
    }

    // Not owned; it must outlive the calls made on this client.
    ServiceQueue& mQueue;
};

} // namespace services
