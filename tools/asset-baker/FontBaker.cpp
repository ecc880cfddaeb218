/*
 * Turns a TrueType font into a white glyph sheet and an XML descriptor of its characters and
 * kerning. FreeType renders a coverage bitmap per character, and HarfBuzz, reading the same file
 * separately, shapes character pairs to find their kerning. The glyphs are then given places on
 * shelves, copied into the sheet and described in the XML. Sheet and descriptor must agree on
 * padding: a place is the corner of the padded box, and the bitmap lies inside it by the padding
 * on each side.
 */
#include "FontBaker.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace baker {

namespace {

// One rendered character. A blank one such as the space has an empty bitmap but still an advance.
// coverage holds height rows of exactly width bytes, with no gaps between rows.
struct Glyph {
    int code = 0;
    int width = 0, height = 0; // bitmap size without padding
    int left = 0, top = 0;     // bearing of the bitmap from the pen position and baseline
    int advance = 0;
    std::vector<unsigned char> coverage;
    int x = 0, y = 0; // place of the padded box in the sheet
};

// Releases the FreeType handles on each way out of rasterise, including a throw. The face goes
// before the library that owns it, and the null checks cover an opening that failed halfway.
struct FreeType {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeType()
    {
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
    }
};

std::vector<Glyph> rasterise(const FontSettings& settings)
{
    FreeType ft;
    if (FT_Init_FreeType(&ft.library) != 0 || FT_New_Face(ft.library, settings.fontPath.c_str(), 0, &ft.face) != 0) {
        throw std::runtime_error("cannot open the font " + settings.fontPath);
    }
    FT_Set_Pixel_Sizes(ft.face, 0, static_cast<FT_UInt>(settings.pixelSize));
    std::vector<Glyph> glyphs;
    for (int code = settings.firstChar; code <= settings.lastChar; ++code) {
        // Unhinted outlines scale evenly; the text is shown at many sizes.
        if (FT_Load_Char(ft.face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) {
            throw std::runtime_error("the font has no glyph for character " + std::to_string(code));
        }
        FT_GlyphSlot slot = ft.face->glyph;
        Glyph g;
        g.code = code;
        g.width = static_cast<int>(slot->bitmap.width);
        g.height = static_cast<int>(slot->bitmap.rows);
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        // FreeType gives this advance in 16.16 fixed point, so 1212416 / 65536 = 18.5 pixels,
        // which rounds to 19.
        g.advance = static_cast<int>(std::lround(slot->linearHoriAdvance / 65536.0));
        g.coverage.resize(static_cast<size_t>(g.width) * g.height);
        for (int y = 0; y < g.height; ++y) {
            // Rows in FreeType's bitmap are pitch bytes apart, which can be more than the width,
            // so they are copied one at a time.
            const unsigned char* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
            std::copy(row, row + g.width, g.coverage.begin() + static_cast<long>(y) * g.width);
        }
        glyphs.push_back(std::move(g));
    }
    return glyphs;
}

// A pair of character codes and the whole pixels to add to the first one's advance; a negative
// amount draws the two together.
struct Kerning {
    int first, second, amount;
};

// GPOS pair kerning, as the shaper applies it: the advance of the first glyph in a shaped pair
// minus its advance alone.
std::vector<Kerning> readKerning(const FontSettings& settings)
{
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(settings.fontPath.c_str());
    if (!blob) {
        throw std::runtime_error("cannot read the font " + settings.fontPath);
    }
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    unsigned int upem = hb_face_get_upem(face);
    // With the scale equal to the units per em, advances come back in whole font units.
    // Differences are then exact, and rounding to pixels happens just once, below.
    hb_font_set_scale(font, static_cast<int>(upem), static_cast<int>(upem));
    hb_ot_font_set_funcs(font);
    // Kerning only: ligatures and contextual alternates would replace the pair's glyphs.
    hb_feature_t features[4];
    const char* names[4] = {"-liga", "-clig", "-calt", "-dlig"};
    for (int i = 0; i < 4; ++i)
        hb_feature_from_string(names[i], -1, &features[i]);
    // Indexed by character code, so the range in the settings must stay within 0 to 127. Such
    // codes are also one byte each in UTF-8, which the glyph count check below relies on.
    std::vector<int> single(128, 0);
    auto advanceOf = [&](const std::string& text) {
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, -1);
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer, HB_SCRIPT_LATIN);
        hb_buffer_set_language(buffer, hb_language_from_string("en", -1));
        hb_shape(font, buffer, features, 4);
        unsigned int count = 0;
        hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        // A pair that the shaper still merged is not kerning; leave it out.
        int advance = count == text.size() ? positions[0].x_advance : single[static_cast<unsigned char>(text[0])];
        hb_buffer_destroy(buffer);
        return advance;
    };
    for (int c = settings.firstChar; c <= settings.lastChar; ++c) {
        // This table must be complete before any pair is shaped: a merged pair falls back to its
        // first character's entry, so its difference becomes zero and it is dropped.
        single[c] = advanceOf(std::string(1, static_cast<char>(c)));
    }
    std::vector<Kerning> pairs;
    double scale = double(settings.pixelSize) / upem;
    for (int a = settings.firstChar + 1; a <= settings.lastChar; ++a) {
        for (int b = settings.firstChar + 1; b <= settings.lastChar; ++b) {
            std::string text{static_cast<char>(a), static_cast<char>(b)};
            // At 64 pixels and 1000 units per em, -40 units become -2.56 and round to -3. Pairs
            // that come to less than half a pixel round to zero and get no entry.
            int amount = static_cast<int>(std::lround((advanceOf(text) - single[a]) * scale));
            if (amount != 0) {
                pairs.push_back({a, b, amount});
            }
        }
    }
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return pairs;
}

