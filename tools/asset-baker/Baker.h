#pragma once

#include <string>

namespace baker {

/// What a bake reads and where it writes.
struct BakeSettings {
    std::string pictureTable; ///< content/art/pictures.txt
    std::string fontPath;     ///< Quicksand Bold TrueType file
    std::string outFolder;    ///< the baked/ folder
    int jobs = 8;
};

/// Draws, packs, synthesises and writes the whole pack, the assembler file that embeds it and the
/// contact sheet. Throws std::runtime_error with a clear message on any fault of the inputs or a
/// broken naming rule (a name twice where only the two shared header pictures may be, or the two
/// copies of the back arrow differing).
void bake(const BakeSettings& settings);

} // namespace baker
