#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace baker {

/// A colour with straight (not premultiplied) alpha, channels 0..1.
struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;

    /// From 0xRRGGBB.
    static Rgba hex(uint32_t rgb, double alpha = 1.0);
    /// A neutral grey of the given level 0..255.
    static Rgba grey(int level, double alpha = 1.0);
    /// Lighter (factor > 0, towards white) or darker (factor < 0, towards black).
    Rgba shade(double factor) const;
    /// The same colour with another alpha.
    Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

/// Makes the current source a colour.
void setColour(cairo_t* cr, Rgba colour);
/// Makes the current source a vertical gradient from top (at y0) to bottom (at y1).
void setVerticalGradient(cairo_t* cr, double y0, Rgba top, double y1, Rgba bottom);

/// Adds a rounded rectangle to the path (the radius is clamped to half the shorter side).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
/// Adds a circle to the path.
void circle(cairo_t* cr, double cx, double cy, double radius);
/// Fills a rounded rectangle with a colour (the path is consumed).
void fillRoundedRect(cairo_t* cr, double x, double y, double w, double h, double radius, Rgba colour);
/// Fills a circle with a colour.
void fillCircle(cairo_t* cr, double cx, double cy, double radius, Rgba colour);
/// Adds a five-pointed star to the path, point upwards.
void star(cairo_t* cr, double cx, double cy, double outer, double inner);

/// Draws a soft (blurred) shadow of the shape that `path` adds, offset by (dx, dy), into a
/// surface of the given size. The blur is a three-pass box blur of the given radius.
void softShadow(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& path, double blur, double dx,
                double dy, Rgba colour);
/// Draws a soft glow along the outline of the shape that `path` adds (a blurred stroke).
void softGlow(cairo_t* cr, int width, int height, const std::function<void(cairo_t*)>& path, double lineWidth,
              double blur, Rgba colour);

/// Horizontal alignment of a text line.
enum class Align { Left, Centre, Right };

/// Draws one line of Quicksand Bold with its cap height centred on cy. It shrinks to maxWidth
/// when it would be wider. Returns the width drawn.
double textLine(cairo_t* cr, std::string_view text, double x, double cy, double size, Rgba colour, double maxWidth,
                Align align = Align::Centre);
/// Width of a line of Quicksand Bold at the given size.
double textWidth(cairo_t* cr, std::string_view text, double size);
/// Draws text wrapped into the box (explicit "\n" breaks too), lines centred horizontally and the
/// block centred vertically; shrinks the size until the block fits.
void textBlock(cairo_t* cr, std::string_view text, double x, double y, double w, double h, double size, Rgba colour,
               Align align = Align::Centre);

/// The one Quicksand Bold face that every drawing thread shares (cairo locks it).
class Typeface {
public:
    /// Opens the font file; throws std::runtime_error when it cannot.
    static void open(const std::string& path);
    /// Releases the face and cairo's caches; call once all drawing is done.
    static void close();
    /// The cairo face; open() must have been called.
    static cairo_font_face_t* face();
};

} // namespace baker
