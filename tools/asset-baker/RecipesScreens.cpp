// Recipes of the splash pictures and the tutorial and hint pop-up pieces.

#include "RecipeKit.h"

#include <cmath>
#include <string>

namespace baker {

namespace {

const Rgba WHITE{1, 1, 1, 1};
const uint32_t TILE_COLOURS[] = {0x179FFC, 0xFF06E2, 0xFFC612, 0x33B36B, 0xF2972E, 0x8A5AD6, 0x16A6A0};

// A small letter tile as the board shows it, for illustrations.
void miniTile(cairo_t* cr, double x, double y, double s, Rgba colour, const std::string& letter)
{
    double lip = s * 0.12;
    fillRoundedRect(cr, x, y + 3, s, s - 3, s * 0.2, Rgba{0, 0, 0, 0.25});
    fillRoundedRect(cr, x, y, s, s, s * 0.2, colour.shade(-0.3));
    roundedRect(cr, x, y, s, s - lip, s * 0.2);
    setVerticalGradient(cr, y, colour.shade(0.12), y + s, colour.shade(-0.05));
    cairo_fill(cr);
    fillRoundedRect(cr, x + 3, y + 3, s - 6, (s - lip) * 0.42, s * 0.16, Rgba{1, 1, 1, 0.22});
    if (!letter.empty()) {
        textLine(cr, letter, x + s / 2, y + (s - lip) / 2 + s * 0.05, s * 0.62, WHITE, s);
    }
}

void miniSlot(cairo_t* cr, double x, double y, double s)
{
    fillRoundedRect(cr, x, y, s, s, s * 0.2, Rgba::hex(0x1F2428));
    fillRoundedRect(cr, x, y + s - 3, s, 3, 1.5, Rgba{1, 1, 1, 0.08});
}

void miniHalo(cairo_t* cr, int w, int h, double x, double y, double s)
{
    auto ring = [&](cairo_t* c) { roundedRect(c, x - 5, y - 5, s + 10, s + 10, s * 0.24); };
    softGlow(cr, w, h, ring, 6, 6, Rgba::hex(0x3CE0FF, 0.95));
    cairo_set_line_width(cr, 3.5);
    ring(cr);
    setColour(cr, WHITE);
    cairo_stroke(cr);
}

} // namespace

// The game's wordmark: its letters on coloured tiles, a tag line below.
void recipeLogo(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    std::string word = entry.option("label", "TALVORO");
    double s = 60, gap = 4;
    double total = word.size() * s + (word.size() - 1) * gap;
    double x = (w - total) / 2;
    for (size_t i = 0; i < word.size(); ++i) {
        // Alternate heights give the row a playful bounce.
        double y = 64 + ((i % 2) ? 12 : -4);
        cairo_save(cr);
        cairo_translate(cr, x + i * (s + gap) + s / 2, y + s / 2);
        cairo_rotate(cr, ((i % 3) - 1) * 0.06);
        miniTile(cr, -s / 2, -s / 2, s, Rgba::hex(TILE_COLOURS[i % 7]), std::string(1, word[i]));
        cairo_restore(cr);
    }
    textLine(cr, entry.option("sub", "word puzzles"), w / 2, 196, 42, Rgba{1, 1, 1, 0.85}, w - 20);
    (void)h;
}

// Dark rounded inset of the splash and credits screens, with a light rim.
void recipeInset(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    fillRoundedRect(cr, 0, 0, w, h, 34, Rgba::hex(0x5A5A5A));
    roundedRect(cr, 3, 3, w - 6, h - 6, 31);
    setVerticalGradient(cr, 0, Rgba::hex(0x2A2A2A), h, Rgba::hex(0x222222));
    cairo_fill(cr);
}

// Heading piece: a title on a tab, an optional line of text below it.
void recipeHeading(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    Rgba colour = entryColour(entry, "purple");
    std::string title = entry.option("label");
    std::string sub = entry.option("sub");
    double tabH = sub.empty() ? h - 16 : 70;
    double tabW = std::min(w - 8, textWidth(cr, title, 50) + 90);
    Face tab{(w - tabW) / 2, 4, tabW, tabH};
    softShadow(
        cr, entry.width, entry.height, [&](cairo_t* c) { roundedRect(c, tab.x, tab.y + 4, tab.w, tab.h, 26); }, 6, 0, 2,
        Rgba{0, 0, 0, 0.35});
    roundedRect(cr, tab.x, tab.y, tab.w, tab.h, 26);
    setVerticalGradient(cr, tab.y, colour.shade(0.15), tab.y + tab.h, colour.shade(-0.1));
    cairo_fill(cr);
    if (entry.options.count("icon")) {
        drawIcon(cr, iconByName(entry.option("icon")), tab.x + 42, tab.cy(), 46, Rgba::hex(0xFFD33D), colour);
        label(cr, title, Face{tab.x + 60, tab.y, tab.w - 70, tab.h}, 50, WHITE);
    } else {
        label(cr, title, tab, 50, WHITE);
    }
    if (!sub.empty()) {
        textBlock(cr, sub, 10, tab.y + tab.h + 6, w - 20, h - tab.h - 12, 32, WHITE);
    }
}

// Caption piece: white text; `top` leaves a plain band above the text (for a hand over it).
void recipeCaption(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    double top = entry.number("top", 6);
    textBlock(cr, entry.option("label"), 10, top, w - 20, h - top - 6, entry.number("size", 34), WHITE);
}

// Tutorial and hint illustrations: a small board with tiles, slots and halos.
void recipeBoardScene(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width, h = entry.height;
    std::string scene = entry.option("scene", "drag");
    bool drag = scene == "drag";
    double s = drag ? 62 : 58, gap = drag ? 8 : 7;
    int cols = 3, rows = 3;
    double boardW = cols * s + (cols - 1) * gap + 28;
    double boardH = rows * s + (rows - 1) * gap + 28;
    double bx = 40, by = (h - boardH) / 2;
    if (!drag) {
        // The help page lays the pointing hand over this picture with its fingertip at
        // (0.75 w, h - 40): put the bottom-right empty slot under it.
        bx = 0.75 * w - (14 + 2 * (s + gap) + s / 2);
        by = h - boardH - 4;
    }
    fillRoundedRect(cr, bx, by, boardW, boardH, 22, Rgba::hex(0x4C565E));
    fillRoundedRect(cr, bx + 3, by + 3, boardW - 6, boardH - 6, 19, Rgba::hex(0x343B40));
    if (!drag) {
        // The hint button of the game header, with its counter, and a nudge towards the board.
        double px = 30, py = by + boardH / 2 - 36;
        fillRoundedRect(cr, px - 3, py - 3, 130, 78, 22, Rgba::hex(0x5A6478));
        fillRoundedRect(cr, px, py, 124, 72, 20, Rgba::hex(0x3C4558));
        fillRoundedRect(cr, px + 40, py + 14, 76, 40, 16, Rgba::hex(0xF6F2E6));
        drawIcon(cr, Icon::Bulb, px + 22, py + 35, 46, Rgba::hex(0xFFD33D), Rgba::hex(0x9AA3B5));
        textLine(cr, "3", px + 78, py + 34, 34, Rgba{0, 0, 0, 1}, 70);
        // Chevrons from the button towards the board.
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (int i = 0; i < 2; ++i) {
            double x = px + 140 + i * 14;
            cairo_move_to(cr, x, py + 26);
            cairo_line_to(cr, x + 9, py + 36);
            cairo_line_to(cr, x, py + 46);
        }
        setColour(cr, Rgba{1, 1, 1, 0.75});
        cairo_stroke(cr);
    }
    // Rows that read as words once the missing letters are in: "cat", "ode", "wet" and
    // "sun", "one", "red"; dots are empty slots.
    const char* letters = scene == "drag" ? "CATODEWE." : "SUNO.ERE.";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            double x = bx + 14 + c * (s + gap);
            double y = by + 14 + r * (s + gap);
            char ch = letters[r * cols + c];
            if (ch == '.') {
                miniSlot(cr, x, y, s);
                if (scene == "hint") {
                    miniHalo(cr, entry.width, entry.height, x, y, s);
                }
            } else {
                bool given = (r * cols + c) % 3 != 1;
                miniTile(cr, x, y, s, Rgba::hex(given ? 0xFFC612 : 0xFF06E2),
                         std::string(1, static_cast<char>(ch - 'A' + 'a')));
            }
        }
    }
    if (drag) {
        // A loose tile on the right with a dashed path to its slot.
        double tx = w - 40 - 80, ty = 30;
        double slotX = bx + 14 + 2 * (s + gap) + s / 2;
        double slotY = by + 14 + 2 * (s + gap) + s / 2;
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        double dashes[] = {2, 12};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_move_to(cr, tx + 20, ty + 90);
        cairo_curve_to(cr, tx - 20, ty + 180, slotX + 80, slotY + 10, slotX + 24, slotY);
        setColour(cr, Rgba{1, 1, 1, 0.8});
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_move_to(cr, slotX + 30, slotY - 14);
        cairo_line_to(cr, slotX + 16, slotY + 1);
        cairo_line_to(cr, slotX + 36, slotY + 8);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, tx + 40, ty + 40);
        cairo_rotate(cr, 0.18);
        miniTile(cr, -40, -40, 80, Rgba::hex(0x179FFC), "t");
        cairo_restore(cr);
    }
}

