// Recipes of the menu, settings, dialog and sharing pictures.

#include "RecipeKit.h"

#include <cmath>

namespace baker {

namespace {

PlateStyle plateOf(const PictureEntry& entry)
{
    return PlateStyle{.margin = entry.number("margin", 4),
                      .lip = entry.number("lip", 8),
                      .bottom = entry.number("bottom", 6),
                      .radius = entry.number("radius", std::min(24.0, entry.height * 0.3)),
                      .pressed = entry.flag("pressed")};
}

const Rgba WHITE{1, 1, 1, 1};
const Rgba HEADER = Rgba::hex(0x2A3040);

} // namespace

// A raised plate with an optional icon on the left and a baked label.
void recipeButton(cairo_t* cr, const PictureEntry& entry)
{
    Rgba colour = entryColour(entry, "blue");
    Face face = raisedPlate(cr, entry.width, entry.height, colour, plateOf(entry));
    std::string text = entry.option("label");
    if (entry.options.count("icon")) {
        double iconSize = std::min(face.h * 0.72, 64.0);
        Icon icon = iconByName(entry.option("icon"));
        if (text.empty()) {
            drawIcon(cr, icon, face.cx(), face.cy(), face.h * 0.66, WHITE, colour.shade(-0.25));
            return;
        }
        double iconX = face.x + 16 + iconSize / 2;
        drawIcon(cr, icon, iconX, face.cy(), iconSize, WHITE, colour.shade(-0.25));
        Face rest{iconX + iconSize / 2, face.y, face.x + face.w - iconX - iconSize / 2, face.h};
        label(cr, text, rest, entry.number("size", face.h * 0.52), WHITE);
        return;
    }
    if (!text.empty()) {
        label(cr, text, face, entry.number("size", face.h * 0.56), WHITE);
    }
}

// The header's buttons: lighter rounded tabs on the dark header bar.
void recipeMenuButton(cairo_t* cr, const PictureEntry& entry)
{
    bool pressed = entry.flag("pressed");
    double m = 5;
    double sink = pressed ? 3 : 0;
    Rgba face = pressed ? HEADER.shade(0.04) : HEADER.shade(0.12);
    fillRoundedRect(cr, m, m + sink + 3, entry.width - 2 * m, entry.height - 2 * m - 3, 18, Rgba{0, 0, 0, 0.35});
    fillRoundedRect(cr, m, m + sink, entry.width - 2 * m, entry.height - 2 * m - 3, 18, face);
    Face f{m, m + sink, entry.width - 2 * m, entry.height - 2 * m - 3};
    Icon icon = iconByName(entry.option("icon", "star"));
    double iconSize = 30;
    double textW = textWidth(cr, entry.option("label"), 30);
    double total = iconSize + 8 + textW;
    double left = f.cx() - total / 2;
    Rgba accent = entryColour(entry, "gold");
    drawIcon(cr, icon, left + iconSize / 2, f.cy(), iconSize, pressed ? accent.shade(-0.2) : accent, face);
    textLine(cr, entry.option("label"), left + iconSize + 8, f.cy(), 30, pressed ? Rgba{0.85, 0.87, 0.9, 1} : WHITE,
             f.w - iconSize - 20, Align::Left);
}

// The menu header bar: full width, dark, with a soft shadow band at its bottom.
void recipeHeader(cairo_t* cr, const PictureEntry& entry)
{
    double shadow = 10;
    double bottom = entry.height - shadow;
    setVerticalGradient(cr, bottom, Rgba{0, 0, 0, 0.35}, entry.height, Rgba{0, 0, 0, 0});
    cairo_rectangle(cr, 0, bottom, entry.width, shadow);
    cairo_fill(cr);
    setVerticalGradient(cr, 0, HEADER.shade(0.06), bottom, HEADER.shade(-0.08));
    cairo_rectangle(cr, 0, 0, entry.width, bottom);
    cairo_fill(cr);
    setColour(cr, HEADER.shade(0.25));
    cairo_rectangle(cr, 0, bottom - 3, entry.width, 3);
    cairo_fill(cr);
}

// Hint counter: a bulb in the left 40 units, a light counter plate on the right. The game header
// version stands alone on the coloured background, so it gets a backing plate of its own.
void recipeHintIcon(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    bool standalone = entry.flag("standalone");
    if (standalone) {
        flatPanel(cr, entry.width, entry.height, HEADER, 20, 3, 2, true);
    }
    double plateTop = 12, plateBottom = h - 22; // the counter box is centred at (h - 10) / 2
    // The counter box is x 40..w; the plate spans it with a little room for the bulb's glow.
    double plateLeft = 37, plateRight = w - (standalone ? 8 : 4);
    fillRoundedRect(cr, plateLeft, plateTop, plateRight - plateLeft, plateBottom - plateTop + 2, 16,
                    Rgba{0, 0, 0, 0.3});
    fillRoundedRect(cr, plateLeft, plateTop, plateRight - plateLeft, plateBottom - plateTop, 16, Rgba::hex(0xF6F2E6));
    drawIcon(cr, Icon::Bulb, 21, (h - 10) / 2 + 2, 46, Rgba::hex(0xFFD33D), Rgba::hex(0x9AA3B5));
}

// Speech-bubble pointer above a panel: the panel's own fill, tip at the top centre.
void recipePointer(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    cairo_move_to(cr, w / 2, 1);
    cairo_curve_to(cr, w / 2 + 6, 1, w - 2, h - 10, w, h);
    cairo_line_to(cr, 0, h);
    cairo_curve_to(cr, 2, h - 10, w / 2 - 6, 1, w / 2, 1);
    cairo_close_path(cr);
    setColour(cr, paletteColour("panel"));
    cairo_fill(cr);
}

void recipeDot(cairo_t* cr, const PictureEntry& entry)
{
    double r = entry.width / 2.0;
    bool light = entry.flag("light");
    fillCircle(cr, r, r, r - 1, light ? Rgba{1, 1, 1, 1} : Rgba::hex(0x8A90A0, 0.75));
}

// On/off switch: a pill with a knob; green with the knob right when on, grey when off.
void recipeToggle(cairo_t* cr, const PictureEntry& entry)
{
    bool on = entry.flag("on");
    double w = entry.width, h = entry.height;
    double m = 4;
    Rgba colour = on ? paletteColour("green") : Rgba::hex(0x7A8194);
    double r = (h - 2 * m) / 2;
    softShadow(
        cr, entry.width, entry.height, [&](cairo_t* c) { roundedRect(c, m, m + 2, w - 2 * m, h - 2 * m - 2, r); }, 5, 0,
        2, Rgba{0, 0, 0, 0.35});
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m - 2, r);
    setVerticalGradient(cr, m, colour.shade(-0.12), h - m, colour.shade(0.08));
    cairo_fill(cr);
    double knobR = r - 5;
    double knobX = on ? w - m - r : m + r;
    double cy = m + (h - 2 * m - 2) / 2;
    fillCircle(cr, knobX, cy + 1.5, knobR, Rgba{0, 0, 0, 0.25});
    circle(cr, knobX, cy, knobR);
    setVerticalGradient(cr, cy - knobR, WHITE, cy + knobR, Rgba::hex(0xE2E4EA));
    cairo_fill(cr);
    double textX = on ? (m + (w - m - 2 * r)) / 2 + 8 : (m + 2 * r + w - m) / 2 - 8;
    textLine(cr, on ? "ON" : "OFF", textX, cy, 32, WHITE, w / 2);
}

