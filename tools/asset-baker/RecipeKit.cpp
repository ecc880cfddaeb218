/*
 * Resolves colour and icon names from the picture table and draws the shared plates, labels and
 * icons with cairo. A plate function paints its layers from back to front and returns the face
 * rectangle, which label() uses to centre its text and which gives callers a centre for
 * drawIcon(). Icon helpers work relative to a centre point and scale with the size, and drawIcon()
 * brackets them with a save and restore so their line settings do not leak. Unknown names throw
 * instead of falling back to a default.
 */
#include "RecipeKit.h"

#include <cmath>
#include <map>
#include <stdexcept>

namespace baker {

Rgba paletteColour(const std::string& name)
{
    static const std::map<std::string, uint32_t> palette = {
        {"blue", 0x2F8DE4},   {"green", 0x33B36B}, {"red", 0xE0504A},     {"orange", 0xF2972E},
        {"purple", 0x8A5AD6}, {"teal", 0x16A6A0},  {"slate", 0x3C4558},   {"gold", 0xF3BD2F},
        {"pink", 0xE6509A},   {"cream", 0xF6F1E4}, {"navy", 0x283041},    {"grey", 0x6C7384},
        {"panel", 0x2B313D},  {"white", 0xFFFFFF}, {"magenta", 0xC43DB8}, {"sky", 0x39B4EA},
    };
    // Only '#' with exactly six more characters is read as hex: #F29B5B becomes 0xF29B5B. A short
    // form such as #FFF goes on to the name lookup and throws there.
    if (!name.empty() && name[0] == '#' && name.size() == 7) {
        return Rgba::hex(static_cast<uint32_t>(std::stoul(name.substr(1), nullptr, 16)));
    }
    auto it = palette.find(name);
    if (it == palette.end()) {
        throw std::runtime_error("unknown colour '" + name + "'");
    }
    return Rgba::hex(it->second);
}

Rgba entryColour(const PictureEntry& entry, const std::string& fallback)
{
    return paletteColour(entry.option("color", fallback));
}

// Paints shadow, lip, face and highlight in that order, each covering part of the one before. The
// lip's bottom edge stays put when pressed, so the two states of a button line up.
Face raisedPlate(cairo_t* cr, int w, int h, Rgba colour, const PlateStyle& style)
{
    double m = style.margin;
    double x = m;
    double bodyW = w - 2 * m;
    double top = m;
    double bottom = h - style.bottom; // bottom edge of the lip
    // Pressing moves the face down by three quarters of the lip. With the default style and h =
    // 100, the face spans 4 to 86 above a lip ending at 94; pressed, it sinks by 6 to span 10 to
    // 92, and 2 units of lip remain visible.
    double sink = style.pressed ? style.lip * 0.75 : 0;
    double faceTop = top + sink;
    double faceBottom = bottom - style.lip;
    double r = style.radius;
    // The body starts at the sunken top, otherwise the dark lip colour would show above a pressed
    // face. The same shape serves for the shadow and the lip, so they cannot drift apart.
    auto body = [&](cairo_t* c) { roundedRect(c, x, top + sink, bodyW, bottom - top - sink, r); };
    softShadow(cr, w, h, body, style.pressed ? 4 : 7, 0, style.pressed ? 1.5 : 3.5,
               Rgba{0, 0, 0, style.pressed ? 0.30 : 0.38});
    Rgba base = style.pressed ? colour.shade(-0.14) : colour;
    // Lip: the full body in the darker colour; the face covers its top part.
    setColour(cr, base.shade(-0.35));
    body(cr);
    cairo_fill(cr);
    // Measured from the unsunk top, so the face keeps its height and only moves when pressed.
    double faceH = faceBottom - top;
    roundedRect(cr, x, faceTop, bodyW, faceH, r);
    setVerticalGradient(cr, faceTop, base.shade(0.12), faceTop + faceH, base.shade(-0.06));
    cairo_fill(cr);
    // A soft highlight along the upper half gives the rounded, slightly glossy look.
    roundedRect(cr, x + 3, faceTop + 3, bodyW - 6, faceH * 0.46, r - 3);
    // The white fades to nothing at half the face height, about where the highlight shape ends.
    // For a face 82 high the shape ends 40.7 below the face top and the fade at 41, so no hard
    // lower edge shows.
    setVerticalGradient(cr, faceTop, Rgba{1, 1, 1, style.pressed ? 0.10 : 0.20}, faceTop + faceH * 0.5,
                        Rgba{1, 1, 1, 0.0});
    cairo_fill(cr);
    // The returned face includes the sink, so whatever is centred in it moves down with a pressed
    // plate.
    return Face{x, faceTop, bodyW, faceH};
}

Face flatPanel(cairo_t* cr, int w, int h, Rgba colour, double radius, double margin, double rim, bool shadow)
{
    double x = margin, y = margin, pw = w - 2 * margin, ph = h - 2 * margin;
    if (shadow) {
        // The shadow shape starts 2 lower but keeps the panel's bottom edge, since its height is 2
        // less.
        softShadow(
            cr, w, h, [&](cairo_t* c) { roundedRect(c, x, y + 2, pw, ph - 2, radius); }, 8, 0, 2, Rgba{0, 0, 0, 0.35});
    }
    fillRoundedRect(cr, x, y, pw, ph, radius, colour.shade(0.16));
    // The rim is what remains visible of the larger rectangle underneath. Reducing the radius by
    // the rim width keeps the two corner curves parallel. With w = 100, margin 4 and rim 3, the
    // panel is 92 wide and the face 86, starting at x = 7.
    fillRoundedRect(cr, x + rim, y + rim, pw - 2 * rim, ph - 2 * rim, radius - rim, colour);
    return Face{x + rim, y + rim, pw - 2 * rim, ph - 2 * rim};
}

void label(cairo_t* cr, const std::string& text, const Face& face, double size, Rgba colour)
{
    // Leaves 12 units free at either side. Both text calls get the same limit and size, so a long
    // label and its shadow shrink by the same amount.
    double maxWidth = face.w - 24;
    // The shadow is darker when the label is light, so white text reads on any plate.
    Rgba shadow = colour.r + colour.g + colour.b > 1.5 ? Rgba{0, 0, 0, 0.28} : Rgba{1, 1, 1, 0.3};
    textLine(cr, text, face.cx(), face.cy() + 2.5, size, shadow, maxWidth);
    textLine(cr, text, face.cx(), face.cy(), size, colour, maxWidth);
}

Icon iconByName(const std::string& name)
{
    // The keys are the table's spelling; "arrow" is the one that differs from its enumerator,
    // ArrowLeft.
    static const std::map<std::string, Icon> icons = {
        {"bulb", Icon::Bulb},       {"trophy", Icon::Trophy}, {"gamepad", Icon::Gamepad}, {"envelope", Icon::Envelope},
        {"bubble", Icon::Bubble},   {"chat", Icon::Chat},     {"podium", Icon::Podium},   {"clock", Icon::Clock},
        {"padlock", Icon::Padlock}, {"star", Icon::Star},     {"check", Icon::Check},     {"arrow", Icon::ArrowLeft},
        {"person", Icon::Person},   {"door", Icon::Door},
    };
    auto it = icons.find(name);
    if (it == icons.end()) {
        throw std::runtime_error("unknown icon '" + name + "'");
    }
    return it->second;
}

namespace {

void fillWith(cairo_t* cr, Rgba colour)
{
    setColour(cr, colour);
    // cairo_fill() also clears the path, so the next shape starts from an empty one.
    cairo_fill(cr);
}

void bulb(cairo_t* cr, double cx, double cy, double s, Rgba colour, Rgba detail)
{
    double r = s * 0.30;
    double gy = cy - s * 0.10;
    // Glow behind the glass.
    fillCircle(cr, cx, gy, r * 1.45, colour.withAlpha(0.22));
    circle(cr, cx, gy, r);
    cairo_move_to(cr, cx - r * 0.62, gy + r * 0.78);
    cairo_line_to(cr, cx + r * 0.62, gy + r * 0.78);
    cairo_line_to(cr, cx + r * 0.45, gy + r * 1.25);
    cairo_line_to(cr, cx - r * 0.45, gy + r * 1.25);
    cairo_close_path(cr);
    fillWith(cr, colour);
    // Screw base.
    fillRoundedRect(cr, cx - r * 0.50, gy + r * 1.30, r * 1.0, r * 0.55, r * 0.18, detail);
    fillRoundedRect(cr, cx - r * 0.32, gy + r * 1.88, r * 0.64, r * 0.30, r * 0.12, detail);
    // Shine.
    cairo_set_line_width(cr, r * 0.22);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The arc runs from 198 to 261 degrees, which is the upper left of the glass because cairo's y
    // axis points down. cairo_arc() would draw a line from any current point, so the path has to
    // be empty here, as the fills above leave it.
    cairo_arc(cr, cx, gy, r * 0.62, M_PI * 1.1, M_PI * 1.45);
    setColour(cr, Rgba{1, 1, 1, 0.75});
    cairo_stroke(cr);
}

void trophy(cairo_t* cr, double cx, double cy, double s, Rgba colour, Rgba detail)
{
    // One unit is a tenth of the icon size, so coordinates run roughly from -5 to 5 around the
    // centre; at size 100 a unit is 10. The other helpers that define u use the same grid.
    double u = s / 10;
    cairo_set_line_width(cr, u * 0.9);
    setColour(cr, colour);
    // Handles.
    cairo_arc(cr, cx - u * 2.6, cy - u * 2.2, u * 1.5, M_PI * 0.5, M_PI * 1.5);
    // Stroking each handle on its own clears the path; otherwise the second arc would be joined to
    // the first by a line across the cup.
    cairo_stroke(cr);
    // The negative direction goes from 90 down to -90 degrees through 0, giving the right half
    // circle that mirrors the left handle. The cup is filled afterwards and covers the open ends
    // of both.
    cairo_arc_negative(cr, cx + u * 2.6, cy - u * 2.2, u * 1.5, M_PI * 0.5, -M_PI * 0.5);
    cairo_stroke(cr);
    // Cup.
    cairo_move_to(cr, cx - u * 3.2, cy - u * 4);
    cairo_line_to(cr, cx + u * 3.2, cy - u * 4);
    cairo_curve_to(cr, cx + u * 3.2, cy + u * 0.5, cx + u * 1.5, cy + u * 1.2, cx, cy + u * 1.2);
    cairo_curve_to(cr, cx - u * 1.5, cy + u * 1.2, cx - u * 3.2, cy + u * 0.5, cx - u * 3.2, cy - u * 4);
    fillWith(cr, colour);
    fillRoundedRect(cr, cx - u * 0.7, cy + u * 1.0, u * 1.4, u * 1.8, u * 0.3, colour);
    fillRoundedRect(cr, cx - u * 2.4, cy + u * 2.6, u * 4.8, u * 1.5, u * 0.5, colour);
    star(cr, cx, cy - u * 1.7, u * 1.5, u * 0.65);
    fillWith(cr, detail);
}

void gamepad(cairo_t* cr, double cx, double cy, double s, Rgba colour, Rgba detail)
{
    double u = s / 10;
    fillRoundedRect(cr, cx - u * 4.6, cy - u * 2.4, u * 9.2, u * 4.8, u * 2.3, colour);
    // Cross pad.
    fillRoundedRect(cr, cx - u * 3.3, cy - u * 0.45, u * 2.4, u * 0.9, u * 0.2, detail);
    // Both bars are centred on cx - 2.1u, which makes them a symmetric cross.
    fillRoundedRect(cr, cx - u * 2.55, cy - u * 1.2, u * 0.9, u * 2.4, u * 0.2, detail);
    fillCircle(cr, cx + u * 2.0, cy - u * 0.6, u * 0.62, detail);
    fillCircle(cr, cx + u * 3.2, cy + u * 0.5, u * 0.62, detail);
}

void envelope(cairo_t* cr, double cx, double cy, double s, Rgba colour, Rgba detail)
{
    double u = s / 10;
    fillRoundedRect(cr, cx - u * 4.4, cy - u * 3, u * 8.8, u * 6, u * 0.9, colour);
    cairo_set_line_width(cr, u * 0.75);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, cx - u * 3.6, cy - u * 2.1);
    cairo_line_to(cr, cx, cy + u * 0.7);
    cairo_line_to(cr, cx + u * 3.6, cy - u * 2.1);
    // The source colour matters only when stroking, so it can be set after the flap's path is
    // built.
    setColour(cr, detail);
    cairo_stroke(cr);
}

// Draws one speech bubble, or with `two` set a smaller one in front of a translucent second
// bubble. The front bubble's box is chosen first, and the tail and dots are placed relative to it,
// so they follow in either layout.
void bubble(cairo_t* cr, double cx, double cy, double s, Rgba colour, Rgba detail, bool two)
{
    double u = s / 10;
    if (two) {
        fillRoundedRect(cr, cx - u * 1.2, cy - u * 3.8, u * 5.6, u * 4.2, u * 1.6, colour.withAlpha(0.6));
    }
    double bx = two ? cx - u * 4.2 : cx - u * 4.3;
    double bw = two ? u * 6.4 : u * 8.6;
    double by = two ? cy - u * 1.6 : cy - u * 3.4;
    double bh = two ? u * 4.6 : u * 5.8;
    fillRoundedRect(cr, bx, by, bw, bh, u * 1.8, colour);
    // The tail's upper corners lie half a unit inside the body, so no gap shows between the two
    // fills.
    cairo_move_to(cr, bx + u * 1.2, by + bh - u * 0.5);
    cairo_line_to(cr, bx + u * 0.6, by + bh + u * 1.9);
    cairo_line_to(cr, bx + u * 3.2, by + bh - u * 0.5);
    cairo_close_path(cr);
    fillWith(cr, colour);
    for (int i = 0; i < 3; ++i) {
        // The factor i - 1 gives -1, 0 and 1, spreading the dots evenly around the middle. For the
        // double form at size 100 the front box is 64 wide from cx - 42, so the dots sit at cx -
        // 25, cx - 10 and cx + 5.
        fillCircle(cr, bx + bw / 2 + (i - 1) * u * (two ? 1.5 : 2.0), by + bh / 2, u * (two ? 0.5 : 0.6), detail);
    }
}

void podium(cairo_t* cr, double cx, double cy, double s, Rgba colour, Rgba detail)
{
    double u = s / 10;
    // All three steps end at cy + 4u: -2.2 + 6.2, -0.4 + 4.4 and 0.7 + 3.3. Changing a top
    // therefore means changing the height by the same amount.
    fillRoundedRect(cr, cx - u * 1.5, cy - u * 2.2, u * 3, u * 6.2, u * 0.5, colour);
    fillRoundedRect(cr, cx - u * 4.6, cy - u * 0.4, u * 2.9, u * 4.4, u * 0.5, colour.shade(-0.12));
    fillRoundedRect(cr, cx + u * 1.7, cy + u * 0.7, u * 2.9, u * 3.3, u * 0.5, colour.shade(-0.2));
    star(cr, cx, cy - u * 3.8, u * 1.3, u * 0.55);
    fillWith(cr, colour);
    fillCircle(cr, cx, cy - u * 0.6, u * 0.5, detail);
}

void clock(cairo_t* cr, double cx, double cy, double s, Rgba colour, Rgba detail)
{
    double r = s * 0.44;
    fillCircle(cr, cx, cy, r, colour);
    // The smaller disc in the detail colour leaves a ring of the main colour, 22 % of the radius
    // wide.
    fillCircle(cr, cx, cy, r * 0.78, detail);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, r * 0.16);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.55);
    // Going back to the centre starts a new subpath, so one stroke paints both hands.
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.42, cy + r * 0.1);
    setColour(cr, colour);
    cairo_stroke(cr);
    fillCircle(cr, cx, cy, r * 0.12, colour);
}

