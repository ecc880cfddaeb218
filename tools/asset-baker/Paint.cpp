/*
 * Draws shapes, soft shadows, glows and fitted text on cairo contexts. The shape functions add a
 * path and leave painting to the caller, while the fill versions paint it at once. Shadows and
 * glows share one route: draw into an alpha mask, blur it, then paint a colour through it. Text
 * relies on a single font kept in file-wide state, so Typeface::open must run before any text is
 * measured or drawn, and Typeface::close after the last of it.
 */
#include "Paint.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace baker {

// Reads 0xRRGGBB, so 0xFF8000 gives 1.0, 0.502 and 0; bits above the lowest 24 are ignored.
Rgba Rgba::hex(uint32_t rgb, double alpha)
{
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

Rgba Rgba::grey(int level, double alpha)
{
    double v = level / 255.0;
    return {v, v, v, alpha};
}

Rgba Rgba::shade(double factor) const
{
    // A positive factor moves each channel towards white and a negative one towards black: 0.4
    // becomes 0.7 at +0.5 and 0.2 at -0.5. Keep the factor within -1 to 1, or channels leave their
    // range.
    auto mix = [factor](double c) { return factor >= 0 ? c + (1 - c) * factor : c * (1 + factor); };
    return {mix(r), mix(g), mix(b), a};
}

void setColour(cairo_t* cr, Rgba colour) { cairo_set_source_rgba(cr, colour.r, colour.g, colour.b, colour.a); }

void setVerticalGradient(cairo_t* cr, double y0, Rgba top, double y1, Rgba bottom)
{
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern, so this releases just ours.
    cairo_pattern_destroy(pattern);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius)
{
    // The radius is limited to half the shorter side, so a 100 by 20 box asked for 30 gets 10 and
    // becomes a pill instead of crossing arcs.
    double r = std::max(0.0, std::min({radius, w / 2, h / 2}));
    // Without a new sub-path, cairo would draw a line from the current point to the start of the
    // first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double radius)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void fillRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius, Rgba colour)
{
    roundedRect(cr, x, y, w, h, radius);
    setColour(cr, colour);
    cairo_fill(cr);
}

void fillCircle(cairo_t* cr, double cx, double cy, double radius, Rgba colour)
{
    circle(cr, cx, cy, radius);
    setColour(cr, colour);
    cairo_fill(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up and alternating between the outer and
        // inner radius.
        double angle = -M_PI / 2 + i * M_PI / 5;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(angle);
        double y = cy + r * std::sin(angle);
        if (i == 0) {
            cairo_move_to(cr, x, y);
        } else {
            cairo_line_to(cr, x, y);
        }
    }
    cairo_close_path(cr);
}

namespace {

// One horizontal and one vertical box-blur pass over an A8 surface.
void boxBlur(cairo_surface_t* mask, int radius)
{
    if (radius <= 0) {
        return;
    }
    // cairo must finish pending drawing before the pixels are touched directly, and be told
    // afterwards that they changed.
    cairo_surface_flush(mask);
    int w = cairo_image_surface_get_width(mask);
    int h = cairo_image_surface_get_height(mask);
    int stride = cairo_image_surface_get_stride(mask);
    unsigned char* data = cairo_image_surface_get_data(mask);
    // Each row or column is copied here first, so the window reads values from before this pass
    // while the results overwrite the surface.
    std::vector<int> line(static_cast<size_t>(std::max(w, h)));
    int window = 2 * radius + 1;
    for (int y = 0; y < h; ++y) {
        unsigned char* row = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < w; ++x)
            line[x] = row[x];
        int sum = 0;
        for (int x = -radius; x <= radius; ++x)
            sum += (x >= 0 && x < w) ? line[x] : 0;
        for (int x = 0; x < w; ++x) {
            row[x] = static_cast<unsigned char>(sum / window);
            int out = x - radius;
            int in = x + radius + 1;
            // Slides the window by one pixel, adding the one that enters and removing the one that
            // leaves, so the cost does not grow with the radius. Pixels outside count as zero:
            // with radius 2 on a solid 255 row, the first pixel becomes 3 * 255 / 5 = 153.
            sum += (in < w ? line[in] : 0) - (out >= 0 ? line[out] : 0);
        }
    }
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y)
            line[y] = data[static_cast<size_t>(y) * stride + x];
        int sum = 0;
        for (int y = -radius; y <= radius; ++y)
            sum += (y >= 0 && y < h) ? line[y] : 0;
        for (int y = 0; y < h; ++y) {
            data[static_cast<size_t>(y) * stride + x] = static_cast<unsigned char>(sum / window);
            int out = y - radius;
            int in = y + radius + 1;
            sum += (in < h ? line[in] : 0) - (out >= 0 ? line[out] : 0);
        }
    }
    cairo_surface_mark_dirty(mask);
}

