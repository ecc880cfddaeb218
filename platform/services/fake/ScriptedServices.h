#pragma once

#include "FakeServices.h"

#include "platform/runtime/Application.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fakes {

/// The recording service fakes for a developer's script run (`--services fake`): every client
/// is supported and answers at the next frame; what they answer is set by outcome lines, from a
/// small file or from the script's `service` actions. Every call they receive goes to the debug
/// trace as "Service fakes: " and the call, in which a setting's value (a key, a sender or store
/// id, a game-services id) is shown by its argument's name only.
///
/// Outcome lines (words separated by spaces):
///   hold on|off                             (answers wait while on, e.g. for a screenshot of the
///                                            loading cover)
///   unsupported push|game-center|google|analytics|rate-prompt|sharing|social-network|
///               short-message|email|device-properties
///   game-center-sign-in succeed|fail        game-center-reports succeed|fail
///   game-center-load succeed|fail           google-sign-in succeed|fail
///   push-token TOKEN                        (what the next registration gives)
///   push-refuse                             (the next registration is refused)
///   push-report TOKEN                       (a token report now)
///   notification LINK|null|none             (opened from a notification: a link, a null link,
///                                            no payload)
///   invoke notification LINK|null           invoke standard
///   rate shown|network|rate|later|never     (a report of the rating prompt)
///   social-sign-in signed-in|cancelled|failed [TEXT FOR THE PLAYER...]
///   feed finished|cancelled|failed          short-message finished|cancelled|failed
///   email sent|saved|cancelled|failed
class ScriptedServices {
public:
    /// Fakes on `app`: answers are delivered before the events of each frame; the android-like
    /// profiles' device properties are the profile's.
    explicit ScriptedServices(runtime::Application& app);
    ~ScriptedServices();
    ScriptedServices(const ScriptedServices&) = delete;
    ScriptedServices& operator=(const ScriptedServices&) = delete;

    /// The clients as the game sees them.
    services::Services& services() { return mFakes.services; }
    /// The fakes themselves.
    FakeServices& fakes() { return mFakes; }

    /// Throws std::invalid_argument (naming what is wrong) unless `words` is an outcome line.
    static void check(const std::vector<std::string>& words);
    /// Applies an outcome line (checked first).
    void apply(const std::vector<std::string>& words);
    /// Applies every line of a file; blank lines and lines starting with "#" are skipped.
    /// Throws std::invalid_argument with "FILE:LINE: " and the reason, or with "FILE: cannot read
    /// the service outcomes: " and why, for a path that is not a regular file of at most
    /// `MAX_FILE_BYTES`.
    void load(const std::filesystem::path& file);
    static constexpr std::size_t MAX_FILE_BYTES = 1024 * 1024;

    /// Start of every traced call.
    static constexpr const char* TRACE_PREFIX = "Service fakes: ";

private:
    void pump();

    runtime::Application& mApp;
    FakeServices mFakes;
    runtime::ListenerId mPump = 0;
};

} // namespace fakes
