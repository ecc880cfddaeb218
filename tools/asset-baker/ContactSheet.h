#pragma once

#include "Picture.h"

#include <string>
#include <vector>

namespace baker {

/// One picture on the contact sheet.
struct SheetItem {
    std::string caption; ///< its name (and where it lives)
    const Picture* picture = nullptr;
};

/// Lays the pictures out in a grid of labelled cells on a checkerboard (so that transparency shows),
/// each scaled down to fit its cell. For people to look at; not part of the game.
Picture drawContactSheet(const std::vector<SheetItem>& items, int columns, int cell);

} // namespace baker
