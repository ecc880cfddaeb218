#pragma once

#include "platform/display/BitmapFont.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/TextAlign.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace display {

/// Text in a box, drawn with a registered bitmap font. Words wrap at the box's width; lines that
/// do not fit the box's height are cut, unless `autoScale` shrinks the size until everything
/// fits. An unknown font name draws with the default font (the first one registered, or the one
/// named by `setDefaultFont`) and is traced once per name.
class TextField : public DisplayObject {
public:
    /// A text field of this box size.
    TextField(float width, float height, std::string text = {}, std::string fontName = "Verdana", float fontSize = 12,
              std::uint32_t color = 0x000000, bool bold = false);

    /// Registers a font for all text fields under `name` (its face name when empty).
    static void registerBitmapFont(BitmapFontPtr font, const std::string& name = {});
    /// Forgets a registered font.
    static void unregisterBitmapFont(const std::string& name);
    /// The font registered under the name, or null.
    static BitmapFontPtr getBitmapFont(const std::string& name);
    /// Makes a registered name the fallback for unknown names.
    static void setDefaultFont(const std::string& name);

    /// The text; "\n" breaks lines.
    const std::string& text() const { return mText; }
    /// Sets the text.
    void setText(std::string text);
    /// The font name.
    const std::string& fontName() const { return mFontName; }
    /// Sets the font name.
    void setFontName(std::string name);
    /// The size in stage units (the height of a line of the font's own size is scaled to it).
    float fontSize() const { return mFontSize; }
    /// Sets the size.
    void setFontSize(float size);
    /// Colour of the glyphs, 0xRRGGBB (the glyph pictures are tinted by it).
    std::uint32_t color() const { return mColor; }
    /// Sets the colour.
    void setColor(std::uint32_t color);
    /// Whether the glyphs are drawn thicker.
    bool bold() const { return mBold; }
    /// Sets bold.
    void setBold(bool bold);
    /// Horizontal alignment in the box.
    HAlign hAlign() const { return mHAlign; }
    /// Sets the horizontal alignment.
    void setHAlign(HAlign align);
    /// Vertical alignment in the box.
    VAlign vAlign() const { return mVAlign; }
    /// Sets the vertical alignment.
    void setVAlign(VAlign align);
    /// Whether the size shrinks until the text fits the box.
    bool autoScale() const { return mAutoScale; }
    /// Sets auto-scaling.
    void setAutoScale(bool autoScale);
    /// Whether kerning pairs of the font are applied (on by default).
    bool kerning() const { return mKerning; }
    /// Sets kerning.
    void setKerning(bool kerning);
    /// The box's width (the text's own space).
    float boxWidth() const { return mBoxWidth; }
    /// The box's height.
    float boxHeight() const { return mBoxHeight; }
    /// Resizes the box.
    void setBoxSize(float width, float height);
    /// The size the text is drawn at after auto-scaling.
    float effectiveFontSize();
    /// The area the laid-out glyphs cover, in the text's own space.
    Rectangle textBounds();

    /// The box, in the space of `targetSpace`.
    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    void render(Renderer& renderer, const Matrix& transform, float alpha) override;

    /// A laid-out glyph: its picture and where it stands in the box.
    struct PlacedGlyph {
        TexturePtr texture;
        float x = 0;
        float y = 0;
        float scale = 1;
    };
    /// The glyphs as they will be drawn (lays the text out when needed).
    const std::vector<PlacedGlyph>& layout();

private:
    BitmapFontPtr resolveFont();
    void invalidate()
    {
        mLayoutValid = false;
        ChangeMark::raise();
    }
    bool layoutAt(const BitmapFont& font, float size, bool mustFit);

    std::string mText;
    std::string mFontName;
    float mFontSize;
    std::uint32_t mColor;
    bool mBold;
    HAlign mHAlign = HAlign::Center;
    VAlign mVAlign = VAlign::Center;
    bool mAutoScale = false;
    bool mKerning = true;
    float mBoxWidth;
    float mBoxHeight;

    bool mLayoutValid = false;
    float mEffectiveSize = 0;
    std::vector<PlacedGlyph> mGlyphs;
    Rectangle mTextBounds;
    TextureSmoothing mSmoothing = TextureSmoothing::Bilinear;
};

/// Shared handle of a text field.
using TextFieldPtr = std::shared_ptr<TextField>;

} // namespace display