void padlock(cairo_t* cr, double cx, double cy, double s, Rgba colour, Rgba detail)
{
    double u = s / 10;
    cairo_set_line_width(cr, u * 1.3);
    // From 180 to 360 degrees is the upper half circle. It ends at the right, so the right leg
    // continues from there, while the left leg needs its own starting point.
    cairo_arc(cr, cx, cy - u * 1.2, u * 2.2, M_PI, 2 * M_PI);
    cairo_line_to(cr, cx + u * 2.2, cy);
    cairo_move_to(cr, cx - u * 2.2, cy);
    cairo_line_to(cr, cx - u * 2.2, cy - u * 1.2);
    setColour(cr, colour.shade(-0.15));
    cairo_stroke(cr);
    // Drawn after the shackle because its top, at cy - 0.6u, hides the leg ends at cy.
    fillRoundedRect(cr, cx - u * 3.5, cy - u * 0.6, u * 7, u * 5, u * 1.1, colour);
    fillCircle(cr, cx, cy + u * 1.4, u * 0.8, detail);
    fillRoundedRect(cr, cx - u * 0.35, cy + u * 1.6, u * 0.7, u * 1.6, u * 0.3, detail);
}

void check(cairo_t* cr, double cx, double cy, double s, Rgba colour)
{
    double u = s / 10;
    cairo_set_line_width(cr, u * 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, cx - u * 3.2, cy + u * 0.2);
    cairo_line_to(cr, cx - u * 1.0, cy + u * 2.4);
    cairo_line_to(cr, cx + u * 3.4, cy - u * 2.4);
    setColour(cr, colour);
    cairo_stroke(cr);
}

