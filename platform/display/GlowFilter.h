#pragma once

#include <cstdint>

namespace display {

/// A soft halo of one colour around an object's drawing.
struct GlowFilter {
    /// Colour of the halo, 0xRRGGBB.
    std::uint32_t color = 0xFFFF00;
    /// Opacity of the halo where it meets the object, 0..1.
    float strength = 1;
    /// Softness of the halo in stage units: `blur` units beyond the object's edge it is a quarter
    /// as dense as at the edge, and it is gone at twice that distance.
    float blur = 1;
    /// Fraction of full resolution the halo is worked out at (0.5 = half); lower is cheaper
    /// and coarser.
    float resolution = 1;
};

} // namespace display
