#pragma once

#include "Picture.h"

#include <string>
#include <vector>

namespace baker {

/// A picture to place in an atlas under a region name.
struct AtlasEntry {
    std::string name;
    const Picture* picture = nullptr;
};

/// Where a picture landed.
struct Placement {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

/// An atlas picture and its descriptor.
struct PackedAtlas {
    Picture image;
    std::vector<Placement> placements; ///< in the order the entries were given
    std::string descriptor;            ///< `<TextureAtlas imagePath="...">` XML, untrimmed regions
};

/// Packs the pictures (skyline, bottom-left, tallest first) into an atlas at most maxSize square.
/// Every region's edge pixels are repeated outward into a border of `bleed` pixels, so that
/// bilinear filtering at a region's edge never samples a neighbour. The atlas is as tall as it
/// needs to be, rounded up to a multiple of 8. Throws when the pictures do not fit.
PackedAtlas packAtlas(const std::string& atlasName, const std::vector<AtlasEntry>& entries, int maxSize, int bleed);

/// The same, on the page of least area: as narrow as the widest picture or as wide as maxSize (a
/// multiple of 8), whichever width leaves the fewest pixels; for small pages of a few pictures.
PackedAtlas packSmallestAtlas(const std::string& atlasName, const std::vector<AtlasEntry>& entries, int maxSize,
                              int bleed);

/// The `<TextureAtlas imagePath="...">` descriptor of the given regions.
std::string atlasDescriptor(const std::string& imagePath, const std::vector<Placement>& placements);

} // namespace baker