void arrowLeft(cairo_t* cr, double cx, double cy, double s, Rgba colour)
{
    double u = s / 10;
    cairo_set_line_width(cr, u * 1.7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, cx + u * 3.2, cy);
    cairo_line_to(cr, cx - u * 3.0, cy);
    // Shaft and head go into one stroke, so a translucent colour is not blended twice where they
    // overlap.
    cairo_move_to(cr, cx - u * 0.2, cy - u * 3.0);
    cairo_line_to(cr, cx - u * 3.2, cy);
    cairo_line_to(cr, cx - u * 0.2, cy + u * 3.0);
    setColour(cr, colour);
    cairo_stroke(cr);
}

void person(cairo_t* cr, double cx, double cy, double s, Rgba colour)
{
    double u = s / 10;
    fillCircle(cr, cx, cy - u * 2.0, u * 1.9, colour);
    cairo_move_to(cr, cx - u * 3.6, cy + u * 4);
    // The curve peaks at cy + 0.85u while the head ends at cy - 0.1u, which leaves a visible gap
    // between head and shoulders. Closing the path gives the flat lower edge.
    cairo_curve_to(cr, cx - u * 3.6, cy - u * 0.2, cx + u * 3.6, cy - u * 0.2, cx + u * 3.6, cy + u * 4);
    cairo_close_path(cr);
    fillWith(cr, colour);
}

