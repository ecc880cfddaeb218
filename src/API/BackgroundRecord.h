#pragma once

#include <cstdint>
#include <optional>
#include <string>

/// The constant record of one tiled background.
struct BackgroundRecord {
    /// Name of the embedded background picture the two tile regions are cut from.
    std::string atlas;
    /// When present, tint changes colour the tiles of layer 2 as well; only its presence matters.
    std::optional<std::string> img2;
    /// Horizontal tile step in picture pixels.
    double width = 0;
    /// Vertical tile step in picture pixels.
    double height = 0;
    /// The record's `double` flag (a C++ keyword, hence the underscore): when true the tiles cover
    /// twice the stage and the tile layer is drawn at half scale. Absent on one record.
    std::optional<bool> double_;
    /// Tint at progress 0, 0xRRGGBB.
    std::uint32_t sColor = 0;
    /// Tint at progress 1, 0xRRGGBB.
    std::uint32_t eColor = 0;
};
