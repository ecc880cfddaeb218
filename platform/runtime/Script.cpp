/*
 * Turns script text into a list of actions sorted by time. load reads the whole file under a size
 * cap and hands its contents to parse, which splits each line into words, skips blank and comment
 * lines and passes the rest to parseLine. That checks the time, looks the action word up in a
 * table and validates the arguments for its kind. The first bad line throws, so a caller gets the
 * complete list or none of it.
 */
#include "platform/runtime/Script.h"

#include "platform/runtime/RegularFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace runtime {

namespace {

// Accepts a word only when std::stod uses up all of it and the result is finite, so "12px", "nan"
// and "inf" are refused. On false, value may already be overwritten: "12px" leaves 12 in it.
bool toNumber(const std::string& word, double& value)
{
    if (word.empty())
        return false;
    std::size_t used = 0;
    try {
        value = std::stod(word, &used);
    } catch (const std::exception&) {
        // std::stod throws both for words that don't start with a number and for ones out of
        // range, such as 1e999.
        return false;
    }
    return used == word.size() && std::isfinite(value);
}

std::string lower(std::string s)
{
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct Usage {
    const char* name;
    ScriptAction::Kind kind;
    const char* arguments; // shown in the error for wrong arguments
};

// The kind picks the case in parseLine's switch; a kind without a case of its own there is
// accepted only without arguments.
const Usage USAGES[] = {
    {"tap", ScriptAction::Kind::Tap, "tap X Y"},
    {"drag", ScriptAction::Kind::Drag, "drag X1 Y1 X2 Y2 SECONDS"},
    {"key", ScriptAction::Kind::KeyBack, "key back"},
    {"shake", ScriptAction::Kind::Shake, "shake"},
    {"suspend", ScriptAction::Kind::Suspend, "suspend"},
    {"resume", ScriptAction::Kind::Resume, "resume"},
    {"screenshot", ScriptAction::Kind::Screenshot, "screenshot FILE.png"},
    {"quit", ScriptAction::Kind::Quit, "quit"},
    {"service", ScriptAction::Kind::Service, "service WORD..."},
};

ScriptAction parseLine(const std::vector<std::string>& words, const std::string& source, int lineNumber)
{
    auto fail = [&](const std::string& what) -> ScriptError { return ScriptError(source, lineNumber, what); };
    // Three words are the minimum, which makes words[1], words[2] and the begin() + 3 below valid.
    if (words.size() < 3 || words[0] != "at")
        throw fail(Script::NO_AT + std::string(", then an action"));
    ScriptAction action;
    action.line = lineNumber;
    if (!toNumber(words[1], action.time) || action.time < 0 || action.time > Script::MAX_NUMBER)
        throw fail(std::string(Script::BAD_TIME) + ", not \"" + words[1] + "\"");

    const Usage* usage = nullptr;
    for (const Usage& u : USAGES)
        if (words[2] == u.name)
            usage = &u;
    if (!usage)
        throw fail(std::string(Script::UNKNOWN_ACTION) + " \"" + words[2] + "\"");
    action.kind = usage->kind;
    const std::vector<std::string> args(words.begin() + 3, words.end());
    auto wrong = [&] { return fail(std::string(Script::BAD_ARGUMENTS) + ", expected \"" + usage->arguments + "\""); };
    // Points may lie off the stage, but must stay numbers once they are floats.
    auto numbers = [&](std::size_t count) {
        std::vector<double> values(count);
        if (args.size() != count)
            throw wrong();
        for (std::size_t i = 0; i < count; ++i)
            if (!toNumber(args[i], values[i]) || std::abs(values[i]) > Script::MAX_NUMBER)
                throw wrong();
        return values;
    };

    switch (action.kind) {
    case ScriptAction::Kind::Tap: {
        const auto v = numbers(2);
        action.x1 = static_cast<float>(v[0]);
        action.y1 = static_cast<float>(v[1]);
        break;
    }
    case ScriptAction::Kind::Drag: {
        const auto v = numbers(5);
        // numbers limits only the magnitude, so a negative duration has to be refused here.
        if (v[4] < 0)
            throw wrong();
        action.x1 = static_cast<float>(v[0]);
        action.y1 = static_cast<float>(v[1]);
        action.x2 = static_cast<float>(v[2]);
        action.y2 = static_cast<float>(v[3]);
        action.seconds = v[4];
        break;
    }
    case ScriptAction::Kind::KeyBack:
        if (args.size() != 1 || args[0] != "back")
            throw wrong();
        break;
    case ScriptAction::Kind::Screenshot: {
        // Any count other than one becomes an empty name, which the length test then refuses. The
        // test also refuses a bare ".png" (4 characters), while "a.PNG" passes and keeps its case.
        const std::string name = args.size() == 1 ? args[0] : "";
        if (name.size() <= 4 || lower(name.substr(name.size() - 4)) != ".png")
            throw wrong();
        action.file = name;
        break;
    }
    case ScriptAction::Kind::Service:
        if (args.empty())
            throw wrong();
        action.words = args;
        break;
    default:
        if (!args.empty())
            throw wrong();
        break;
    }
    return action;
}

} // namespace

std::vector<ScriptAction> Script::parse(const std::string& text, const std::string& source)
{
    std::vector<ScriptAction> actions;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so errors give the line number an
        // editor shows.
        ++number;
        std::istringstream wordStream(line);
        std::vector<std::string> words;
        for (std::string w; wordStream >> w;)
            words.push_back(w);
        // Reading with >> never yields an empty word, so words[0][0] exists once words is not
        // empty.
        if (words.empty() || words[0][0] == '#')
            continue;
        actions.push_back(parseLine(words, source, number));
    }
    // A stable sort, so that lines with equal times keep their script order.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const ScriptAction& a, const ScriptAction& b) { return a.time < b.time; });
    return actions;
}

std::vector<ScriptAction> Script::load(const std::filesystem::path& file)
{
    const RegularFile::Read read = RegularFile::read(file, MAX_BYTES);
    if (!read.ok)
        throw ScriptError(file.string(), std::string(CANNOT_READ) + ": " + read.reason);
    return parse(read.contents, file.string());
}

} // namespace runtime
