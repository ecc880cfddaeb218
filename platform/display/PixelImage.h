#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace display {

/// Pixels in memory: RGBA, 8 bits a channel, rows top first, not premultiplied. What textures
/// made at run time are drawn into, and what the restoration registry keeps to upload again.
class PixelImage {
public:
    /// An empty image of 0 × 0 pixels.
    PixelImage() = default;
    /// A fully transparent image; negative sizes count as 0.
    PixelImage(int width, int height);
    /// An image of these pixels (width × height × 4 bytes). Throws std::invalid_argument when
    /// the byte count does not match.
    PixelImage(int width, int height, std::vector<std::uint8_t> rgba);

    /// Width in pixels.
    int width() const { return mWidth; }
    /// Height in pixels.
    int height() const { return mHeight; }
    /// The pixel bytes.
    std::span<const std::uint8_t> bytes() const { return mPixels; }
    /// The pixel at (x, y) as 0xAARRGGBB (0 outside the image).
    std::uint32_t pixel(int x, int y) const;
    /// Sets a pixel from 0xAARRGGBB (nothing outside the image).
    void setPixel(int x, int y, std::uint32_t argb);
    /// Fills a rectangle whose corners are quarter ellipses `ellipseWidth` × `ellipseHeight`
    /// pixels across (0: square corners) with a colour 0xRRGGBB at an opacity 0..1, blended over
    /// what is there. Edge pixels are antialiased by their covered fraction.
    void fillRoundedRect(float x, float y, float width, float height, float ellipseWidth, float ellipseHeight,
                         std::uint32_t color, float alpha);
    /// Frees the pixels; the image becomes 0 × 0.
    void release();

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::uint8_t> mPixels;
};

} // namespace display