// Shelf packing, tallest first; ties by character code so the layout never changes by itself.
void pack(std::vector<Glyph>& glyphs, int padding, int sheetWidth, int sheetHeight)
{
    // Sorting pointers leaves the glyphs themselves in code order for the descriptor, while the
    // places are written straight into them. The vector must not grow while these pointers are in
    // use.
    std::vector<Glyph*> order;
    for (auto& g : glyphs)
        order.push_back(&g);
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) { return a->height > b->height; });
    const int gap = 1;
    int x = 0, y = 0, shelf = 0;
    for (Glyph* g : order) {
        int w = g->width + 2 * padding, h = g->height + 2 * padding;
        // A box that would cross the right edge opens a new shelf: on a 512 wide sheet, 60 more at
        // x = 460 makes 520. As the tallest come first, no later box is higher than its shelf's
        // first.
        if (x + w > sheetWidth) {
            x = 0;
            y += shelf + gap;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += w + gap;
        shelf = std::max(shelf, h);
    }
    // Only the height is checked here, after all places are set; shelf is the height of the last
    // row, with no gap below it.
    if (y + shelf > sheetHeight) {
        throw std::runtime_error("the glyphs need a sheet " + std::to_string(y + shelf) + " high; the table gives " +
                                 std::to_string(sheetHeight));
    }
}

bool isLetterOrDigit(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

} // namespace

BakedFont bakeFont(const FontSettings& settings, int sheetWidth, int sheetHeight)
{
    std::vector<Glyph> glyphs = rasterise(settings);
    std::vector<Kerning> kerning = readKerning(settings);
    pack(glyphs, settings.padding, sheetWidth, sheetHeight);

    // The baseline puts the tallest letter and the deepest descender of the alphabet and digits
    // evenly inside the line box.
    int ascent = 0, descent = 0;
    for (const auto& g : glyphs) {
        // Only letters and digits shape the line box, so taller punctuation such as brackets may
        // reach outside it without making the bake fail.
        if (isLetterOrDigit(g.code)) {
            ascent = std::max(ascent, g.top);
            // The part of the bitmap below the baseline; it is zero or negative for a glyph that
            // sits on or above it, and then changes nothing.
            descent = std::max(descent, g.height - g.top);
        }
    }
    if (ascent + descent > settings.lineHeight) {
        throw std::runtime_error("letters are " + std::to_string(ascent + descent) +
                                 " px tall, more than the line height " + std::to_string(settings.lineHeight));
    }
    // With a line height of 80, ascent 50 and descent 15, the spare 15 pixels split into 7 above
    // and 8 below, so the baseline is at 57.
    int base = ascent + (settings.lineHeight - ascent - descent) / 2;

    BakedFont result{Picture(sheetWidth, sheetHeight), {}};
    cairo_surface_t* surface = result.sheet.surface();
    // cairo requires a flush before its pixels are touched directly and a mark_dirty afterwards;
    // otherwise it may work from stale content.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (const auto& g : glyphs) {
        for (int y = 0; y < g.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(g.y + settings.padding + y) * stride);
            for (int x = 0; x < g.width; ++x) {
                uint32_t a = g.coverage[static_cast<size_t>(y) * g.width + x];
                // The surface's colours are premultiplied by alpha, so white at coverage 0x80 is
                // 0x80 in all four channels.
                row[g.x + settings.padding + x] = (a << 24) | (a << 16) | (a << 8) | a;
            }
        }
    }
    cairo_surface_mark_dirty(surface);

    std::ostringstream xml;
    int p = settings.padding;
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<font>\n";
    xml << "  <info face=\"" << settings.face << "\" size=\"" << settings.declaredSize
        << "\" bold=\"1\" italic=\"0\" smooth=\"1\" aa=\"1\" padding=\"" << p << "," << p << "," << p << "," << p
        << "\" spacing=\"1,1\"/>\n";
    xml << "  <common lineHeight=\"" << settings.lineHeight << "\" base=\"" << base << "\" scaleW=\"" << sheetWidth
        << "\" scaleH=\"" << sheetHeight << "\" pages=\"1\" packed=\"0\"/>\n";
    // The page names an atlas region, not a file on disk: the baker passes the table entry's name,
    // under which the sheet is packed. Character positions therefore count from that region's
    // corner.
    xml << "  <pages>\n    <page id=\"0\" file=\"" << settings.region << "\"/>\n  </pages>\n";
    xml << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (const auto& g : glyphs) {
        // A blank glyph gets a rectangle and offsets of zero, so nothing is drawn, but its
        // xadvance still moves the pen.
        bool empty = g.width == 0 || g.height == 0;
        // Sizes grow by the padding on both sides and offsets shrink by it once, so the visible
        // bitmap stays put. With base 57, top 50 and padding 4, yoffset is 3 and the letter itself
        // starts at 7.
        xml << "    <char id=\"" << g.code << "\" x=\"" << g.x << "\" y=\"" << g.y << "\" width=\""
            << (empty ? 0 : g.width + 2 * p) << "\" height=\"" << (empty ? 0 : g.height + 2 * p) << "\" xoffset=\""
            << (empty ? 0 : g.left - p) << "\" yoffset=\"" << (empty ? 0 : base - g.top - p) << "\" xadvance=\""
            << g.advance << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    xml << "  </chars>\n  <kernings count=\"" << kerning.size() << "\">\n";
    for (const auto& k : kerning) {
        xml << "    <kerning first=\"" << k.first << "\" second=\"" << k.second << "\" amount=\"" << k.amount
            << "\"/>\n";
    }
    xml << "  </kernings>\n</font>\n";
    result.descriptor = xml.str();
    return result;
}

} // namespace baker
