#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>

namespace headless {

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

private:
    SDL_Surface* mSurface = nullptr;
};

} // namespace headless
