#pragma once

#include <cstdint>

namespace display {

/// One corner of a quad in its object's space: position, texture coordinate (0..1 of the
/// object's texture), colour 0xRRGGBB and opacity.
struct Vertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    std::uint32_t color = 0xFFFFFF;
    float alpha = 1;
};

} // namespace display