// Dialog frame around the black message inset; moderate corners because it is stretched.
void recipeDialogFrame(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    softShadow(
        cr, entry.width, entry.height, [&](cairo_t* c) { roundedRect(c, 6, 8, w - 12, h - 12, 28); }, 8, 0, 2,
        Rgba{0, 0, 0, 0.45});
    fillRoundedRect(cr, 4, 4, w - 8, h - 10, 28, Rgba::hex(0x4A5468));
    fillRoundedRect(cr, 8, 8, w - 16, h - 18, 24, Rgba::hex(0x353D4E));
    cairo_set_line_width(cr, 2);
    roundedRect(cr, 12, 12, w - 24, h - 26, 21);
    setColour(cr, Rgba{1, 1, 1, 0.07});
    cairo_stroke(cr);
}

// A title on a coloured ribbon (the credits header).
void recipeRibbon(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    Rgba colour = entryColour(entry, "purple");
    double tail = 40;
    // Tails behind the band.
    for (int side = 0; side < 2; ++side) {
        double x0 = side == 0 ? 4 : w - 4;
        double dir = side == 0 ? 1 : -1;
        cairo_move_to(cr, x0, h * 0.32);
        cairo_line_to(cr, x0 + dir * (tail + 30), h * 0.32);
        cairo_line_to(cr, x0 + dir * (tail + 30), h * 0.88);
        cairo_line_to(cr, x0, h * 0.88);
        cairo_line_to(cr, x0 + dir * 20, h * 0.60);
        cairo_close_path(cr);
        setColour(cr, colour.shade(-0.35));
        cairo_fill(cr);
    }
    PictureEntry inner = entry;
    Face face{tail, 6, w - 2 * tail, h - 22};
    softShadow(
        cr, entry.width, entry.height, [&](cairo_t* c) { roundedRect(c, face.x, face.y + 3, face.w, face.h, 22); }, 6,
        0, 3, Rgba{0, 0, 0, 0.35});
    roundedRect(cr, face.x, face.y, face.w, face.h, 22);
    setVerticalGradient(cr, face.y, colour.shade(0.15), face.y + face.h, colour.shade(-0.1));
    cairo_fill(cr);
    label(cr, entry.option("label"), face, entry.number("size", 64), WHITE);
}

