#pragma once

#include "platform/display/Texture.h"
#include "platform/display/TextureSmoothing.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pugi {
class xml_node;
}

namespace display {

/// A font of pictured glyphs from an AngelCode BMFont XML descriptor (`<font><info face size/>
/// <common lineHeight base/><chars><char id x y width height xoffset yoffset xadvance/>
/// </chars><kernings><kerning first second amount/></kernings></font>`). The glyph coordinates
/// are relative to the texture it is given (an atlas region holding the font's page).
class BitmapFont {
public:
    /// Thrown (prefix) when the descriptor is not such XML.
    static inline const std::string BAD_DESCRIPTOR = "Invalid bitmap font descriptor: ";

    /// One glyph.
    struct Glyph {
        int id = 0;
        TexturePtr texture;
        float xOffset = 0;
        float yOffset = 0;
        float xAdvance = 0;
        float width = 0;
        float height = 0;
    };

    /// A font over `texture` from the descriptor's root element (or its document). Throws
    /// std::invalid_argument (BAD_DESCRIPTOR + reason).
    BitmapFont(TexturePtr texture, const pugi::xml_node& descriptor);
    /// The same from the descriptor's text.
    BitmapFont(TexturePtr texture, std::string_view descriptorXml);

    /// The face name of the descriptor.
    const std::string& name() const { return mName; }
    /// The size the glyphs were drawn at, in stage units.
    float size() const { return mSize; }
    /// Distance between two lines at that size.
    float lineHeight() const { return mLineHeight; }
    /// Distance from a line's top to its baseline at that size.
    float baseline() const { return mBaseline; }
    /// The glyph of a character code, or null.
    const Glyph* glyph(int charId) const;
    /// The kerning between two characters at the font's size (0 when none).
    float kerning(int first, int second) const;
    /// Filtering of the glyphs when drawn scaled.
    TextureSmoothing smoothing() const { return mSmoothing; }
    /// Sets the filtering.
    void setSmoothing(TextureSmoothing smoothing) { mSmoothing = smoothing; }
    /// The texture the glyphs are cut from.
    const TexturePtr& texture() const { return mTexture; }

private:
    void parse(const pugi::xml_node& root);

    TexturePtr mTexture;
    std::string mName;
    float mSize = 0;
    float mLineHeight = 0;
    float mBaseline = 0;
    TextureSmoothing mSmoothing = TextureSmoothing::Bilinear;
    std::unordered_map<int, Glyph> mGlyphs;
    std::map<std::pair<int, int>, float> mKernings;
};

/// Shared handle of a font.
using BitmapFontPtr = std::shared_ptr<BitmapFont>;

} // namespace display
