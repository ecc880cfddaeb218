// Recipes of the board, tiles, victory pictures and the set and level listings.

#include "RecipeKit.h"

#include <cmath>

namespace baker {

namespace {

const Rgba WHITE{1, 1, 1, 1};

// The tile body: face in the top (h - lip) units, lip below. Neutral greys only, because the
// game tints it.
void tileBody(cairo_t* cr, double w, double h, int faceLevel, int lipLevel)
{
    double m = 2, lip = 14, r = 24;
    fillRoundedRect(cr, m, m + 4, w - 2 * m, h - 2 * m - 4, r, Rgba::grey(lipLevel));
    roundedRect(cr, m, m, w - 2 * m, h - lip - m, r);
    setVerticalGradient(cr, m, Rgba::grey(std::min(255, faceLevel + 10)), h - lip, Rgba::grey(faceLevel - 14));
    cairo_fill(cr);
}

} // namespace

// Empty board cell: a recessed well, darker than the slate board, lit at its lower edge.
void recipeSlot(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height, m = 3, r = 22;
    fillRoundedRect(cr, m, m, w - 2 * m, h - 2 * m, r, Rgba::hex(0x4A535A));
    fillRoundedRect(cr, m, m, w - 2 * m, h - 2 * m - 3, r, Rgba::hex(0x1F2428));
    // Inner shadow at the top: the well looks sunk into the board.
    cairo_save(cr);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m - 3, r);
    cairo_clip(cr);
    softShadow(
        cr, entry.width, entry.height,
        [&](cairo_t* c) {
            cairo_rectangle(c, 0, 0, w, h);
            roundedRect(c, m + 2, m + 9, w - 2 * m - 4, h - 2 * m - 8, r);
            cairo_set_fill_rule(c, CAIRO_FILL_RULE_EVEN_ODD);
        },
        8, 0, 0, Rgba{0, 0, 0, 0.55});
    cairo_restore(cr);
}

void recipeTileBase(cairo_t* cr, const PictureEntry& entry)
{
    tileBody(cr, entry.width, entry.height, static_cast<int>(entry.number("face", 236)),
             static_cast<int>(entry.number("lipgrey", 160)));
}

// Untinted overlay of a tile: gloss on the upper face and a soft edge; the locked variant adds a
// dark rim and four rivets so that gold tiles read as fixed.
void recipeTileOverlay(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height, m = 2, lip = 14, r = 24;
    bool locked = entry.flag("locked");
    roundedRect(cr, m + 5, m + 4, w - 2 * m - 10, (h - lip) * 0.42, r - 6);
    setVerticalGradient(cr, m, Rgba{1, 1, 1, 0.42}, m + (h - lip) * 0.45, Rgba{1, 1, 1, 0.04});
    cairo_fill(cr);
    cairo_set_line_width(cr, locked ? 4 : 2);
    roundedRect(cr, m + (locked ? 2 : 1), m + (locked ? 2 : 1), w - 2 * m - (locked ? 4 : 2),
                h - lip - m - (locked ? 4 : 2), r - 1);
    setColour(cr, Rgba{0, 0, 0, locked ? 0.32 : 0.12});
    cairo_stroke(cr);
    if (locked) {
        for (double x : {m + 14, w - m - 14}) {
            for (double y : {m + 14, h - lip - 12}) {
                fillCircle(cr, x, y, 4, Rgba{0, 0, 0, 0.28});
                fillCircle(cr, x - 0.8, y - 0.8, 2.2, Rgba{1, 1, 1, 0.4});
            }
        }
    }
    // Lip shading: darker at the bottom edge for depth.
    roundedRect(cr, m, h - lip - 6, w - 2 * m, lip + 4, r * 0.6);
    setVerticalGradient(cr, h - lip, Rgba{0, 0, 0, 0.0}, h - m, Rgba{0, 0, 0, 0.18});
    cairo_fill(cr);
}

