#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

namespace runtime {

/// A picture in memory (32-bit ARGB), drawn by the native stage or handed to the display list
/// to become a texture. Owns its SDL surface.
class NativeBitmap {
public:
    /// A bitmap of this size filled with one colour, 0xAARRGGBB.
    static std::shared_ptr<NativeBitmap> filled(int width, int height, std::uint32_t argb);
    /// A bitmap decoded from PNG bytes; throws std::runtime_error with `DECODE_FAILED` and the
    /// reason when the bytes are not a picture.
    static std::shared_ptr<NativeBitmap> decode(std::span<const std::uint8_t> bytes);
    /// A copy of the pixels of `area` (clipped to the bitmap), alpha kept as it is; throws
    /// std::invalid_argument when nothing of the area lies on the bitmap.
    std::shared_ptr<NativeBitmap> crop(const SDL_Rect& area) const;
    /// Takes ownership of a surface (converted to ARGB8888 when it is another format).
    explicit NativeBitmap(SDL_Surface* surface);
    ~NativeBitmap();
    NativeBitmap(const NativeBitmap&) = delete;
    NativeBitmap& operator=(const NativeBitmap&) = delete;

    /// Width in pixels.
    int width() const { return mSurface->w; }
    /// Height in pixels.
    int height() const { return mSurface->h; }
    /// The pixels, ARGB8888; owned by the bitmap.
    SDL_Surface* surface() const { return mSurface; }

    /// Start of the message when bytes do not decode.
    static constexpr const char* DECODE_FAILED = "Cannot decode picture: ";

private:
    SDL_Surface* mSurface;
};

} // namespace runtime
