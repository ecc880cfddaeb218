/*
 * Stores straight-alpha RGBA bytes in one vector and reads, writes and blends them in place. The
 * constructors and release() keep the vector's length equal to width × height × 4, and the pixel
 * accessors and the fill rely on that when they index it. Colours enter and leave as packed
 * integers with red above green above blue, while the bytes in memory run red, green, blue, alpha.
 */
#include "platform/display/PixelImage.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace display {

PixelImage::PixelImage(int width, int height)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0)),
      mPixels(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight) * 4, 0)
{
}

PixelImage::PixelImage(int width, int height, std::vector<std::uint8_t> rgba)
    : mWidth(std::max(width, 0)), mHeight(std::max(height, 0)), mPixels(std::move(rgba))
{
    // Compared after negative sizes became 0, so a size of -3 × 5 accepts only an empty vector.
    if (mPixels.size() != static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight) * 4)
        throw std::invalid_argument("PixelImage: byte count does not match its size");
}

std::uint32_t PixelImage::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return 0;
    // Widening y first makes the product a size_t, so a large image does not overflow int.
    const std::uint8_t* p = &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * 4];
    // Alpha moves from last byte to top: bytes 10 20 30 FF (hex) give 0xFF102030.
    return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

void PixelImage::setPixel(int x, int y, std::uint32_t argb)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return;
    std::uint8_t* p = &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * 4];
    p[0] = static_cast<std::uint8_t>(argb >> 16);
    p[1] = static_cast<std::uint8_t>(argb >> 8);
    p[2] = static_cast<std::uint8_t>(argb);
    p[3] = static_cast<std::uint8_t>(argb >> 24);
}

void PixelImage::fillRoundedRect(float x, float y, float width, float height, float ellipseWidth, float ellipseHeight,
                                 std::uint32_t color, float alpha)
{
    if (width <= 0 || height <= 0 || alpha <= 0)
        return;
    // Radii stop at half the side, so opposite corners meet at most in the middle: width 40 with
    // an ellipse 100 across gives rx 20.
    const float rx = std::clamp(ellipseWidth / 2, 0.0f, width / 2);
    const float ry = std::clamp(ellipseHeight / 2, 0.0f, height / 2);
    auto inside = [&](float px, float py) {
        if (px < x || py < y || px > x + width || py > y + height)
            return false;
        if (rx <= 0 || ry <= 0)
            return true;
        // The nearest point of the rectangle left after insetting by the radii. Along straight
        // edges dx or dy is 0, so only corners are rounded. With x 0 and rx 10, px 2 gives dx
        // -0.8: inside if dy is 0 (0.64), outside if dy is also -0.8 (1.28).
        const float cx = std::clamp(px, x + rx, x + width - rx);
        const float cy = std::clamp(py, y + ry, y + height - ry);
        const float dx = (px - cx) / rx;
        const float dy = (py - cy) / ry;
        return dx * dx + dy * dy <= 1.0f;
    };
    const float srcR = static_cast<float>((color >> 16) & 0xFF);
    const float srcG = static_cast<float>((color >> 8) & 0xFF);
    const float srcB = static_cast<float>(color & 0xFF);
    // Rounding outwards takes in partly covered pixels; the limits to the image keep the unchecked
    // indexing below in range.
    const int x0 = std::max(0, static_cast<int>(std::floor(x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(y)));
    const int x1 = std::min(mWidth, static_cast<int>(std::ceil(x + width)));
    const int y1 = std::min(mHeight, static_cast<int>(std::ceil(y + height)));
    constexpr int SAMPLES = 4; // per axis: the covered share of each pixel in sixteenths
    for (int py = y0; py < y1; ++py) {
        for (int px = x0; px < x1; ++px) {
            int covered = 0;
            for (int sy = 0; sy < SAMPLES; ++sy)
                for (int sx = 0; sx < SAMPLES; ++sx)
                    covered += inside(px + (sx + 0.5f) / SAMPLES, py + (sy + 0.5f) / SAMPLES) ? 1 : 0;
            // Past this point a is above 0, so outA is too and mix can divide by it.
            if (covered == 0)
                continue;
            const float a = alpha * static_cast<float>(covered) / (SAMPLES * SAMPLES);
            std::uint8_t* p = &mPixels[(static_cast<std::size_t>(py) * mWidth + px) * 4];
            // Source over destination, both with straight alpha.
            const float dstA = p[3] / 255.0f;
            const float outA = a + dstA * (1 - a);
            auto mix = [&](float src, std::uint8_t dst) {
                // Weights each colour by its share of the resulting opacity. Over a transparent
                // pixel the source colour comes out unchanged; 200 at a 0.5 over an opaque 100
                // gives 150.
                return static_cast<std::uint8_t>(std::lround((src * a + dst * dstA * (1 - a)) / outA));
            };
            p[0] = mix(srcR, p[0]);
            p[1] = mix(srcG, p[1]);
            p[2] = mix(srcB, p[2]);
            p[3] = static_cast<std::uint8_t>(std::lround(outA * 255));
        }
    }
}

void PixelImage::release()
{
    mWidth = mHeight = 0;
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    std::vector<std::uint8_t>().swap(mPixels);
}

} // namespace display
