#pragma once

#include "platform/runtime/ListenerList.h"

#include <string>

namespace services {

/// How a sharing dialog or a sign-in ended.
enum class ShareOutcome { SignedIn, SignedOut, Cancelled, Failed, Finished, Saved, Sent };

/// How a social-network sign-in ended, with an error text meant for the player (may be empty).
struct SocialSignIn {
    ShareOutcome outcome = ShareOutcome::Failed;
    std::string playerMessage;
};

/// A post for the social network's feed dialog.
struct FeedPost {
    std::string name;
    std::string caption;
    std::string description;
    std::string message;
    std::string link;
    std::string picture;
};

/// Sharing: a social network's feed dialog, a short-message composer and an e-mail composer.
class SocialSharingClient {
public:
    virtual ~SocialSharingClient() = default;

    /// Whether the device has the client.
    virtual bool isSupported() const = 0;
    /// Whether the social network is available.
    virtual bool supportsSocialNetwork() const = 0;
    /// Sets the social network up with the application's id.
    virtual void initSocialNetwork(const std::string& appId, const std::string& extra) = 0;
    /// Whether the player is signed in to the social network.
    virtual bool isSignedInToSocialNetwork() const = 0;
    /// Signs in; ends with `signInEnded`.
    virtual void signInToSocialNetwork() = 0;
    /// Shows the feed dialog; ends with `feedEnded` (Cancelled, Failed or Finished).
    virtual void showFeedDialog(const FeedPost& post) = 0;
    /// Whether a short message can be composed.
    virtual bool canSendShortMessage() const = 0;
    /// Shows the composer; ends with `shortMessageEnded` (Finished, Cancelled) or `dialogFailed`.
    virtual void showShortMessageComposer(const std::string& text) = 0;
    /// Whether e-mail can be sent.
    virtual bool canSendEmail() const = 0;
    /// Shows the e-mail composer; ends with `emailEnded` (Cancelled, Failed, Saved or Sent).
    virtual void showEmailComposer(const std::string& subject, const std::string& recipient, const std::string& body,
                                   bool html) = 0;

    runtime::ListenerList<const SocialSignIn&> signInEnded;
    runtime::ListenerList<ShareOutcome> feedEnded;
    runtime::ListenerList<ShareOutcome> shortMessageEnded;
    runtime::ListenerList<> dialogFailed;
    runtime::ListenerList<ShareOutcome> emailEnded;
};

} // namespace services
