/*
 * Makes bitmaps by filling, cropping or decoding, and brings each one to ARGB8888 on construction.
 * The factories pass the surface they created straight to the constructor, where toArgb turns a
 * null one into an exception. The bitmap then owns the surface until its destructor frees it, so
 * the pixel code here can count on four bytes a pixel.
 */
#include "platform/runtime/NativeBitmap.h"

#include "platform/runtime/PngCodec.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace runtime {

namespace {

// Consumes `surface`: it is returned as it is, or freed after the conversion, even when that
// failed. The constructor relies on this, since a constructor that throws gets no destructor call.
SDL_Surface* toArgb(SDL_Surface* surface)
{
    if (!surface)
        throw std::runtime_error(std::string("Cannot make a bitmap: ") + SDL_GetError());
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888)
        return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!converted)
        throw std::runtime_error(std::string("Cannot convert a bitmap: ") + SDL_GetError());
    return converted;
}

} // namespace

NativeBitmap::NativeBitmap(SDL_Surface* surface) : mSurface(toArgb(surface)) {}

NativeBitmap::~NativeBitmap() { SDL_FreeSurface(mSurface); }

std::shared_ptr<NativeBitmap> NativeBitmap::filled(int width, int height, std::uint32_t argb)
{
    if (width < 1 || height < 1)
        throw std::invalid_argument("A bitmap needs a positive size, not " + std::to_string(width) + "x" +
                                    std::to_string(height));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    auto bitmap = std::make_shared<NativeBitmap>(surface);
    // In ARGB8888 a pixel value is 0xAARRGGBB itself, so the colour needs no mapping.
    SDL_FillRect(bitmap->mSurface, nullptr, argb);
    return bitmap;
}

std::shared_ptr<NativeBitmap> NativeBitmap::crop(const SDL_Rect& area) const
{
    // An area of 30x20 at -10,0 on a 100x100 bitmap is clipped to 20x20 at 0,0.
    const SDL_Rect whole{0, 0, mSurface->w, mSurface->h};
    SDL_Rect clipped;
    if (!SDL_IntersectRect(&area, &whole, &clipped))
        throw std::invalid_argument("A crop needs an area on the bitmap, not " + std::to_string(area.w) + "x" +
                                    std::to_string(area.h) + " at " + std::to_string(area.x) + "," +
                                    std::to_string(area.y));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, clipped.w, clipped.h, 32, SDL_PIXELFORMAT_ARGB8888);
    auto bitmap = std::make_shared<NativeBitmap>(surface);
    const auto* from = static_cast<const std::uint8_t*>(mSurface->pixels);
    auto* to = static_cast<std::uint8_t*>(bitmap->mSurface->pixels);
    // Rows are copied one by one because a pitch can be wider than the row's pixels. Copying bytes
    // rather than blitting leaves alpha unblended.
    for (int y = 0; y < clipped.h; ++y)
        std::copy_n(from + static_cast<std::size_t>(clipped.y + y) * mSurface->pitch + clipped.x * 4,
                    static_cast<std::size_t>(clipped.w) * 4,
                    to + static_cast<std::size_t>(y) * bitmap->mSurface->pitch);
    return bitmap;
}

std::shared_ptr<NativeBitmap> NativeBitmap::decode(std::span<const std::uint8_t> bytes)
{
    PngCodec::Rgba picture;
    try {
        picture = PngCodec::decode(bytes);
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(DECODE_FAILED) + e.what());
    }
    // This surface only borrows the pixels of `picture`, which must stay alive until the
    // conversion; RGBA32 means the byte order R, G, B, A on any machine.
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height, 32,
                                                           picture.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!rgba)
        throw std::runtime_error(std::string(DECODE_FAILED) + SDL_GetError());
    // The conversion copies the pixels out of `picture` into a surface of the bitmap's own.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rgba);
    return std::make_shared<NativeBitmap>(argb);
}

} // namespace runtime
