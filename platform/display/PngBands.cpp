/*
 * Checks the signature and header, then reads rows into one reused buffer and hands it to the
 * callback band by band. The callback must use or copy the pixels before it returns, because the
 * next band overwrites them. Errors raised by libpng jump to a single cleanup branch, so Broken
 * can follow bands already delivered, and the caller must then discard them.
 */
#include "platform/display/PngBands.h"

#include "platform/runtime/PngMemoryReader.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>

namespace display {

namespace {

// Broken pictures are reported by the result; libpng's messages go nowhere.
void quietWarning(png_structp, png_const_charp) {}

} // namespace

PngBands::Result PngBands::decode(std::span<const unsigned char> encoded, void* context, SizeFn onSize, BandFn onBand)
{
    if (encoded.size() < 8 || png_sig_cmp(encoded.data(), 0, 8) != 0)
        return Result::Broken;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, quietWarning);
    if (!png)
        return Result::Broken;
    png_infop info = png_create_info_struct(png);
    runtime::PngMemoryReader source(encoded.data(), encoded.size());
    // Only plain C objects live in this frame from here on, since libpng reports errors by
    // jumping back to this point.
    std::uint8_t* volatile band = nullptr;
    // Starts as Broken so that a jump from inside libpng reports that; only the deliberate jump
    // below changes it first. Volatile keeps values set after setjmp readable after the jump.
    volatile Result result = Result::Broken;
    if (!info || setjmp(png_jmpbuf(png))) {
        std::free(band);
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        return result;
    }
    source.attach(png);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // One colour chunk is enough to refuse the picture. The side limit keeps a band to 16384 × 4 ×
    // 64 bytes, 4 MiB.
    const bool plain = png_get_bit_depth(png, info) == 8 && png_get_color_type(png, info) == PNG_COLOR_TYPE_RGBA &&
                       png_get_interlace_type(png, info) == PNG_INTERLACE_NONE &&
                       !png_get_valid(png, info, PNG_INFO_gAMA | PNG_INFO_sRGB | PNG_INFO_iCCP | PNG_INFO_cHRM) &&
                       width > 0 && height > 0 && width <= 16384 && height <= 16384;
    // onSize is asked only about plain pictures, and before the band is allocated.
    if (!plain || !onSize(context, static_cast<int>(width), static_cast<int>(height))) {
        result = Result::NotPlain;
        png_longjmp(png, 1);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    band = static_cast<std::uint8_t*>(std::malloc(rowBytes * BAND_ROWS));
    if (!band)
        png_error(png, "out of memory");
    for (png_uint_32 y = 0; y < height;) {
        // The last band may be shorter: height 150 gives 64, 64 and 22 rows.
        const png_uint_32 rows = height - y < BAND_ROWS ? height - y : static_cast<png_uint_32>(BAND_ROWS);
        for (png_uint_32 i = 0; i < rows; ++i)
            png_read_row(png, band + i * rowBytes, nullptr);
        onBand(context, static_cast<int>(y), static_cast<int>(rows), band);
        y += rows;
    }
    // Reads on to the end of the file and can still fail, so the band is freed only afterwards,
    // leaving the cleanup branch a valid pointer.
    png_read_end(png, nullptr);
    std::free(band);
    png_destroy_read_struct(&png, &info, nullptr);
    return Result::Decoded;
}

} // namespace display
