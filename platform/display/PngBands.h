#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace display {

/// Decodes plain PNG pictures (8-bit RGBA, not interlaced, no colour-space chunks: what the asset
/// baker writes) a band of rows at a time, so the whole picture is never held in memory beside
/// the renderer's copy. Other pictures are left to the general decoder.
class PngBands {
public:
    enum class Result { Decoded, NotPlain, Broken };

    /// Told the size first: returns false to stop (then the result is `NotPlain`).
    using SizeFn = bool (*)(void* context, int width, int height);
    /// Then each band in order: `rows` rows of RGBA pixels from row `y`, `width * 4` bytes a row.
    using BandFn = void (*)(void* context, int y, int rows, const std::uint8_t* pixels);

    /// Rows per band.
    static constexpr int BAND_ROWS = 64;

    static Result decode(std::span<const unsigned char> encoded, void* context, SizeFn onSize, BandFn onBand);
};

} // namespace display
