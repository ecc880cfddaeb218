#pragma once

#include "platform/display/BitmapFont.h"
#include "platform/display/PixelImage.h"
#include "platform/display/Texture.h"
#include "platform/display/TextureAtlas.h"

#include <SDL_image.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace displaytest {

/// Pixels of one colour, `width` × `height`.
inline display::PixelImage solidPixels(int width, int height, std::uint32_t argb = 0xFFFFFFFF)
{
    display::PixelImage pixels(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.setPixel(x, y, argb);
    return pixels;
}

/// A texture of one colour, `width` × `height` pixels.
inline display::TexturePtr solidTexture(int width, int height, std::uint32_t argb = 0xFFFFFFFF)
{
    return display::Texture::fromPixels(solidPixels(width, height, argb));
}

/// PNG bytes of these pixels, as the embedded pack holds pictures; `format` RGB24 leaves out the
/// opacity (a picture of another kind than the pack's).
inline std::vector<unsigned char> encodedPng(const display::PixelImage& pixels,
                                             SDL_PixelFormatEnum format = SDL_PIXELFORMAT_RGBA32)
{
    const int width = pixels.width();
    const int height = pixels.height();
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels.bytes().data()), width,
                                                           height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* surface = format == SDL_PIXELFORMAT_RGBA32 ? rgba : SDL_ConvertSurfaceFormat(rgba, format, 0);
    if (surface != rgba)
        SDL_FreeSurface(rgba);
    std::vector<unsigned char> buffer(static_cast<std::size_t>(width) * height * 4 + 4096);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    IMG_SavePNG_RW(surface, out, 0);
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(out)));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    return buffer;
}

/// PNG bytes of a picture of one colour.
inline std::vector<unsigned char> encodedPng(int width, int height, std::uint32_t argb = 0)
{
    return encodedPng(solidPixels(width, height, argb));
}

/// A BMFont descriptor of a monospaced test font: size 20, line height 20, every glyph a cell of
/// 10 × 20 pixels advancing 10, in rows of 32 on a 320 × 80 page; space has no picture; the
/// pair "AV" is kerned by -2.
inline std::string monoFontXml(const std::string& face = "Mono")
{
    std::string chars;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,:-!?";
    int index = 0;
    for (char c : alphabet) {
        const int x = (index % 32) * 10;
        const int y = (index / 32) * 20;
        chars += "<char id=\"" + std::to_string(static_cast<int>(c)) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
                 std::to_string(y) +
                 "\" width=\"10\" height=\"20\" xoffset=\"0\" yoffset=\"0\" xadvance=\"10\" page=\"0\"/>";
        ++index;
    }
    chars += "<char id=\"32\" x=\"0\" y=\"0\" width=\"0\" height=\"0\" xoffset=\"0\" yoffset=\"0\" xadvance=\"10\" "
             "page=\"0\"/>";
    return "<font><info face=\"" + face +
           "\" size=\"20\"/><common lineHeight=\"20\" base=\"16\" scaleW=\"320\" "
           "scaleH=\"80\" pages=\"1\"/><pages><page id=\"0\" file=\"mono.png\"/></pages><chars>" +
           chars + "</chars><kernings><kerning first=\"65\" second=\"86\" amount=\"-2\"/></kernings></font>";
}

/// The test font over its own white page texture.
inline display::BitmapFontPtr monoFont(const std::string& face = "Mono")
{
    return std::make_shared<display::BitmapFont>(solidTexture(320, 80), monoFontXml(face));
}

/// A software SDL renderer on a 64 x 64 surface: real uploads and pixels without a window.
struct SoftwareSurface {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SoftwareSurface() = default;
    SoftwareSurface(const SoftwareSurface&) = delete;
    SoftwareSurface& operator=(const SoftwareSurface&) = delete;
    ~SoftwareSurface()
    {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    /// The colour (0xRRGGBB) at a pixel.
    std::uint32_t pixel(int x, int y) const
    {
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    /// Every byte of the surface.
    std::vector<std::uint8_t> bytes() const
    {
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels);
        return {p, p + static_cast<std::size_t>(surface->pitch) * surface->h};
    }
};

} // namespace displaytest
