/*
 * Answers the capability queries with false and turns each sharing call that has an ending into a
 * trace line plus a queued failure. The listeners run from the queue's pump and not inside the
 * call, so a caller can finish its own bookkeeping before the failure arrives. Setting up the
 * network only traces, since the interface gives that call no ending.
 */
#pragma once

#include "platform/services/SocialSharingClient.h"
#include "platform/services/Unsupported.h"

namespace services {

/// No sharing client on a desktop: every dialog fails, later, with no text for the player.
class DesktopSocialSharingClient : public SocialSharingClient {
public:
    explicit DesktopSocialSharingClient(ServiceQueue& queue) : mQueue(queue) {}
    bool isSupported() const override { return false; }
    bool supportsSocialNetwork() const override { return false; }
    void initSocialNetwork(const std::string&, const std::string&) override
    {
        traceUnsupported("sharing", "initSocialNetwork");
    }
    bool isSignedInToSocialNetwork() const override { return false; }
    void signInToSocialNetwork() override
    {
        traceUnsupported("sharing", "signInToSocialNetwork");
        mQueue.post([this] { signInEnded(SocialSignIn{ShareOutcome::Failed, ""}); });
    }
    void showFeedDialog(const FeedPost&) override
    {
        traceUnsupported("sharing", "showFeedDialog");
        mQueue.post([this] { feedEnded(ShareOutcome::Failed); });
    }
    bool canSendShortMessage() const override { return false; }
    void showShortMessageComposer(const std::string&) override
    {
        traceUnsupported("sharing", "showShortMessageComposer");
        // A short message that fails is reported through dialogFailed, while the feed and e-mail
        // lists carry Failed as their value.
        mQueue.post([this] { dialogFailed(); });
    }
    bool canSendEmail() const override { return false; }
    void showEmailComposer(const std::string&, const std::string&, const std::string&, bool) override
    {
        traceUnsupported("sharing", "showEmailComposer");
        mQueue.post([this] { emailEnded(ShareOutcome::Failed); });
    }

private:
    // Queued reports hold a bare this, so the client must still exist when the queue is pumped.
    ServiceQueue& mQueue;
};

} // namespace services
