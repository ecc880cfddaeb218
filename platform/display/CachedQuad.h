#pragma once

#include "platform/display/BlendMode.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureSmoothing.h"
#include "platform/display/Vertex.h"

#include <array>
#include <memory>
#include <optional>

namespace display {

/// One quad as the renderer batches it: corners in the space it was drawn into, texture
/// coordinates of the root texture, and the state a batch must share.
struct CachedQuad {
    std::array<Vertex, 4> vertices;
    /// The root texture, or null for a plain colour.
    std::shared_ptr<Texture> texture;
    BlendMode blendMode = BlendMode::Normal;
    TextureSmoothing smoothing = TextureSmoothing::Bilinear;
    /// The clip in the same space, if any.
    std::optional<Rectangle> clip;
};

} // namespace display