// The callback draws on a fresh context that has none of the caller's transform, on a mask of
// width by height pixels. Shape or blur that reaches past that size is cut off, so leave a margin.
void paintBlurredMask(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& draw, double blur,
                      double dx, double dy, Rgba colour)
{
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* m = cairo_create(mask);
    draw(m);
    cairo_destroy(m);
    // Three box passes approximate a Gaussian of about the same radius.
    int radius = std::max(1, static_cast<int>(std::lround(blur / 3.0)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(mask, radius);
    }
    cairo_save(cr);
    setColour(cr, colour);
    cairo_mask_surface(cr, mask, dx, dy);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

} // namespace

void softShadow(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& path, double blur, double dx,
                double dy, Rgba colour)
{
    paintBlurredMask(
        cr, width, height,
        [&](cairo_t* m) {
            path(m);
            // The mask stores alpha alone, so the black does not matter; the final colour comes
            // from paintBlurredMask.
            cairo_set_source_rgba(m, 0, 0, 0, 1);
            cairo_fill(m);
        },
        blur, dx, dy, colour);
}

void softGlow(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& path, double lineWidth,
              double blur, Rgba colour)
{
    paintBlurredMask(
        cr, width, height,
        [&](cairo_t* m) {
            path(m);
            cairo_set_line_width(m, lineWidth);
            cairo_set_source_rgba(m, 0, 0, 0, 1);
            // Stroking rather than filling puts the glow on both sides of the outline.
            cairo_stroke(m);
        },
        blur, 0, 0, colour);
}

namespace {

// Each of these depends on the one before it, so they are created in this order and released in
// reverse.
FT_Library gLibrary = nullptr;
FT_Face gFace = nullptr;
cairo_font_face_t* gCairoFace = nullptr;

void useFont(cairo_t* cr, double size)
{
    cairo_set_font_face(cr, Typeface::face());
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinting off, text widths scale in proportion to size, which textLine relies on when it
    // shrinks a line by a simple ratio.
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
}

// Quicksand's cap height is 0.70 em; centring on it puts capitals and most lower case in the
// optical middle of a plate.
constexpr double CAP_HEIGHT = 0.70;

} // namespace

void Typeface::open(const std::string& path)
{
    if (FT_Init_FreeType(&gLibrary) != 0) {
        throw std::runtime_error("cannot start FreeType");
    }
    if (FT_New_Face(gLibrary, path.c_str(), 0, &gFace) != 0) {
        throw std::runtime_error("cannot open the font " + path);
    }
    // cairo does not take over the FreeType face, which must stay alive as long as cairo can still
    // use it.
    gCairoFace = cairo_ft_font_face_create_for_ft_face(gFace, 0);
}

// Call it once no cairo contexts or surfaces are left, because resetting cairo's static data
// expects none in use. Each handle is tested by itself, so this also tidies up after an open that
// failed halfway.
void Typeface::close()
{
    if (gCairoFace) {
        cairo_font_face_destroy(gCairoFace);
        gCairoFace = nullptr;
    }
    // cairo caches scaled fonts that hold the face; empty its caches before FreeType lets go.
    cairo_debug_reset_static_data();
    if (gFace) {
        FT_Done_Face(gFace);
        gFace = nullptr;
    }
    if (gLibrary) {
        FT_Done_FreeType(gLibrary);
        gLibrary = nullptr;
    }
}

cairo_font_face_t* Typeface::face()
{
    if (!gCairoFace) {
        throw std::logic_error("Typeface::open was not called");
    }
    return gCairoFace;
}

double textWidth(cairo_t* cr, std::string_view text, double size)
{
    cairo_save(cr);
    useFont(cr, size);
    cairo_text_extents_t extents;
    // cairo needs a terminated string, which a string_view does not promise.
    std::string s(text);
    cairo_text_extents(cr, s.c_str(), &extents);
    cairo_restore(cr);
    return extents.x_advance;
}

double textLine(cairo_t* cr, std::string_view text, double x, double cy, double size, Rgba colour, double maxWidth,
                Align align)
{
    double width = textWidth(cr, text, size);
    if (width > maxWidth && width > 0) {
        // Text 200 wide at size 40 with a limit of 150 is drawn at size 30. Testing for a width
        // above zero avoids dividing by it when the text is empty.
        size *= maxWidth / width;
        width = maxWidth;
    }
    double left = align == Align::Left ? x : align == Align::Right ? x - width : x - width / 2;
    cairo_save(cr);
    useFont(cr, size);
    setColour(cr, colour);
    // The baseline sits half a cap height below cy, 14 units at size 40, so capitals are centred
    // on cy.
    cairo_move_to(cr, left, cy + size * CAP_HEIGHT / 2);
    std::string s(text);
    cairo_show_text(cr, s.c_str());
    cairo_restore(cr);
    return width;
}

namespace {

// Fills each line greedily and keeps the line breaks in the text, so a blank paragraph yields an
// empty line. Runs of spaces collapse to one, and a word too wide for the line stays whole on a
// line of its own.
std::vector<std::string> wrapLines(cairo_t* cr, std::string_view text, double size, double width)
{
    std::vector<std::string> lines;
    std::istringstream paragraphs{std::string(text)};
    std::string paragraph;
    while (std::getline(paragraphs, paragraph, '\n')) {
        std::istringstream words(paragraph);
        std::string word;
        std::string line;
        while (words >> word) {
            std::string candidate = line.empty() ? word : line + " " + word;
            if (!line.empty() && textWidth(cr, candidate, size) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

} // namespace

void textBlock(cairo_t* cr, std::string_view text, double x, double y, double w, double h, double size, Rgba colour,
               Align align)
{
    constexpr double LINE_SPACING = 1.18;
    std::vector<std::string> lines;
    for (;; size *= 0.95) {
        lines = wrapLines(cr, text, size, w);
        double widest = 0;
        for (const auto& line : lines)
            widest = std::max(widest, textWidth(cr, line, size));
        // Width is tested as well as height because wrapping cannot split a long word. Size falls
        // 5 percent a round, 40 to 38 to 36.1, until all fits or it drops below 8. At that floor
        // textLine still squeezes wide lines, but the block may be taller than h.
        if ((lines.size() * size * LINE_SPACING <= h && widest <= w) || size < 8) {
            break;
        }
    }
    double lineHeight = size * LINE_SPACING;
    // Centres the block vertically: two lines at size 20 in a box 100 high take 47.2, so they
    // start 26.4 down, with centres at 38.2 and 61.8.
    double top = y + (h - lines.size() * lineHeight) / 2;
    double anchor = align == Align::Left ? x : align == Align::Right ? x + w : x + w / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        textLine(cr, lines[i], anchor, top + (i + 0.5) * lineHeight, size, colour, w, align);
    }
}

} // namespace baker
