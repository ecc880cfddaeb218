/*
 * Expands a compact text per set into one target per level. `levelPlan` takes the grid size and
 * the largest grid number from the rules of the same set id, so the text holds only what differs
 * between levels. The order of the tokens is the order of the levels, and their number decides how
 * many levels a plan has.
 */
#include "LevelPlan.h"

#include "LevelRules.h"

#include <sstream>
#include <stdexcept>

namespace levelmaker {

namespace {

/// Free-letter counts level by level; "*" marks a level with several grids (2 up to the set's
/// most), "*k" one with exactly k grids. "|" separates the pages of 16 levels and is ignored.
struct PlanText {
    const char* setId;
    const char* levels;
};

constexpr PlanText kPlan[] = {
    {"1", "1 2 3 3 4 4 4 4 4* 4 4 4 5 5 5* 5 | 5 5 5 5* 5 5 5 5* 5 5 5 5* 5 5 5 5* | "
          "5 5 6* 6 6 6* 6 6 6* 6 7 7* 7 7 7* 8*12"},
    {"2", "4 4 4 5 5 5 5 5 5 5 5* 5 5 6 6 6 | 6 6 6 6 6* 6 6 6 6 6* 6 6 6 6 6* 7 | "
          "7 7 7 7* 7 7 8 8 8* 8 8 8 8 8* 9 10*"},
    {"3", "6 7 7 7 7 8* 8 8 8 8 8 8 8* 9 9 9 | 9 9 9 9 9* 9 9 9 10 10 10 10 10* 11 11 11 | "
          "11 11 11 11* 11 11 11 12 12 12 12* 12 13 13 14* 16*4"},
    {"4", "6 7 7 7 8 8 8 8 8 8 8 9 9 9 9 10 | 9 9 9 9 9 10 10 10 10* 10 10 10 10 11 11 11 | "
          "10 10 11 11 11 11 11 11 12 12 12 12 13 13 14 15"},
    {"5", "10 11 11 12 11 12 12 12* 12 11 12 12 12 13 13 13 | 13 14 14 13 14 14* 15 14 14 15 15 14 15* 15 15 15 | "
          "16 17 17 16 17 18 17* 18 19 18 19 20 19* 21 22* 23*6"},
};

} // namespace

std::vector<SetPlan> levelPlan()
{
    std::vector<SetPlan> plans;
    for (const auto& text : kPlan) {
        const SetRules* rules = rulesFor(text.setId);
        if (rules == nullptr) {
            throw std::logic_error(std::string("plan names an unknown set ") + text.setId);
        }
        SetPlan plan{text.setId, rules->rows, rules->cols, {}};
        std::istringstream tokens(text.levels);
        std::string token;
        while (tokens >> token) {
            // A page bar is skipped only as a token of its own, so it needs a space on both sides.
            if (token == "|") {
                continue;
            }
            LevelTarget target;
            auto star = token.find('*');
            // "5" gives 5 free letters and keeps the default of one grid. In set "1", whose most
            // is 12, "4*" gives 4 free letters and 2 to 12 grids, while "8*12" gives 8 and exactly
            // 12. Without a star, substr takes the whole token.
            target.free = std::stoi(token.substr(0, star));
            if (star != std::string::npos) {
                bool exact = star + 1 < token.size();
                target.maxGrids = exact ? std::stoi(token.substr(star + 1)) : rules->mostGrids;
                target.minGrids = exact ? target.maxGrids : 2;
            }
            plan.levels.push_back(target);
        }
        plans.push_back(std::move(plan));
    }
    return plans;
}

} // namespace levelmaker
