#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace baker {

/// An ARGB32 (premultiplied) cairo image surface that owns itself.
class Picture {
public:
    /// A transparent picture of the given size.
    Picture(int width, int height);
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    /// The surface; drawing through it must be followed by flush() before pixels are read.
    cairo_surface_t* surface() const { return mSurface; }
    /// Finishes pending drawing so that pixel() and png() see it.
    void flush() const;
    /// The premultiplied ARGB value at (x, y).
    uint32_t pixel(int x, int y) const;
    /// The picture as PNG bytes (no time stamps or text chunks, so the bytes are reproducible).
    std::vector<unsigned char> png() const;

private:
    cairo_surface_t* mSurface = nullptr;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace baker
