#pragma once

#include <png.h>

#include <cstddef>
#include <cstring>

namespace runtime {

/// Feeds a libpng reader from bytes in memory; a read past their end is libpng's "truncated" error.
class PngMemoryReader {
public:
    PngMemoryReader(const unsigned char* data, std::size_t size) : mData(data), mSize(size) {}

    /// Makes `png` read from these bytes; they and this reader must outlive the reading.
    void attach(png_structp png) { png_set_read_fn(png, this, &PngMemoryReader::read); }

private:
    static void read(png_structp png, png_bytep out, png_size_t length)
    {
        auto* self = static_cast<PngMemoryReader*>(png_get_io_ptr(png));
        if (length > self->mSize - self->mAt)
            png_error(png, "truncated");
        std::memcpy(out, self->mData + self->mAt, length);
        self->mAt += length;
    }

    const unsigned char* mData;
    std::size_t mSize;
    std::size_t mAt = 0;
};

} // namespace runtime