void door(cairo_t* cr, double cx, double cy, double s, Rgba colour, Rgba detail)
{
    double u = s / 10;
    fillRoundedRect(cr, cx - u * 3.6, cy - u * 4, u * 4.6, u * 8, u * 0.6, colour);
    fillRoundedRect(cr, cx - u * 2.6, cy - u * 3, u * 2.6, u * 6, u * 0.4, detail);
    cairo_set_line_width(cr, u * 1.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The shaft starts on the frame's right post, which spans cx to cx + u, so the arrow appears
    // to lead out of the doorway.
    cairo_move_to(cr, cx + u * 0.2, cy);
    cairo_line_to(cr, cx + u * 4.2, cy);
    cairo_move_to(cr, cx + u * 2.6, cy - u * 1.6);
    cairo_line_to(cr, cx + u * 4.2, cy);
    cairo_line_to(cr, cx + u * 2.6, cy + u * 1.6);
    setColour(cr, colour);
    cairo_stroke(cr);
}

} // namespace

void drawIcon(cairo_t* cr, Icon icon, double cx, double cy, double size, Rgba colour, Rgba detail)
{
    // Line width, caps, joins and the source set by the helpers are undone by the matching
    // restore. cairo does not save the path, however, so the caller should have none pending: the
    // first fill or stroke would include it.
    cairo_save(cr);
    switch (icon) {
    case Icon::Bulb:
        bulb(cr, cx, cy, size, colour, detail);
        break;
    case Icon::Trophy:
        trophy(cr, cx, cy, size, colour, detail);
        break;
    case Icon::Gamepad:
        gamepad(cr, cx, cy, size, colour, detail);
        break;
    case Icon::Envelope:
        envelope(cr, cx, cy, size, colour, detail);
        break;
    case Icon::Bubble:
        bubble(cr, cx, cy, size, colour, detail, false);
        break;
    case Icon::Chat:
        bubble(cr, cx, cy, size, colour, detail, true);
        break;
    case Icon::Podium:
        podium(cr, cx, cy, size, colour, detail);
        break;
    case Icon::Clock:
        clock(cr, cx, cy, size, colour, detail);
        break;
    case Icon::Padlock:
        padlock(cr, cx, cy, size, colour, detail);
        break;
    case Icon::Star:
        // A star reaches further up than down, so it is shifted to look centred. At size 100 the
        // tip is 48 above its centre and the lower points about 39 below; moving it by 4 makes
        // that about 44 and 43.
        star(cr, cx, cy + size * 0.04, size * 0.48, size * 0.22);
        fillWith(cr, colour);
        break;
    case Icon::Check:
        check(cr, cx, cy, size, colour);
        break;
    case Icon::ArrowLeft:
        arrowLeft(cr, cx, cy, size, colour);
        break;
    case Icon::Person:
        person(cr, cx, cy, size, colour);
        break;
    case Icon::Door:
        door(cr, cx, cy, size, colour, detail);
        break;
    }
    cairo_restore(cr);
}

} // namespace baker