// The maker's mark: a rounded bloom of four petals and a lower-case wordmark.
void recipeMakerLogo(cairo_t* cr, const PictureEntry& entry)
{
    double h = entry.height;
    double cx = 62, cy = h / 2;
    const uint32_t petals[4] = {0xF2972E, 0xE6509A, 0x2F8DE4, 0x33B36B};
    for (int i = 0; i < 4; ++i) {
        double a = M_PI / 4 + i * M_PI / 2;
        fillCircle(cr, cx + std::cos(a) * 20, cy + std::sin(a) * 20, 22, Rgba::hex(petals[i], 0.92));
    }
    fillCircle(cr, cx, cy, 12, WHITE);
    textLine(cr, entry.option("label", "kestrelbloom"), 118, cy - 12, 44, WHITE, entry.width - 124, Align::Left);
    textLine(cr, entry.option("sub", "GAMES"), 120, cy + 28, 26, Rgba{1, 1, 1, 0.7}, entry.width - 124, Align::Left);
}

// Reward toast: a saturated plate with an icon disc on the left; the text is drawn at run time.
void recipeToast(cairo_t* cr, const PictureEntry& entry)
{
    Rgba colour = entryColour(entry, "purple");
    PlateStyle style{.margin = 6, .lip = 8, .bottom = 8, .radius = 30};
    Face face = raisedPlate(cr, entry.width, entry.height, colour, style);
    double discX = entry.number("iconx", 70);
    double discR = entry.number("iconr", 48);
    fillCircle(cr, discX, face.cy(), discR, colour.shade(-0.3));
    drawIcon(cr, iconByName(entry.option("icon", "trophy")), discX, face.cy(), discR * 1.4, Rgba::hex(0xFFD33D),
             colour.shade(-0.3));
    // The game writes its message in the lower band (from y 78 or 93); a title fills the top.
    double textLeft = entry.number("textx", 132);
    double titleBottom = entry.number("texty", 78);
    Face title{textLeft, face.y + 4, face.x + face.w - textLeft - 10, titleBottom - face.y - 4};
    textLine(cr, entry.option("title"), title.cx(), title.cy() + 2, 40, Rgba::hex(0xFFD33D), title.w);
}

// Share row buttons: a white icon on a coloured disc on the left and the label on the right.
void recipeShare(cairo_t* cr, const PictureEntry& entry)
{
    Rgba colour = entryColour(entry, "blue");
    PlateStyle style{.radius = 26};
    Face face = raisedPlate(cr, entry.width, entry.height, colour, style);
    double discX = face.x + 14 + 36;
    fillCircle(cr, discX, face.cy(), 34, colour.shade(-0.25));
    drawIcon(cr, iconByName(entry.option("icon", "bubble")), discX, face.cy(), 50, WHITE, colour.shade(-0.25));
    Face rest{discX + 40, face.y, face.x + face.w - discX - 40, face.h};
    label(cr, entry.option("label"), rest, 40, WHITE);
}

// Round back button with a white arrow; the same art goes into both atlases.
void recipeBackArrow(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    Rgba colour = entryColour(entry, "orange");
    double r = w / 2 - 4;
    softShadow(
        cr, entry.width, entry.height, [&](cairo_t* c) { circle(c, w / 2, h / 2 + 1, r); }, 5, 0, 2,
        Rgba{0, 0, 0, 0.4});
    fillCircle(cr, w / 2, h / 2, r, colour.shade(-0.3));
    circle(cr, w / 2, h / 2 - 2, r - 1);
    setVerticalGradient(cr, 0, colour.shade(0.15), h, colour.shade(-0.05));
    cairo_fill(cr);
    drawIcon(cr, Icon::ArrowLeft, w / 2 - 1, h / 2 - 2, r * 1.25, WHITE, colour);
}

// The large dark panel: one flat fill with a lighter rim, no ornaments (it is stretched).
void recipePanel(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    Rgba colour = paletteColour("panel");
    fillRoundedRect(cr, 0, 0, w, h, 26, colour.shade(0.14));
    fillRoundedRect(cr, 3, 3, w - 6, h - 6, 23, colour);
}

} // namespace baker
