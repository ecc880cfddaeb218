#pragma once

#include "Picture.h"

#include <string>

namespace baker {

/// How the bitmap font is made.
struct FontSettings {
    std::string fontPath;                  ///< TrueType file to rasterise
    std::string face = "Quicksand";        ///< face name written into the descriptor
    std::string region = "Quicksand_Bold"; ///< atlas region that holds the glyph sheet
    int declaredSize = 128;                ///< the size the descriptor declares; text sizes scale against it
    int pixelSize = 106;                   ///< the size glyphs are rasterised at (narrower than declared)
    int lineHeight = 110;                  ///< at most 0.86 of the declared size, so a line fits tight boxes
    int padding = 2;                       ///< transparent border around every glyph
    int firstChar = 0x20;
    int lastChar = 0x7E;
};

/// A glyph sheet and its BMFont descriptor.
struct BakedFont {
    Picture sheet;
    std::string descriptor; ///< AngelCode BMFont XML, coordinates relative to the sheet
};

/// Rasterises the characters with FreeType into a sheet of the given size (white glyphs with
/// antialiased alpha), with pair kerning read through HarfBuzz. Throws std::runtime_error when the
/// font cannot be read or the glyphs do not fit the sheet.
BakedFont bakeFont(const FontSettings& settings, int sheetWidth, int sheetHeight);

} // namespace baker
