/*
 * Turns outcome lines, already split into words, into settings and queued answers on a
 * FakeServices. One function, interpret, both judges and carries out a line: check calls it
 * without a target, apply with the fakes and the application, and load feeds it a file line by
 * line through apply. Settings are stored at once, while invocations wait in the outcome queue
 * until the listener registered on the application pumps it before a frame's events. The hold flag
 * stops that pump. The destructor unhooks the listener, so the application must outlive this
 * object.
 */
#include "ScriptedServices.h"

#include "platform/runtime/RegularFile.h"
#include "platform/runtime/Trace.h"

#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

namespace fakes {

namespace {

using services::ShareOutcome;
using Words = std::vector<std::string>;

// Returns the exception and leaves the throw to the caller, so the end of the control flow stays
// visible there. The words {"hold", "maybe"} give: service outcome "hold maybe": expected hold
// on|off.
std::invalid_argument wrong(const Words& words, const std::string& expected)
{
    std::string line;
    for (const std::string& word : words)
        line += (line.empty() ? "" : " ") + word;
    return std::invalid_argument("service outcome \"" + line + "\": expected " + expected);
}

// One of `choices`, by the word at `index`.
template <typename T>
T choose(const Words& words, std::size_t index, const std::map<std::string, T>& choices, const std::string& expected)
{
    // A line may end before this word, as a bare "hold" does. Words after `index` are not looked
    // at here, so callers that allow no more of them test the length themselves.
    if (words.size() <= index)
        throw wrong(words, expected);
    const auto found = choices.find(words[index]);
    if (found == choices.end())
        throw wrong(words, expected);
    return found->second;
}

bool succeeds(const Words& words)
{
    if (words.size() != 2)
        throw wrong(words, words[0] + " succeed|fail");
    return choose<bool>(words, 1, {{"succeed", true}, {"fail", false}}, words[0] + " succeed|fail");
}

// Joins the remaining words with single spaces: {"social-sign-in", "failed", "No", "network"} from
// 2 gives "No network". When `from` is at or past the end the text is empty.
std::string rest(const Words& words, std::size_t from)
{
    std::string text;
    for (std::size_t i = from; i < words.size(); ++i)
        text += (text.empty() ? "" : " ") + words[i];
    return text;
}

// Reads an outcome line and, with `target`, applies it.
void interpret(const Words& words, FakeServices* target, runtime::Application* app)
{
    // Each branch below finishes its tests before it touches `target`, so a rejected line changes
    // nothing and check refuses just what apply refuses. New branches must keep that order. This
    // first test also protects words[0], here and in succeeds.
    if (words.empty())
        throw std::invalid_argument("service outcome: empty");
    const std::string& what = words[0];
    if (what == "unsupported") {
        using Switch = std::function<void(FakeServices&)>;
        // The map yields the action instead of running it, so an extra word is still caught before
        // anything is switched off. "social-network", "short-message" and "email" clear single
        // flags of the sharing client, "sharing" its `supported` flag. No outcome line sets these
        // flags back to true.
        const Switch off = choose<Switch>(
            words, 1,
            {{"push", [](FakeServices& f) { f.push->supported = false; }},
             {"game-center", [](FakeServices& f) { f.gameCenter->supported = false; }},
             {"google", [](FakeServices& f) { f.playGames->supported = false; }},
             {"analytics", [](FakeServices& f) { f.analytics->supported = false; }},
             {"rate-prompt", [](FakeServices& f) { f.ratePrompt->supported = false; }},
             {"sharing", [](FakeServices& f) { f.sharing->supported = false; }},
             {"social-network", [](FakeServices& f) { f.sharing->socialNetwork = false; }},
             {"short-message", [](FakeServices& f) { f.sharing->shortMessages = false; }},
             {"email", [](FakeServices& f) { f.sharing->email = false; }},
             {"device-properties", [](FakeServices& f) { f.deviceProperties->supported = false; }}},
            "unsupported push|game-center|google|analytics|rate-prompt|sharing|social-network|short-message|"
            "email|device-properties");
        if (words.size() != 2)
            throw wrong(words, "one service");
        if (target)
            off(*target);
    } else if (what == "hold") {
        const bool hold = choose<bool>(words, 1, {{"on", true}, {"off", false}}, "hold on|off");
        if (words.size() != 2)
            throw wrong(words, "hold on|off");
        if (target)
            target->holding = hold;
    } else if (what == "game-center-sign-in") {
        const bool ok = succeeds(words);
        if (target)
            target->gameCenter->authenticationSucceeds = ok;
    } else if (what == "game-center-reports") {
        const bool ok = succeeds(words);
        if (target)
            target->gameCenter->reportsSucceed = ok;
    } else if (what == "game-center-load") {
        const bool ok = succeeds(words);
        if (target)
            target->gameCenter->loadSucceeds = ok;
    } else if (what == "google-sign-in") {
        const bool ok = succeeds(words);
        if (target)
            target->playGames->signInSucceeds = ok;
    } else if (what == "push-token" || what == "push-report") {
        if (words.size() != 2)
            throw wrong(words, what + " TOKEN");
        if (target && what == "push-token")
            target->push->token = words[1];
        if (target && what == "push-report")
            target->push->queueToken(words[1]);
    } else if (what == "push-refuse") {
        if (words.size() != 1)
            throw wrong(words, "push-refuse");
        if (target)
            target->push->refuse = true;
    } else if (what == "notification") {
        if (words.size() != 2)
            throw wrong(words, "notification LINK|null|none");
        if (!target)
            return;
        // "none" and "null" are reserved words: the first queues no payload at all, the second a
        // payload whose link is JSON null. Any other word is taken as the link text itself.
        if (words[1] == "none")
            target->push->queueNotification(std::nullopt);
        else if (words[1] == "null")
            target->push->queueNotification(nlohmann::json{{"link", nullptr}});
        else
            target->push->queueNotification(nlohmann::json{{"link", words[1]}});
    } else if (what == "invoke") {
        const std::string reason = choose<std::string>(words, 1,
                                                       {{"notification", runtime::InvokeEvent::REASON_NOTIFICATION},
                                                        {"standard", runtime::InvokeEvent::REASON_STANDARD}},
                                                       "invoke notification LINK|null, or invoke standard");
        const bool notification = reason == runtime::InvokeEvent::REASON_NOTIFICATION;
        // A notification needs its link as a third word and a standard invocation takes none:
        // "invoke notification null" passes, "invoke standard null" has one word too many.
        if (words.size() != (notification ? 3u : 2u))
            throw wrong(words, "invoke notification LINK|null, or invoke standard");
        if (!target || !app)
            return;
        runtime::InvokeEvent event;
        event.reason = reason;
        if (notification)
            event.arguments.push_back(
                nlohmann::json{{"link", words[2] == "null" ? nlohmann::json() : nlohmann::json(words[2])}});
        // The event is captured by value because the local is gone by the time the queue runs.
        // `app` is a plain pointer, so the application has to be alive whenever the queue is
        // pumped. Being queued, an invocation also waits while holding is on.
        target->outcomes.post([app, event] { app->invoke(event); });
    } else if (what == "rate") {
        using Report = runtime::ListenerList<> services::RatePromptClient::*;
        // A pointer to a data member: the word picks one of the client's listener lists, and `->*`
        // below takes that list from the actual client. Choosing needs no target, so check can
        // validate the word.
        const Report report = choose<Report>(words, 1,
                                             {{"shown", &services::RatePromptClient::promptShown},
                                              {"network", &services::RatePromptClient::notShownForNetwork},
                                              {"rate", &services::RatePromptClient::userDidRate},
                                              {"later", &services::RatePromptClient::userAskedLater},
                                              {"never", &services::RatePromptClient::userDeclined}},
                                             "rate shown|network|rate|later|never");
        if (words.size() != 2)
            throw wrong(words, "rate shown|network|rate|later|never");
        if (target)
            target->ratePrompt->queue(target->ratePrompt->*report);
    } else if (what == "social-sign-in") {
        // There is no test for extra words here: everything from the third word on is the optional
        // text, which is empty when the line has only two words.
        const ShareOutcome outcome = choose<ShareOutcome>(words, 1,
                                                          {{"signed-in", ShareOutcome::SignedIn},
                                                           {"cancelled", ShareOutcome::Cancelled},
                                                           {"failed", ShareOutcome::Failed}},
                                                          "social-sign-in signed-in|cancelled|failed [TEXT]");
        if (target)
            target->sharing->signInOutcome = services::SocialSignIn{outcome, rest(words, 2)};
    } else if (what == "feed" || what == "short-message" || what == "email") {
        // Mail has its own outcomes: "email saved" is accepted, while "feed saved" and "email
        // finished" are refused.
        const std::map<std::string, ShareOutcome> dialogs{{"finished", ShareOutcome::Finished},
                                                          {"cancelled", ShareOutcome::Cancelled},
                                                          {"failed", ShareOutcome::Failed}};
        const std::map<std::string, ShareOutcome> emails{{"sent", ShareOutcome::Sent},
                                                         {"saved", ShareOutcome::Saved},
                                                         {"cancelled", ShareOutcome::Cancelled},
                                                         {"failed", ShareOutcome::Failed}};
        const bool email = what == "email";
        const ShareOutcome outcome =
            choose<ShareOutcome>(words, 1, email ? emails : dialogs,
                                 what + (email ? " sent|saved|cancelled|failed" : " finished|cancelled|failed"));
        if (words.size() != 2)
            throw wrong(words, what + " and one outcome");
        if (!target)
            return;
        if (what == "feed")
            target->sharing->feedOutcome = outcome;
        else if (what == "short-message")
            target->sharing->shortMessageOutcome = outcome;
        else
            target->sharing->emailOutcome = outcome;
    } else {
        throw std::invalid_argument("service outcome: unknown \"" + what + "\"");
    }
}

} // namespace

// The device profile decides about the properties client: with properties it answers with them,
// without any it counts as unsupported. The listener captures `this`, so the object must stay at
// its address until the destructor has removed the listener.
ScriptedServices::ScriptedServices(runtime::Application& app) : mApp(app)
{
    if (app.device().properties)
        mFakes.deviceProperties->answer = *app.device().properties;
    else
        mFakes.deviceProperties->supported = false;
    // Printed calls name the settings' values they carry, never show them.
    mFakes.log.print = [](const std::string& call) { runtime::Trace::line(TRACE_PREFIX + call); };
    // Like the platform's own clients: what the fakes answer arrives before the next frame.
    mPump = app.onBeforeEvents([this] { pump(); });
}

ScriptedServices::~ScriptedServices()
{
    // The listener goes first, so no later frame can call pump on a destroyed object; then the
    // queue is cleared while mFakes still exists.
    mApp.removeListener(mPump);
    mFakes.outcomes.clear();
}

void ScriptedServices::pump()
{
    // While holding, queued outcomes stay where they are and more may join them; the first call
    // after holding ends pumps them.
    if (!mFakes.holding)
        mFakes.outcomes.pump();
}

void ScriptedServices::check(const std::vector<std::string>& words) { interpret(words, nullptr, nullptr); }

void ScriptedServices::apply(const std::vector<std::string>& words) { interpret(words, &mFakes, &mApp); }

// Lines take effect as they are read, so when a later line fails the earlier ones stay applied.
void ScriptedServices::load(const std::filesystem::path& file)
{
    // A developer's file, but read like every file from outside: a FIFO or a device there is an
    // error at once, never a wait or a read without end.
    const runtime::RegularFile::Read read = runtime::RegularFile::read(file, MAX_FILE_BYTES);
    if (!read.ok)
        throw std::invalid_argument(file.string() + ": cannot read the service outcomes: " + read.reason);
    std::istringstream in(read.contents);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the reported number is the line's
        // place in the file, from 1.
        ++number;
        std::istringstream stream(line);
        Words words;
        for (std::string word; stream >> word;)
            words.push_back(word);
        // Extracted words are never empty, so words[0][0] exists once there is a word. A "#"
        // counts only at the start of the first word: "push-refuse # once" has three words and is
        // rejected.
        if (words.empty() || words[0][0] == '#')
            continue;
        try {
            apply(words);
        } catch (const std::invalid_argument& error) {
            throw std::invalid_argument(file.string() + ":" + std::to_string(number) + ": " + error.what());
        }
    }
}

} // namespace fakes
