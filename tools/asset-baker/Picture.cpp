/*
 * Wraps one cairo image surface, frees it exactly once across moves, and gives access to its
 * pixels and its PNG encoding.
 */
#include "Picture.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace baker {

Picture::Picture(int width, int height)
    : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)), mWidth(width), mHeight(height)
{
    // cairo reports failure through the surface's status, not a null pointer, so the status is
    // what must be tested.
    if (cairo_surface_status(mSurface) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                                 " picture");
    }
}

Picture::~Picture()
{
    if (mSurface) {
        cairo_surface_destroy(mSurface);
    }
}

Picture::Picture(Picture&& other) noexcept
    : mSurface(std::exchange(other.mSurface, nullptr)), mWidth(other.mWidth), mHeight(other.mHeight)
{
}

Picture& Picture::operator=(Picture&& other) noexcept
{
    if (this != &other) {
        if (mSurface) {
            cairo_surface_destroy(mSurface);
        }
        mSurface = std::exchange(other.mSurface, nullptr);
        mWidth = other.mWidth;
        mHeight = other.mHeight;
    }
    return *this;
}

void Picture::flush() const { cairo_surface_flush(mSurface); }

uint32_t Picture::pixel(int x, int y) const
{
    const unsigned char* data = cairo_image_surface_get_data(mSurface);
    int stride = cairo_image_surface_get_stride(mSurface);
    // The stride counts bytes, so the row is found before the cast to 32-bit pixels. With a stride
    // of 40, pixel (3, 2) is at byte 80 + 12 = 92. Neither coordinate is range-checked.
    return reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride)[x];
}

namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    // cairo delivers the PNG in several chunks, so each call appends to the vector passed as
    // closure.
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

} // namespace

std::vector<unsigned char> Picture::png() const
{
    flush();
    std::vector<unsigned char> bytes;
    if (cairo_surface_write_to_png_stream(mSurface, appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot encode a PNG");
    }
    return bytes;
}

} // namespace baker
