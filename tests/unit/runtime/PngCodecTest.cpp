/*
 * Checks the PNG reader and writer against independent libraries. For reading, encode() builds
 * small pictures of many formats in memory with libpng, and PngCodec::decode() must give the same
 * RGBA bytes as SDL_image does through reference(). For writing, writeRgb() pulls rows from a
 * callback, and SDL_image reads the file back for comparison. The remaining tests cover failures:
 * broken input must throw with a reason, and a failed write must leave no file.
 */
#include "platform/runtime/PngCodec.h"
#include "platform/runtime/NativeBitmap.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

using runtime::PngCodec;

namespace {

// One kind of PNG file, written with libpng from a pattern that uses every value of its depth.
struct Kind {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced = false;
    bool transparency = false; // a tRNS chunk: a transparent colour, or alpha for palette entries
    bool gamma = false;        // a gAMA chunk, which must not change the values
};

// libpng calls this for each piece of output. The io pointer is the vector that encode() hands to
// png_set_write_fn().
void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Has to exist even though there is nothing to flush: given a null flush function, libpng may use
// its default, which treats the io pointer as a FILE.
void flushNothing(png_structp) {}

std::vector<std::uint8_t> encode(const Kind& kind, int width, int height)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so this has to be set before the calls below
    // that can fail.
    if (setjmp(png_jmpbuf(png)))
        throw std::runtime_error("cannot write the test picture");
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, width, height, kind.bitDepth, kind.colorType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    const int levels = 1 << kind.bitDepth;
    if (kind.colorType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette(levels);
        std::vector<png_byte> alpha(levels);
        for (int i = 0; i < levels; ++i) {
            palette[i] = {static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11),
                          static_cast<png_byte>(i * 5)};
            // Entry 1 is made clear and the others rise evenly with their index. With 2 bits the
            // four alphas are 0, 0, 170 and 255.
            alpha[i] = static_cast<png_byte>(i == 1 ? 0 : i * 255 / (levels - 1));
        }
        png_set_PLTE(png, info, palette.data(), levels);
        if (kind.transparency)
            png_set_tRNS(png, info, alpha.data(), levels, nullptr);
    } else if (kind.transparency) {
        png_color_16 key{};
        // The transparent level must exist at the picture's depth: 3 where there are more than two
        // levels, otherwise 1.
        key.red = key.green = key.blue = key.gray = static_cast<png_uint_16>(levels > 2 ? 3 : 1);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (kind.gamma)
        png_set_gAMA(png, info, 1.0 / 1.8);
    png_write_info(png, info);
    if (kind.bitDepth == 16)
        png_set_swap(png); // the rows below are little-endian 16-bit values
    const int channels = png_get_channels(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    // The rows start at zero because samples of less than 8 bits are ORed into place. A row's size
    // is rounded up to whole bytes: 37 pixels of 4 bits take 19.
    std::vector<std::vector<png_byte>> rows(height, std::vector<png_byte>(rowBytes));
    for (int y = 0; y < height; ++y) {
        std::vector<png_byte>& row = rows[y];
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channels; ++c) {
                // Each channel is shifted by 29 so that swapped channels show up. The grey
                // transparency test at the end repeats this formula, so the two must change
                // together.
                const int sample = (x * 7 + y * 13 + c * 29) % levels;
                if (kind.bitDepth == 16) {
                    // In a 37x19 picture the sample stays at or below 573, which would leave the
                    // high byte at 2 or less. The multiplication spreads the values over both
                    // bytes.
                    const int value = (sample * 2741) & 0xFFFF;
                    row[(x * channels + c) * 2] = static_cast<png_byte>(value & 0xFF);
                    row[(x * channels + c) * 2 + 1] = static_cast<png_byte>(value >> 8);
                } else if (kind.bitDepth == 8) {
                    row[x * channels + c] = static_cast<png_byte>(sample);
                } else {
                    // PNG puts the leftmost pixel in the highest bits of a byte. With 2 bits and
                    // one channel, x = 5 starts at bit 10, which is byte 1 with a shift of 8 - 2 -
                    // 2 = 4.
                    const int bit = (x * channels + c) * kind.bitDepth;
                    row[bit / 8] |= static_cast<png_byte>(sample << (8 - kind.bitDepth - bit % 8));
                }
            }
    }
    // These point into rows, which must not be resized until the picture is written.
    // png_write_image() needs the whole picture at once, since interlacing goes over the rows
    // several times.
    std::vector<png_bytep> pointers;
    for (auto& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// What SDL_image makes of the same bytes, as RGBA.
std::vector<std::uint8_t> reference(const std::vector<std::uint8_t>& bytes, int& width, int& height)
{
    // The stream reads from bytes without copying them, and the final 1 makes SDL_image close it,
    // whether or not loading succeeds.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    EXPECT_NE(loaded, nullptr) << IMG_GetError();
    if (!loaded)
        return {};
    // RGBA32 means the byte order R, G, B, A on any machine, which is the layout the decoded
    // pixels are compared with.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    width = rgba->w;
    height = rgba->h;
    // The result has no padding between rows, so the rows are copied one at a time and the
    // surface's pitch is left behind.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<std::size_t>(y) * width * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch, width * 4);
    SDL_FreeSurface(rgba);
    return pixels;
}

} // namespace

TEST(PngCodec, DecodesEveryKindOfPictureToTheSamePixelsAsSdlImage)
{
    const Kind kinds[] = {
        {"RGBA 8", PNG_COLOR_TYPE_RGBA, 8},
        {"RGBA 8 interlaced", PNG_COLOR_TYPE_RGBA, 8, true},
        {"RGBA 8 with gamma", PNG_COLOR_TYPE_RGBA, 8, false, false, true},
        {"RGBA 16", PNG_COLOR_TYPE_RGBA, 16},
        {"RGB 8", PNG_COLOR_TYPE_RGB, 8},
        {"RGB 8 with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
        {"RGB 16", PNG_COLOR_TYPE_RGB, 16},
        {"palette 8", PNG_COLOR_TYPE_PALETTE, 8},
        {"palette 4 with alpha", PNG_COLOR_TYPE_PALETTE, 4, false, true},
        {"palette 2 with alpha, interlaced", PNG_COLOR_TYPE_PALETTE, 2, true, true},
        {"palette 1", PNG_COLOR_TYPE_PALETTE, 1},
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8},
        {"grey 4", PNG_COLOR_TYPE_GRAY, 4},
        {"grey 1", PNG_COLOR_TYPE_GRAY, 1},
        {"grey 16", PNG_COLOR_TYPE_GRAY, 16},
        {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
        {"grey and alpha 16", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
    };
    for (const Kind& kind : kinds) {
        // The odd width makes packed rows end in the middle of a byte: 37 pixels of 1 bit use 5
        // bytes, the last one only partly.
        const std::vector<std::uint8_t> bytes = encode(kind, 37, 19);
        int width = 0;
        int height = 0;
        const std::vector<std::uint8_t> expected = reference(bytes, width, height);
        const PngCodec::Rgba decoded = PngCodec::decode(bytes);
        EXPECT_EQ(decoded.width, 37) << kind.name;
        EXPECT_EQ(decoded.height, 19) << kind.name;
        EXPECT_TRUE(decoded.pixels == expected) << kind.name;
    }
}

TEST(PngCodec, AWrittenScreenshotReadsBackPixelForPixel)
{
    const int width = 61;
    const int height = 2 * PngCodec::BAND_ROWS + 23; // whole bands and a short last one
    // A row has 61 * 3 = 183 bytes of colour and 9 of padding. The padding holds 0xEE, so a writer
    // that mixed it into the picture would fail the comparison.
    const int pitch = 192;                           // rows padded, as a surface's are
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(pitch) * height, 0xEE);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width * 3; ++x)
            rgb[static_cast<std::size_t>(y) * pitch + x] = static_cast<std::uint8_t>(x * 3 + y * 17);
    // The process id keeps test processes that run at the same time from writing to the same file.
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("talvoro-png-" + std::to_string(::getpid()) + ".png");
    // The writer asks for a number of rows starting at y and expects them packed at width * 3
    // bytes each, so the source's padding is dropped here.
    const auto fromBuffer = [&](int y, int rows, std::uint8_t* out, std::string&) {
        for (int i = 0; i < rows; ++i)
            std::memcpy(out + static_cast<std::size_t>(i) * width * 3, &rgb[static_cast<std::size_t>(y + i) * pitch],
                        width * 3);
        return true;
    };
    std::string error;
    ASSERT_TRUE(PngCodec::writeRgb(file, width, height, fromBuffer, error)) << error;

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The row comparison below assumes three bytes per pixel in the order R, G, B, so any other
    // format has to stop the test here.
    ASSERT_EQ(loaded->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_RGB24));
    for (int y = 0; y < height; ++y)
        EXPECT_EQ(std::memcmp(static_cast<const std::uint8_t*>(loaded->pixels) + y * loaded->pitch,
                              &rgb[static_cast<std::size_t>(y) * pitch], width * 3),
                  0)
            << "row " << y;
    SDL_FreeSurface(loaded);
    // Removed before the failure cases, so that the last check can tell whether the failed write
    // left a file.
    std::filesystem::remove(file);

    // Neither a place that cannot be written nor pixels that cannot be read leave a file behind.
    EXPECT_FALSE(PngCodec::writeRgb(file.parent_path() / "no-such-dir" / "shot.png", width, height, fromBuffer, error));
    EXPECT_FALSE(error.empty());
    // Succeeds for the band at row 0 and fails for the next one, so the error comes when writing
    // is already under way. The height of three bands makes sure there is a second call.
    const auto failing = [](int y, int, std::uint8_t*, std::string& reason) {
        reason = "the screen is gone";
        return y == 0;
    };
    EXPECT_FALSE(PngCodec::writeRgb(file, width, 3 * PngCodec::BAND_ROWS, failing, error));
    // The callback's own reason reaches the caller unchanged.
    EXPECT_EQ(error, "the screen is gone");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(PngCodec, BrokenBytesAreAClearError)
{
    const std::vector<std::uint8_t> good = encode({"RGBA 8", PNG_COLOR_TYPE_RGBA, 8}, 40, 40);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> corrupt = good;
    // Inverts one byte in the middle and leaves the length as it was, unlike the shortened cases.
    corrupt[good.size() / 2] ^= 0xFF;
    const Case cases[] = {
        {"empty", {}},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}},
        {"only the signature", std::vector<std::uint8_t>(good.begin(), good.begin() + 8)},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"corrupt data", corrupt},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(PngCodec::decode(c.bytes), std::runtime_error) << c.name;
        try {
            runtime::NativeBitmap::decode(c.bytes);
            ADD_FAILURE() << c.name << " decoded";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()).rfind(runtime::NativeBitmap::DECODE_FAILED, 0), 0u) << e.what();
            // A message longer than the prefix shows that some reason follows it.
            EXPECT_GT(std::strlen(e.what()), std::strlen(runtime::NativeBitmap::DECODE_FAILED)) << c.name;
        }
    }
}

TEST(PngCodec, AGreyPictureWithATransparentShadeHidesExactlyThatShade)
{
    // Grey 8 with grey level 3 transparent: every pixel keeps its shade, and only level 3 is clear.
    const PngCodec::Rgba decoded =
        PngCodec::decode(encode({"grey 8 key", PNG_COLOR_TYPE_GRAY, 8, false, true}, 37, 19));
    int clear = 0;
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 37; ++x) {
            // The same formula as in encode() for channel 0 and 256 levels. At x = 24, y = 7 it
            // gives 168 + 91 = 259, so shade 3, which must be clear.
            const int shade = (x * 7 + y * 13) % 256;
            const std::uint8_t* p = &decoded.pixels[(static_cast<std::size_t>(y) * 37 + x) * 4];
            ASSERT_EQ(p[0], shade);
            ASSERT_EQ(p[1], shade);
            ASSERT_EQ(p[2], shade);
            ASSERT_EQ(p[3], shade == 3 ? 0 : 255) << x << "," << y;
            clear += shade == 3;
        }
    // Makes sure that the pattern really contained the transparent shade, without which the alpha
    // check would prove nothing about it.
    EXPECT_GT(clear, 0);
}
