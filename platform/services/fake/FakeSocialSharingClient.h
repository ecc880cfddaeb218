/*
 * Plays the sharing client for a test: calls are logged, their content is partly kept in the last
 * fields, and their endings wait in the outcome queue. Each outcome is copied when the dialog is
 * opened, so a test chooses it beforehand. The capability flags are independent of each other and
 * only feed the queries; a dialog call does not look at them and still queues its ending.
 */
#pragma once

#include "ServiceLog.h"

#include "platform/services/ServiceQueue.h"
#include "platform/services/SocialSharingClient.h"

namespace fakes {

/// Records sharing calls; each dialog queues the outcome the test chose until released.
class FakeSocialSharingClient : public services::SocialSharingClient {
public:
    FakeSocialSharingClient(ServiceLog& log, services::ServiceQueue& outcomes) : mLog(log), mOutcomes(outcomes) {}

    bool supported = true;
    bool socialNetwork = true;
    bool signedIn = false;
    bool shortMessages = true;
    bool email = true;
    /// Outcomes of the next calls.
    services::SocialSignIn signInOutcome{services::ShareOutcome::SignedIn, ""};
    // The three dialog outcomes accept any ShareOutcome, so the test must keep to the values the
    // interface names for that dialog.
    services::ShareOutcome feedOutcome = services::ShareOutcome::Finished;
    services::ShareOutcome shortMessageOutcome = services::ShareOutcome::Finished;
    services::ShareOutcome emailOutcome = services::ShareOutcome::Sent;
    /// The last post, message and e-mail shown.
    services::FeedPost lastPost;
    // Written at the call, so it can be read before the outcome is released.
    std::string lastShortMessage;
    std::string lastEmailSubject;
    std::string lastEmailBody;

    bool isSupported() const override { return supported; }
    bool supportsSocialNetwork() const override { return socialNetwork; }
    void initSocialNetwork(const std::string& appId, const std::string& extra) override
    {
        mLog.add("sharing.initSocialNetwork(" + appId + "," + extra + ")",
                 "sharing.initSocialNetwork(" + ServiceLog::named(appId, "appId") + "," + extra + ")");
    }
    bool isSignedInToSocialNetwork() const override { return signedIn; }
    void signInToSocialNetwork() override
    {
        mLog.add("sharing.signInToSocialNetwork()");
        mOutcomes.post([this, o = signInOutcome] {
            // Only SignedIn sets the flag; SignedOut, Cancelled and Failed all clear it, even if
            // the player was signed in before. This comes before the report so that listeners see
            // the new state.
            signedIn = o.outcome == services::ShareOutcome::SignedIn;
            signInEnded(o);
        });
    }
    void showFeedDialog(const services::FeedPost& post) override
    {
        // The log line holds just the message; the post's other fields can be checked only here.
        lastPost = post;
        mLog.add("sharing.showFeedDialog(" + post.message + ")");
        mOutcomes.post([this, o = feedOutcome] { feedEnded(o); });
    }
    bool canSendShortMessage() const override { return shortMessages; }
    void showShortMessageComposer(const std::string& text) override
    {
        lastShortMessage = text;
        mLog.add("sharing.showShortMessageComposer(" + text + ")");
        mOutcomes.post([this, o = shortMessageOutcome] {
            // The interface has no Failed ending for a short message, so that value goes to
            // dialogFailed and the others to shortMessageEnded.
            o == services::ShareOutcome::Failed ? dialogFailed() : shortMessageEnded(o);
        });
    }
    bool canSendEmail() const override { return email; }
    void showEmailComposer(const std::string& subject, const std::string& recipient, const std::string& body,
                           bool html) override
    {
        lastEmailSubject = subject;
        lastEmailBody = body;
        // The recipient and the format appear only in the log, the body only in lastEmailBody.
        mLog.add("sharing.showEmailComposer(" + subject + "," + recipient + "," + (html ? "html" : "text") + ")");
        mOutcomes.post([this, o = emailOutcome] { emailEnded(o); });
    }

private:
    ServiceLog& mLog;
    services::ServiceQueue& mOutcomes;
};

} // namespace fakes
