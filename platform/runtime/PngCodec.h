#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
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

    /// Fills `out` with `rows` rows of 8-bit RGB pixels from row `y`, `width * 3` bytes a row;
    /// false, with the reason in `error`, when it cannot.
    using RgbBands = std::function<bool(int y, int rows, std::uint8_t* out, std::string& error)>;

    /// Writes a `width` x `height` RGB picture as a PNG file, asking `bands` for `BAND_ROWS` rows at
    /// a time (fewer at the end), so that the whole picture is never held. False, with the reason
    /// in `error`, when a band or the file cannot be written; no file is left then.
    static bool writeRgb(const std::filesystem::path& file, int width, int height, const RgbBands& bands,
                         std::string& error);

    /// Rows asked for at a time by `writeRgb`.
    static constexpr int BAND_ROWS = 64;

    /// The largest width or height decoded.
    static constexpr int MAX_SIDE = 16384;
};

} // namespace runtime
