#include "platform/runtime/PngCodec.h"
#include "platform/runtime/PngMemoryReader.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace runtime {

namespace {

// libpng reports errors by jumping out of its calls: the message is kept for the exception
// thrown once the jump has landed.
struct Failure {
    char message[200] = "not a PNG picture";
};

void onError(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<Failure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message ? message : "broken picture");
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Writes the picture to `out`; false with the reason in `failure`. Everything that lives in this
// frame is made before the jump point, as libpng reports errors by jumping back to it.
bool encodeRgb(std::FILE* out, int width, int height, const PngCodec::RgbBands& bands, std::uint8_t* band,
               std::string& reason, Failure& failure)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(failure.message, sizeof failure.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; y += PngCodec::BAND_ROWS) {
        const int rows = std::min(PngCodec::BAND_ROWS, height - y);
        if (!bands(y, rows, band, reason))
            png_error(png, reason.empty() ? "no pixels" : reason.c_str());
        for (int i = 0; i < rows; ++i)
            png_write_row(png, band + static_cast<std::size_t>(i) * rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

/*
 * Decoding. Every picture ends as 8-bit RGBA through libpng's own transformations: 16-bit
 * channels are cut to their high byte (png_set_strip_16), low bit depths unpacked and grey
 * scaled to 0..255 (png_set_expand), a tRNS chunk becomes an alpha channel (a transparent colour
 * or palette entry alpha 0, other entries their own alpha), grey becomes RGB and an opaque alpha
 * is added where there is none. No gamma or colour-space chunk changes the values: the pixels are
 * the stored ones, as the painter saved them.
 *
 * The rows are read straight into the result, so the picture is held once.
 */
PngCodec::Rgba PngCodec::decode(std::span<const std::uint8_t> encoded)
{
    if (encoded.size() < 8 || png_sig_cmp(encoded.data(), 0, 8) != 0)
        throw std::runtime_error("not a PNG picture");
    Failure failure;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, onError, onWarning);
    if (!png)
        throw std::runtime_error("out of memory");
    png_infop info = png_create_info_struct(png);
    PngMemoryReader source(encoded.data(), encoded.size());
    // What changes after the jump point lives on the heap, so that it is still sound when an
    // error jumps back here.
    struct Work {
        Rgba result;
        std::vector<png_bytep> rows;
    };
    const auto work = std::make_unique<Work>();
    Rgba& result = work->result;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        throw std::runtime_error(failure.message);
    }
    source.attach(png);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width > MAX_SIDE || height > MAX_SIDE)
        png_error(png, "picture too large");

    png_set_strip_16(png);
    png_set_packing(png);
    png_set_expand(png); // palette to RGB, grey to 8 bits, tRNS to alpha
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4)
        png_error(png, "unsupported pixel layout");

    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    result.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    work->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        work->rows[y] = result.pixels.data() + static_cast<std::size_t>(y) * width * 4;
    png_read_image(png, work->rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return std::move(result);
}

bool PngCodec::writeRgb(const std::filesystem::path& file, int width, int height, const RgbBands& bands,
                        std::string& error)
{
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    if (!out) {
        error = std::strerror(errno);
        return false;
    }
    std::vector<std::uint8_t> band(static_cast<std::size_t>(width) * 3 * BAND_ROWS);
    std::string reason;
    Failure failure;
    bool ok = encodeRgb(out, width, height, bands, band.data(), reason, failure);
    if (!ok)
        error = failure.message;
    if (std::fclose(out) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok)
        std::remove(file.string().c_str());
    return ok;
}

} // namespace runtime
