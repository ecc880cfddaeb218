#pragma once

#include <cstdint>

namespace display {

/// A soft halo of one colour around an object's drawing.
struct GlowFilter {
    /// Colour of the halo, 0xRRGGBB.
    std::uint32_t color = 0xFFFF00;
    /// Opacity of the halo at its strongest, 0..1 (values above 1 make it denser).
    float strength = 1;
    /// How far the halo reaches, in stage units.
    float blur = 1;
    /// Fraction of full resolution the halo is worked out at (0.5 = half); lower is cheaper
    /// and coarser.
    float resolution = 1;
};

} // namespace display
