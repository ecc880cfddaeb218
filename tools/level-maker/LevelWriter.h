#pragma once

#include "LevelRules.h"

#include <string>

namespace levelmaker {

/// The tables as JSON text, one level a line: a level with one grid as that grid (an array of
/// row strings), a level with several as an array of grids. The same tables give the same bytes.
std::string writeLevels(const Tables& tables);

} // namespace levelmaker