// Pointing hand with the fingertip at the top centre: a white glove shape with a dark outline,
// the index finger up and the other fingers folded into the palm.
void recipeHand(cairo_t* cr, const PictureEntry& entry)
{
    double w = entry.width;
    double cx = w / 2;
    auto shape = [&](cairo_t* c) {
        roundedRect(c, cx - 11, 4, 22, 64, 11);  // index finger
        roundedRect(c, cx - 30, 50, 58, 54, 18); // palm and folded fingers
        roundedRect(c, cx + 8, 46, 19, 30, 9.5); // middle finger knuckle
        cairo_save(c);
        cairo_translate(c, cx - 26, 70); // thumb, resting across the palm
        cairo_rotate(c, -0.45);
        roundedRect(c, -9, -18, 18, 34, 9);
        cairo_restore(c);
    };
    softShadow(cr, entry.width, entry.height, shape, 4, 1, 3, Rgba{0, 0, 0, 0.45});
    shape(cr);
    setColour(cr, Rgba::hex(0x1D222B));
    cairo_set_line_width(cr, 6);
    cairo_stroke_preserve(cr);
    setColour(cr, WHITE);
    cairo_fill(cr);
    // Creases of the folded fingers.
    cairo_set_line_width(cr, 3);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double y : {80.0, 92.0}) {
        cairo_move_to(cr, cx - 2, y);
        cairo_line_to(cr, cx + 20, y);
    }
    setColour(cr, Rgba::hex(0xB8BDC8));
    cairo_stroke(cr);
    // Cuff.
    fillRoundedRect(cr, cx - 28, 98, 54, 10, 4, Rgba::hex(0x2F8DE4));
}

} // namespace baker
