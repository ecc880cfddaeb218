#pragma once

#include <cstdint>

/// The colour arithmetic of the tiled background. Colours are 0xRRGGBB; every channel is
/// computed on its own and cut to a whole number by dropping the fraction.
class BackgroundTint {
public:
    BackgroundTint() = delete;

    /// The colour a share `progress` (0..1) of the way from `start` to `end`.
    static std::uint32_t at(std::uint32_t start, std::uint32_t end, double progress);

    /// The colour of the second tile layer while the tint animates at `progress`: it takes a
    /// short step towards `end` at first, hangs back through the middle and sweeps to `end` over
    /// the last third, so the two layers shimmer against each other.
    static std::uint32_t layer2At(std::uint32_t start, std::uint32_t end, double progress);

    /// The share of the way the second layer has gone at `progress`.
    static double layer2Share(double progress);
};
