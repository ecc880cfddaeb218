#pragma once

#include "platform/display/BlendMode.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TextureSmoothing.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace display {

class Texture;

/// One draw call as it reaches the screen: enough to tell whether two frames put the same
/// picture there. Vertices come four to a quad.
struct FrameBatch {
    const Texture* texture = nullptr;
    std::uint64_t pixelsVersion = 0;
    BlendMode blendMode = BlendMode::Normal;
    TextureSmoothing smoothing = TextureSmoothing::Bilinear;
    std::optional<Rectangle> clip;
    std::span<const SDL_Vertex> vertices;
};

/// How a frame differs from the one drawn before it.
struct FrameChange {
    enum class Kind {
        /// The same picture: nothing moved by more than the tolerance, nothing else changed.
        None,
        /// Only the quads inside `area` (screen pixels) changed.
        Area,
        /// Batches, pictures, clips or blending changed: the whole screen is drawn anew.
        Whole,
    };
    Kind kind = Kind::Whole;
    Rectangle area;
    /// The changes of `area` in up to `MAX_AREAS` parts lying apart, each holding whole quads
    /// that changed: drawing each part anew draws every change, and far less than `area` when
    /// things change in several places at once.
    std::vector<Rectangle> areas;
    static constexpr std::size_t MAX_AREAS = 4;

    /// Compares `now` with `drawn`. A quad whose corners moved by at most `tolerance` pixels,
    /// with the same colours and texture coordinates, is the same; when any quad changed by
    /// more, `area` holds every quad that changed at all, where it was and where it is.
    static FrameChange between(std::span<const FrameBatch> drawn, std::span<const FrameBatch> now, float tolerance);
};

} // namespace display
