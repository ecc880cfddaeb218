#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace headless {

/// `dir`, made first when it is not there yet (where a test keeps its screenshots).
inline std::filesystem::path madeDirectory(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    return dir;
}

/// A screenshot PNG read back, sampled in stage units (640 across the window's width).
/// Needs SDL2_image.
class Screenshot {
public:
    explicit Screenshot(const std::filesystem::path& file)
    {
        if (SDL_Surface* loaded = IMG_Load(file.string().c_str())) {
            mSurface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Screenshot() { SDL_FreeSurface(mSurface); }
    Screenshot(const Screenshot&) = delete;
    Screenshot& operator=(const Screenshot&) = delete;

    /// Whether the file could be read.
    bool valid() const { return mSurface != nullptr; }
    /// The colour 0xRRGGBB at a stage point.
    std::uint32_t at(float stageX, float stageY) const
    {
        const float scale = static_cast<float>(mSurface->w) / 640.0f;
        const int x = static_cast<int>(stageX * scale);
        const int y = static_cast<int>(stageY * scale);
        const auto* p = static_cast<const std::uint8_t*>(mSurface->pixels) + y * mSurface->pitch + x * 4;
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    /// The colour 0xRRGGBB at a window pixel (bars included); 0 outside the picture.
    std::uint32_t pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= mSurface->w || y >= mSurface->h)
            return 0;
        const auto* p = static_cast<const std::uint8_t*>(mSurface->pixels) + y * mSurface->pitch + x * 4;
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    /// The picture's width in pixels.
    int width() const { return mSurface->w; }

private:
    SDL_Surface* mSurface = nullptr;
};

/// One channel of a colour 0xRRGGBB: shift 16 for red, 8 for green, 0 for blue.
inline int channel(std::uint32_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

/// How far two colours 0xRRGGBB are apart: the largest difference of one channel.
inline int colourDistance(std::uint32_t a, std::uint32_t b)
{
    int most = 0;
    for (int shift : {16, 8, 0}) {
        const int d = channel(a, shift) - channel(b, shift);
        most = std::max(most, d < 0 ? -d : d);
    }
    return most;
}

/// Whether two colours agree within `tolerance` steps on every channel (blending rounds).
inline bool near(std::uint32_t actual, std::uint32_t expected, int tolerance = 4)
{
    return colourDistance(actual, expected) <= tolerance;
}

/// A colour under the darkening cover of dialogs and panels (black at 0.7), rounded per channel.
inline std::uint32_t darkened(std::uint32_t colour)
{
    std::uint32_t out = 0;
    for (int shift : {16, 8, 0})
        out |= static_cast<std::uint32_t>(channel(colour, shift) * 0.3 + 0.5) << shift;
    return out;
}

/// The mean of a colour's three channels, 0..255.
inline int brightness(std::uint32_t c)
{
    return static_cast<int>(((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF)) / 3;
}

} // namespace headless
