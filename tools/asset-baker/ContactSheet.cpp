/*
 * Draws the pictures into one large sheet through a single cairo context: a grey ground, then for
 * each cell a checkerboard, the picture centred over it and its caption below.
 */
#include "ContactSheet.h"

#include "Paint.h"

#include <algorithm>

namespace baker {

Picture drawContactSheet(const std::vector<SheetItem>& items, int columns, int cell)
{
    const int captionHeight = 34;
    // Rounds up so that a part-filled last row gets its space: 23 items in 10 columns give 32 / 10
    // = 3 rows. columns must be at least 1.
    int rows = static_cast<int>((items.size() + columns - 1) / columns);
    Picture sheet(columns * cell, rows * (cell + captionHeight));
    cairo_t* cr = cairo_create(sheet.surface());
    setColour(cr, Rgba::hex(0x3A3A3A));
    cairo_paint(cr);
    for (size_t i = 0; i < items.size(); ++i) {
        double x = (i % columns) * cell;
        double y = (i / columns) * (cell + captionHeight);
        // Checkerboard behind the picture.
        for (int cy = 0; cy < cell - 8; cy += 16) {
            for (int cx = 0; cx < cell - 8; cx += 16) {
                bool dark = ((cx + cy) / 16) % 2;
                cairo_rectangle(cr, x + 4 + cx, y + 4 + cy, std::min(16, cell - 8 - cx), std::min(16, cell - 8 - cy));
                setColour(cr, dark ? Rgba::hex(0x6E6E6E) : Rgba::hex(0x8C8C8C));
                cairo_fill(cr);
            }
        }
        const Picture& p = *items[i].picture;
        // The cap of 1.0 leaves small pictures at their own size; one of 456 by 100 in a 240 cell
        // gets 228 / 456 = 0.5.
        double scale = std::min({1.0, (cell - 12.0) / p.width(), (cell - 12.0) / p.height()});
        cairo_save(cr);
        cairo_translate(cr, x + (cell - p.width() * scale) / 2, y + (cell - p.height() * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, p.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        textLine(cr, items[i].caption, x + cell / 2.0, y + cell + captionHeight / 2.0 - 2, 17, Rgba{1, 1, 1, 1},
                 cell - 6);
    }
    cairo_destroy(cr);
    sheet.flush();
    return sheet;
}

} // namespace baker