// Hint halo: a bright ring with a cyan glow and a transparent centre.
void recipeHalo(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    auto ring = [&](cairo_t* c) { roundedRect(c, 12, 12, w - 24, h - 24, 24); };
    softGlow(cr, entry.width, entry.height, ring, 10, 10, Rgba::hex(0x3CE0FF, 0.95));
    cairo_set_line_width(cr, 6);
    ring(cr);
    setColour(cr, WHITE);
    cairo_stroke(cr);
}

// Victory banner: a magenta plate with "Solved!" in the part above the stats plate.
void recipeVictoryBanner(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    Rgba colour = entryColour(entry, "magenta");
    for (int i = 0; i < 2; ++i) {
        double dir = i == 0 ? 1 : -1;
        double x0 = i == 0 ? 2 : w - 2;
        cairo_move_to(cr, x0, 40);
        cairo_line_to(cr, x0 + dir * 60, 40);
        cairo_line_to(cr, x0 + dir * 60, 120);
        cairo_line_to(cr, x0, 120);
        cairo_line_to(cr, x0 + dir * 22, 80);
        cairo_close_path(cr);
        setColour(cr, colour.shade(-0.4));
        cairo_fill(cr);
    }
    Face face{34, 6, w - 68, h - 24};
    softShadow(
        cr, entry.width, entry.height, [&](cairo_t* c) { roundedRect(c, face.x, face.y + 4, face.w, face.h, 30); }, 8,
        0, 3, Rgba{0, 0, 0, 0.4});
    roundedRect(cr, face.x, face.y, face.w, face.h, 30);
    setVerticalGradient(cr, face.y, colour.shade(0.18), face.y + face.h, colour.shade(-0.12));
    cairo_fill(cr);
    for (double sx : {90.0, w - 90.0}) {
        star(cr, sx, 56, 22, 10);
        setColour(cr, Rgba::hex(0xFFD33D));
        cairo_fill(cr);
    }
    Face top{face.x, face.y, face.w, h - 57 - face.y};
    label(cr, entry.option("label", "Solved!"), top, 80, WHITE);
}

// Light stats plate under black text.
void recipeStatsPlate(cairo_t* cr, const PictureEntry& entry)
{
    flatPanel(cr, entry.width, entry.height, Rgba::hex(0xF4EFE2), 22, 3, 3, true);
}

