#pragma once

#include <string>
#include <unordered_set>
#include <vector>

namespace levelmaker {

/// Which word lists to read, as content/word-lists.txt names them: lines "answers PATH",
/// "accept PATH" and "exclude PATH" (relative paths are taken from that file's folder); "#" starts
/// a comment.
struct WordSources {
    /// Lists the answer words are drawn from.
    std::vector<std::string> answerFiles;
    /// Lists whose words the game's check must be complete against.
    std::vector<std::string> acceptFiles;
    /// Words never used as answers, one a line.
    std::vector<std::string> excludeFiles;

    /// Reads a sources file; throws std::runtime_error naming the file and line on a bad line.
    static WordSources read(const std::string& path);
};

/// The words the level maker works with, lengths 3 to 5, lower case a to z only.
struct WordLists {
    /// Every word a player could reasonably form.
    std::unordered_set<std::string> accept;
    /// Answer words by length (index = length), sorted: everyday words that are also accept words,
    /// minus the exclusions, "-s" forms of other accept words (plurals, third persons) and
    /// five-letter past forms ("-ed").
    std::vector<std::vector<std::string>> answersByLength;

    /// Reads the accept lists only; throws std::runtime_error when a list cannot be read.
    static std::unordered_set<std::string> readAccept(const WordSources& sources);
    /// Reads every list of the sources; throws std::runtime_error when one cannot be read.
    static WordLists read(const WordSources& sources);
};

} // namespace levelmaker
