// The tiled backgrounds: one picture holds the opaque base tile (left half) and the translucent
// overlay tile (right half). Both tile seamlessly because every shape is drawn again shifted by
// one tile step in each direction, clipped to its own tile.

#include "RecipeKit.h"

#include <cmath>
#include <cstdint>
#include <functional>

namespace baker {

namespace {

// A small fixed-seed generator, so that the same recipe always gives the same picture.
class Random {
public:
    explicit Random(uint32_t seed) : mState(seed * 2654435761u + 1) {}
    double next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return (mState & 0xFFFFFF) / double(0x1000000);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t mState;
};

using Shape = std::function<void(cairo_t*, double x, double y)>;

// Draws the shape at (x, y) and at its eight wrapped copies inside the tile at (ox, 0).
void wrapped(cairo_t* cr, double ox, double tile, double x, double y, Rgba colour, const Shape& shape)
{
    cairo_save(cr);
    cairo_rectangle(cr, ox, 0, tile, tile);
    cairo_clip(cr);
    setColour(cr, colour);
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            cairo_new_path(cr);
            shape(cr, ox + x + dx * tile, y + dy * tile);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

Shape shapeFor(const std::string& motif, double size, double angle)
{
    if (motif == "bubbles") {
        return [size](cairo_t* cr, double x, double y) { circle(cr, x, y, size); };
    }
    if (motif == "diamonds") {
        return [size](cairo_t* cr, double x, double y) {
            cairo_move_to(cr, x, y - size);
            cairo_line_to(cr, x + size, y);
            cairo_line_to(cr, x, y + size);
            cairo_line_to(cr, x - size, y);
            cairo_close_path(cr);
        };
    }
    if (motif == "stars") {
        return [size](cairo_t* cr, double x, double y) { star(cr, x, y, size, size * 0.5); };
    }
    if (motif == "leaves") {
        return [size, angle](cairo_t* cr, double x, double y) {
            double c = std::cos(angle), s = std::sin(angle);
            double tipX = x + c * size, tipY = y + s * size;
            double backX = x - c * size, backY = y - s * size;
            cairo_move_to(cr, backX, backY);
            cairo_curve_to(cr, x - s * size * 0.7, y + c * size * 0.7, x - s * size * 0.7 + c * size * 0.5,
                           y + c * size * 0.7 + s * size * 0.5, tipX, tipY);
            cairo_curve_to(cr, x + s * size * 0.7 + c * size * 0.5, y - c * size * 0.7 + s * size * 0.5,
                           x + s * size * 0.7, y - c * size * 0.7, backX, backY);
            cairo_close_path(cr);
        };
    }
    // "rings": soft-edged rounded squares.
    return [size](cairo_t* cr, double x, double y) {
        roundedRect(cr, x - size, y - size, 2 * size, 2 * size, size * 0.45);
    };
}

} // namespace

void recipeBackground(cairo_t* cr, const PictureEntry& entry)
{
    const double tile = entry.height; // two square tiles side by side
    std::string motif = entry.option("motif", "bubbles");
    Random random(static_cast<uint32_t>(entry.number("seed", 1)));
    int base = static_cast<int>(entry.number("grey", 200));

    // Base tile: opaque, a mid-light grey with large soft blobs a little lighter and darker.
    cairo_rectangle(cr, 0, 0, tile, tile);
    setColour(cr, Rgba::grey(base));
    cairo_fill(cr);
    for (int i = 0; i < 14; ++i) {
        double x = random.range(0, tile), y = random.range(0, tile);
        double size = random.range(40, 110);
        int level = base + static_cast<int>(random.range(-14, 16));
        wrapped(cr, 0, tile, x, y, Rgba::grey(level, 0.55), shapeFor("bubbles", size, 0));
    }

    // Overlay tile: the motif in white at 20 to 45 % alpha on a grid with jitter, so that it fills
    // the tile evenly without visible rows.
    int cells = static_cast<int>(entry.number("cells", 5));
    double step = tile / cells;
    for (int row = 0; row < cells; ++row) {
        for (int col = 0; col < cells; ++col) {
            double x = (col + 0.5 + ((row % 2) ? 0.5 : 0)) * step + random.range(-step * 0.18, step * 0.18);
            double y = (row + 0.5) * step + random.range(-step * 0.18, step * 0.18);
            double size = step * random.range(0.16, 0.34);
            double alpha = random.range(0.2, 0.45);
            wrapped(cr, tile, tile, x, y, Rgba{1, 1, 1, alpha}, shapeFor(motif, size, random.range(0, 2 * M_PI)));
        }
    }
}

} // namespace baker