void recipeSpark(cairo_t* cr, const PictureEntry& entry)
{
    double c = entry.width / 2.0;
    cairo_pattern_t* p = cairo_pattern_create_radial(c, c, 0, c, c, c);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.35, 1, 1, 1, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

// Timer plate: clock on the left, a light pill for the digits on the right.
void recipeTimer(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    flatPanel(cr, entry.width, entry.height, Rgba::hex(0x2A3040), 22, 3, 2, true);
    fillRoundedRect(cr, w / 2 - 14, 11, w / 2 + 14 - 9, h - 22, 18, Rgba::hex(0xF6F2E6));
    drawIcon(cr, Icon::Clock, 31, h / 2, 46, Rgba::hex(0xF3BD2F), Rgba::hex(0xF6F2E6));
}

// One set row: a slate plate under white texts.
void recipeSetRow(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    Rgba colour = entryColour(entry, "#3A4766");
    softShadow(
        cr, entry.width, entry.height, [&](cairo_t* c) { roundedRect(c, 3, 5, w - 6, h - 8, 24); }, 6, 0, 2,
        Rgba{0, 0, 0, 0.4});
    fillRoundedRect(cr, 3, 3, w - 6, h - 8, 24, colour.shade(0.2));
    roundedRect(cr, 3, 6, w - 6, h - 11, 22);
    setVerticalGradient(cr, 0, colour.shade(0.05), h, colour.shade(-0.1));
    cairo_fill(cr);
}

// Dark rounded backdrop of the mini board.
void recipeSetIcon(cairo_t* cr, const PictureEntry& entry)
{
    flatPanel(cr, entry.width, entry.height, Rgba::hex(0x1D222B), 20, 2, 3, false);
}

void recipeStar(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    bool filled = entry.flag("filled");
    double cx = w / 2, cy = h / 2 + 2;
    double outer = std::min(w, h) / 2 - 2;
    star(cr, cx, cy + 2, outer, outer * 0.48);
    setColour(cr, Rgba{0, 0, 0, 0.3});
    cairo_fill(cr);
    star(cr, cx, cy, outer, outer * 0.48);
    if (filled) {
        setVerticalGradient(cr, cy - outer, Rgba::hex(0xFFE066), cy + outer, Rgba::hex(0xF0A81C));
        cairo_fill_preserve(cr);
        setColour(cr, Rgba::hex(0xC98412));
    } else {
        setColour(cr, Rgba::hex(0x1D222B, 0.7));
        cairo_fill_preserve(cr);
        setColour(cr, Rgba::hex(0x8A93A6));
    }
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Tutorial highlight: a glowing frame kept inside the picture's edges, transparent centre.
void recipeFrameGlow(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    double inset = entry.number("inset", 6);
    auto frame = [&](cairo_t* c) { roundedRect(c, inset, inset, w - 2 * inset, h - 2 * inset, 24); };
    softGlow(cr, entry.width, entry.height, frame, 8, 9, Rgba::hex(0xFFE870, 0.95));
    cairo_set_line_width(cr, 5);
    frame(cr);
    setColour(cr, Rgba::hex(0xFFF6C0));
    cairo_stroke(cr);
}

void recipeWhite(cairo_t* cr, const PictureEntry&)
{
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_paint(cr);
}

// More-games row: caption at the top, a darker band for the two game icons below.
void recipeMoreGames(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    Rgba colour = entryColour(entry, "teal");
    PlateStyle style{.margin = 3, .lip = 6, .bottom = 3, .radius = 26};
    Face face = raisedPlate(cr, entry.width, entry.height, colour, style);
    // The game puts its two icons at y = h - 106 .. h - 10; the well sits behind them.
    fillRoundedRect(cr, face.x + 12, h - 114, face.w - 24, 108, 20, colour.shade(-0.28));
    Face caption{face.x, face.y, face.w, 58};
    label(cr, entry.option("label", "More Games"), caption, 40, WHITE);
    (void)w;
}

// Icons of the two promoted games (invented games of our own).
void recipeGameIcon(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    std::string motif = entry.option("motif");
    Rgba colour = entryColour(entry, "sky");
    roundedRect(cr, 2, 2, w - 4, h - 4, 22);
    setVerticalGradient(cr, 0, colour.shade(0.2), h, colour.shade(-0.15));
    cairo_fill(cr);
    cairo_save(cr);
    roundedRect(cr, 2, 2, w - 4, h - 4, 22);
    cairo_clip(cr);
    if (motif == "umbrella") {
        // A canopy with a scalloped rim over a hooked handle, and a few rain drops.
        const double left = 14, right = 82, rim = 54;
        cairo_move_to(cr, left, rim);
        cairo_curve_to(cr, left, 16, right, 16, right, rim);
        const int scallops = 4;
        double step = (right - left) / scallops;
        for (int i = scallops - 1; i >= 0; --i) {
            double x0 = left + (i + 1) * step, x1 = left + i * step;
            cairo_curve_to(cr, x0 - step * 0.25, rim - 8, x1 + step * 0.25, rim - 8, x1, rim);
        }
        cairo_close_path(cr);
        setColour(cr, Rgba::hex(0xFF6B6B));
        cairo_fill(cr);
        cairo_set_line_width(cr, 6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, 48, 48);
        cairo_line_to(cr, 48, 74);
        cairo_arc(cr, 40, 74, 8, 0, M_PI);
        setColour(cr, WHITE);
        cairo_stroke(cr);
        for (auto [x, y] : {std::pair{22.0, 72.0}, {74.0, 68.0}, {66.0, 84.0}}) {
            cairo_move_to(cr, x, y - 7);
            cairo_curve_to(cr, x + 5, y - 1, x + 4, y + 4, x, y + 4);
            cairo_curve_to(cr, x - 4, y + 4, x - 5, y - 1, x, y - 7);
            setColour(cr, Rgba{1, 1, 1, 0.85});
            cairo_fill(cr);
        }
    } else {
        // Two hills under a sun: a calm valley.
        fillCircle(cr, 66, 32, 14, Rgba::hex(0xFFD33D));
        cairo_move_to(cr, 0, 80);
        cairo_curve_to(cr, 20, 40, 40, 40, 60, 80);
        cairo_close_path(cr);
        setColour(cr, Rgba::hex(0x2E9E5B));
        cairo_fill(cr);
        cairo_move_to(cr, 30, 96);
        cairo_curve_to(cr, 50, 50, 80, 50, 100, 96);
        cairo_close_path(cr);
        setColour(cr, Rgba::hex(0x1F7A45));
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 84, w, h);
        setColour(cr, Rgba::hex(0x17643A));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_set_line_width(cr, 3);
    roundedRect(cr, 3.5, 3.5, w - 7, h - 7, 21);
    setColour(cr, Rgba{1, 1, 1, 0.35});
    cairo_stroke(cr);
}

// Level buttons: a raised tile; the padlock of a locked level sits in a corner so that the number
// stays readable in the middle.
void recipeLevelButton(cairo_t* cr, const PictureEntry& entry)
{
    Rgba colour = entryColour(entry, "blue");
    PlateStyle style{.margin = 3, .lip = 8, .bottom = 4, .radius = 22};
    Face face = raisedPlate(cr, entry.width, entry.height, colour, style);
    std::string mark = entry.option("mark");
    if (mark == "lock") {
        drawIcon(cr, Icon::Padlock, face.x + face.w - 20, face.y + face.h - 20, 26, Rgba::hex(0xA4ABBA), colour);
    } else if (mark == "star") {
        drawIcon(cr, Icon::Star, face.x + face.w - 19, face.y + 18, 26, Rgba::hex(0xE89B12), colour);
    } else if (mark == "dot") {
        fillCircle(cr, face.x + face.w - 16, face.y + 16, 6, Rgba::hex(0xFFD33D));
    }
}

// Large padlock of a closed page; its body is light where the black label goes.
void recipeBigLock(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    double bodyTop = h - 150;
    cairo_set_line_width(cr, 30);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_arc(cr, w / 2, bodyTop - 10, 62, M_PI, 2 * M_PI);
    cairo_line_to(cr, w / 2 + 62, bodyTop + 10);
    cairo_move_to(cr, w / 2 - 62, bodyTop + 10);
    cairo_line_to(cr, w / 2 - 62, bodyTop - 10);
    setColour(cr, Rgba::hex(0x9AA2B2));
    cairo_stroke(cr);
    cairo_set_line_width(cr, 8);
    cairo_arc(cr, w / 2, bodyTop - 10, 62, M_PI * 1.15, M_PI * 1.45);
    setColour(cr, Rgba{1, 1, 1, 0.35});
    cairo_stroke(cr);
    softShadow(
        cr, entry.width, entry.height,
        [&](cairo_t* c) { roundedRect(c, 12, bodyTop + 4, w - 24, h - bodyTop - 10, 28); }, 8, 0, 3,
        Rgba{0, 0, 0, 0.45});
    fillRoundedRect(cr, 12, bodyTop, w - 24, h - bodyTop - 8, 28, Rgba::hex(0xE0A526));
    roundedRect(cr, 12, bodyTop, w - 24, h - bodyTop - 14, 28);
    setVerticalGradient(cr, bodyTop, Rgba::hex(0xFFD766), h, Rgba::hex(0xF4B83A));
    cairo_fill(cr);
    // Light label band: h - 75 .. h - 19.
    fillRoundedRect(cr, 24, h - 79, w - 48, 64, 18, Rgba::hex(0xFFF7E0));
    fillCircle(cr, w / 2 - 10, bodyTop + 36, 12, Rgba::hex(0x8A5A10));
    roundedRect(cr, w / 2 - 15, bodyTop + 40, 10, 26, 4);
    cairo_fill(cr);
}

} // namespace baker
