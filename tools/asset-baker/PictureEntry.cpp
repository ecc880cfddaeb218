/*
 * Turns the text of the picture table into checked entries and answers typed queries on their
 * options. The reader takes a line at a time, splits it into words, converts the five fixed fields
 * and stores the rest as text in the options map. Option values stay text until a recipe asks for
 * them, so a bad number is reported only at that point, using the line number kept in the entry.
 * Malformed lines stop the whole read with an exception.
 */
#include "PictureEntry.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace baker {

std::string PictureEntry::option(std::string_view key, std::string_view fallback) const
{
    auto it = options.find(std::string(key));
    return it == options.end() ? std::string(fallback) : it->second;
}

double PictureEntry::number(std::string_view key, double fallback) const
{
    auto it = options.find(std::string(key));
    if (it == options.end()) {
        return fallback;
    }
    // The conversion's own exception does not say which option failed, so it is replaced by one
    // naming the line, key and picture. An option with an empty value ends up here too.
    try {
        return std::stod(it->second);
    } catch (const std::exception&) {
        throw std::runtime_error("picture table line " + std::to_string(line) + ": option " + std::string(key) +
                                 " of " + name + " is not a number: " + it->second);
    }
}

bool PictureEntry::flag(std::string_view key) const
{
    auto it = options.find(std::string(key));
    // Any value but exactly "0" counts as set. A bare word is stored as "1", and key=0 switches
    // the flag off.
    return it != options.end() && it->second != "0";
}

std::string_view destinationName(Destination destination)
{
    switch (destination) {
    case Destination::UiAtlas:
        return "UI_Layer";
    case Destination::GameAtlas:
        return "Game_Layer";
    case Destination::SplashAtlas:
        return "Splash_Layer";
    case Destination::PanelAtlas:
        return "Panel_Layer";
    case Destination::Single:
        return "single";
    case Destination::Background:
        return "background";
    }
    // Reached only for a value outside the enum; the switch has no default.
    return "?";
}

namespace {

Destination parseDestination(const std::string& word, const std::string& where)
{
    // Matching against destinationName() keeps one spelling for reading and for messages. A new
    // destination must be added to this list as well as to that switch, or the table cannot name
    // it.
    for (Destination d : {Destination::UiAtlas, Destination::GameAtlas, Destination::SplashAtlas,
                          Destination::PanelAtlas, Destination::Single, Destination::Background}) {
        if (word == destinationName(d)) {
            return d;
        }
    }
    throw std::runtime_error(where + ": unknown destination '" + word +
                             "' (UI_Layer, Game_Layer, Splash_Layer, Panel_Layer, single or background)");
}

// Splits a line into words; a double-quoted stretch is one word without its quotes, and "\n"
// inside quotes becomes a line break (multi-line captions).
std::vector<std::string> splitWords(const std::string& text, const std::string& where)
{
    std::vector<std::string> words;
    std::string current;
    bool inWord = false;
    bool quoted = false;
    // Quotes may open in the middle of a word: caption="Two words" gives the single word
    // caption=Two words, because the quote only changes how blanks are treated.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
                current += '\n';
                ++i;
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = true;
            // Marking the word as begun here lets "" produce an empty word instead of nothing.
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) {
                words.push_back(current);
                current.clear();
                inWord = false;
            }
        } else {
            current += c;
            inWord = true;
        }
    }
    if (quoted) {
        throw std::runtime_error(where + ": unterminated quote");
    }
    if (inWord) {
        words.push_back(current);
    }
    return words;
}

int parseSize(const std::string& word, const std::string& where)
{
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // The whole word must be consumed: "12px" stops after 2 of 4 characters and is rejected. An
    // empty word passes the length test with used at 0, but its value of 0 fails the next one.
    if (used != word.size() || value <= 0 || value > 4096) {
        throw std::runtime_error(where + ": bad size '" + word + "'");
    }
    return value;
}

} // namespace

std::vector<PictureEntry> readPictureTable(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot open picture table " + path);
    }
    std::vector<PictureEntry> entries;
    std::set<std::pair<Destination, std::string>> seen;
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        // Counted before any line is skipped, so comments and blank lines keep the numbers in step
        // with the file.
        ++lineNumber;
        // Whole-line comments only: '#' also starts colours such as color=#F29B5B.
        if (auto first = text.find_first_not_of(" \t"); first != std::string::npos && text[first] == '#') {
            continue;
        }
        std::string where = path + ":" + std::to_string(lineNumber);
        auto words = splitWords(text, where);
        if (words.empty()) {
            continue;
        }
        if (words.size() < 5) {
            throw std::runtime_error(where + ": expected name, destination, width, height, recipe");
        }
        PictureEntry entry;
        entry.line = lineNumber;
        entry.name = words[0];
        entry.destination = parseDestination(words[1], where);
        entry.width = parseSize(words[2], where);
        entry.height = parseSize(words[3], where);
        entry.recipe = words[4];
        for (size_t i = 5; i < words.size(); ++i) {
            // Only the first '=' separates key from value, so a=b=c stores b=c under a. A key
            // given twice keeps its last value.
            auto eq = words[i].find('=');
            if (eq == std::string::npos) {
                entry.options[words[i]] = "1";
            } else {
                entry.options[words[i].substr(0, eq)] = words[i].substr(eq + 1);
            }
        }
        // The key is the pair of destination and name, so the same name may appear in two
        // different destinations. The set takes its own copy of the name, which leaves the entry
        // intact for the message and the move below.
        if (!seen.insert({entry.destination, entry.name}).second) {
            throw std::runtime_error(where + ": " + entry.name + " appears twice in " +
                                     std::string(destinationName(entry.destination)));
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

} // namespace baker
