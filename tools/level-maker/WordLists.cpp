/*
 * Turns a sources file into the word sets the level maker uses. WordSources::read parses the file
 * into three path lists; WordLists::read then loads the accept words first, since candidate
 * answers are checked against them, and next the exclusions. Candidates that pass become answers,
 * grouped by length and sorted. A list that cannot be opened ends the read with an exception
 * rather than giving a shorter result.
 */
#include "WordLists.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace levelmaker {

namespace {

// The stem checks below rely on this lower bound: accept holds no word under three letters, so a
// shorter stem can never match.
constexpr std::size_t kShortest = 3;
constexpr std::size_t kLongest = 5;

bool usable(const std::string& word)
{
    return word.size() >= kShortest && word.size() <= kLongest &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

/// The usable words of a list; lines with capitals, apostrophes or other bytes are names,
/// possessives, abbreviations or foreign spellings and are skipped.
std::vector<std::string> readList(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read word list " + path);
    }
    std::vector<std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        // A list with CRLF line ends leaves a carriage return on the line, and usable() would then
        // reject the word.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (usable(line)) {
            words.push_back(line);
        }
    }
    return words;
}

std::unordered_set<std::string> readExclusions(const std::vector<std::string>& files)
{
    std::unordered_set<std::string> excluded;
    for (const auto& path : files) {
        std::ifstream in(path);
        if (!in) {
            throw std::runtime_error("cannot read exclusion list " + path);
        }
        std::string line;
        while (std::getline(in, line)) {
            // Without a '#', find() gives npos and the whole line is kept. Reading by whitespace
            // then takes several words on a line and drops a trailing carriage return.
            std::istringstream fields(line.substr(0, line.find('#')));
            std::string word;
            while (fields >> word) {
                excluded.insert(word);
            }
        }
    }
    return excluded;
}

/// "cats", "goes", "tries": a form of another word ending in -s, which makes levels easy to
/// answer wrongly and repeats the shorter word's letters.
bool sForm(const std::string& word, const std::unordered_set<std::string>& accept)
{
    auto n = word.size();
    // Three letters would leave a two-letter stem, and a word in -ss, such as "glass", has no
    // added -s.
    if (n < 4 || word[n - 1] != 's' || word[n - 2] == 's') {
        return false;
    }
    std::string stem = word.substr(0, n - 1);
    if (accept.contains(stem)) {
        return true;
    }
    // "boxes" is caught here through "box".
    if (word[n - 2] == 'e' && accept.contains(word.substr(0, n - 2))) {
        return true;
    }
    // "flies" becomes "fl" + "y" = "fly"; a four-letter word would give only two letters.
    return n >= 5 && word.compare(n - 3, 3, "ies") == 0 && accept.contains(word.substr(0, n - 3) + "y");
}

/// "faded", "hewed", "upped", "tried": a past form of another word. Four-letter past forms stay
/// ("aged", "used"): their stems are too short to be words of the lists.
bool edForm(const std::string& word, const std::unordered_set<std::string>& accept)
{
    auto n = word.size();
    if (n < 5 || word.compare(n - 2, 2, "ed") != 0) {
        return false;
    }
    if (accept.contains(word.substr(0, n - 1)) || accept.contains(word.substr(0, n - 2))) {
        return true;
    }
    // In a five-letter word the stem with a single consonant has two letters ("up"), which accept
    // cannot hold, so the doubled letter alone decides. A doubled vowel does not count: "cooed" is
    // caught above, through "coo".
    if (word[n - 3] == word[n - 4] && std::string_view("aeiou").find(word[n - 3]) == std::string_view::npos) {
        return true; // a doubled consonant: "upped", "ebbed"
    }
    return word[n - 3] == 'i' && accept.contains(word.substr(0, n - 3) + "y");
}

} // namespace

WordSources WordSources::read(const std::string& path)
{
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read word sources " + path);
    }
    auto base = std::filesystem::path(path).parent_path();
    WordSources sources;
    std::string line;
    // The count goes up in the loop header, so blank and comment lines skipped by continue still
    // count and error messages give the true line.
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream fields(line.substr(0, line.find('#')));
        std::string kind;
        std::string file;
        if (!(fields >> kind)) {
            continue;
        }
        if (!(fields >> file)) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": a path must follow " + kind);
        }
        if (std::filesystem::path(file).is_relative()) {
            file = (base / file).string();
        }
        if (kind == "answers") {
            sources.answerFiles.push_back(file);
        } else if (kind == "accept") {
            sources.acceptFiles.push_back(file);
        } else if (kind == "exclude") {
            sources.excludeFiles.push_back(file);
        } else {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": unknown kind " + kind);
        }
    }
    return sources;
}

std::unordered_set<std::string> WordLists::readAccept(const WordSources& sources)
{
    std::unordered_set<std::string> accept;
    for (const auto& path : sources.acceptFiles) {
        for (auto& word : readList(path)) {
            accept.insert(std::move(word));
        }
    }
    return accept;
}

WordLists WordLists::read(const WordSources& sources)
{
    WordLists lists;
    lists.accept = readAccept(sources);
    auto excluded = readExclusions(sources.excludeFiles);
    // A set, so a word found in several answer lists is kept once.
    std::unordered_set<std::string> answers;
    for (const auto& path : sources.answerFiles) {
        for (auto& word : readList(path)) {
            // An answer the game's accept list lacked would make its own level incomplete.
            if (lists.accept.contains(word) && !excluded.contains(word) && !sForm(word, lists.accept) &&
                !edForm(word, lists.accept)) {
                answers.insert(std::move(word));
            }
        }
    }
    // Six entries, so that a word's length is its index; 0 to 2 stay empty.
    lists.answersByLength.resize(kLongest + 1);
    for (const auto& word : answers) {
        lists.answersByLength[word.size()].push_back(word);
    }
    // The set's iteration order differs between standard libraries; sorting removes that
    // difference from the result.
    for (auto& words : lists.answersByLength) {
        std::sort(words.begin(), words.end());
    }
    return lists;
}

} // namespace levelmaker
