#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace runtime {

/// PNG pictures in and out over libpng, for the game's pictures and its screenshots.
class PngCodec {
public:
    /// Pixels of a decoded picture: `width * 4` bytes a row, R, G, B, A.
    struct Rgba {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;
    };

    /// Any PNG as 8-bit RGBA: palettes and grey are expanded, 16-bit channels keep their high
    /// byte, a transparent colour becomes alpha 0, missing alpha is opaque; no gamma is applied.
    /// Throws std::runtime_error with libpng's reason when the bytes are not a PNG picture.
    static Rgba decode(std::span<const std::uint8_t> encoded);

    /// Writes 8-bit RGB rows, `pitch` bytes apart, as a PNG file. False, with the reason in
    /// `error`, when the file cannot be written.
    static bool writeRgb(const std::filesystem::path& file, int width, int height, const std::uint8_t* pixels,
                         int pitch, std::string& error);

    /// The largest width or height decoded.
    static constexpr int MAX_SIDE = 16384;
};

} // namespace runtime
