#pragma once

namespace display {

/// Filtering of a texture when it is drawn scaled.
enum class TextureSmoothing { None, Bilinear };

} // namespace display
