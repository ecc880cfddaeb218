/*
 * Turns a string into positioned glyphs of a bitmap font and draws them as tinted quads. Setters
 * that affect placement only mark the layout stale; rendering and the measuring getters go through
 * one lazy layout step that rebuilds the glyph list when needed. That step resolves the font from
 * a registry shared by the text fields, tries smaller sizes if auto-scaling is on, then runs a
 * final pass that stores glyphs and bounds in box units.
 */
#include "platform/display/TextField.h"

#include "platform/display/Renderer.h"
#include "platform/runtime/Trace.h"

#include <algorithm>
#include <map>
#include <set>

namespace display {
namespace {

struct FontRegistry {
    std::map<std::string, BitmapFontPtr> fonts;
    std::string defaultName;
    // Font names already reported as missing; resolveFont writes a trace line only when the
    // insertion is new.
    std::set<std::string> traced;
};

FontRegistry& registry()
{
    // Built on first use, so registering a font from another static initialiser finds a ready
    // registry.
    static FontRegistry instance;
    return instance;
}

// Decodes one UTF-8 code point and moves `i` past it; a broken byte counts as itself.
int nextCodePoint(const std::string& text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char first = byte(i);
    // The top bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes follow the
    // two-byte form.
    int length = first < 0x80 ? 1 : (first >> 5) == 0x6 ? 2 : (first >> 4) == 0xE ? 3 : (first >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text is read as a single byte, which keeps the loop
    // below inside the string.
    if (i + static_cast<std::size_t>(length) > text.size())
        length = 1;
    // The mask strips the length bits. For C3 A9: 0xC3 & 0x1F is 3, then (3 << 6) | 0x29 gives
    // 0xE9.
    int code = length == 1 ? first : first & (0x7F >> length);
    for (int k = 1; k < length; ++k)
        code = (code << 6) | (byte(i + static_cast<std::size_t>(k)) & 0x3F);
    i += static_cast<std::size_t>(length);
    return code;
}

} // namespace

TextField::TextField(float width, float height, std::string text, std::string fontName, float fontSize,
                     std::uint32_t color, bool bold)
    : mText(std::move(text)), mFontName(std::move(fontName)), mFontSize(fontSize), mColor(color), mBold(bold),
      mBoxWidth(width), mBoxHeight(height)
{
}

void TextField::registerBitmapFont(BitmapFontPtr font, const std::string& name)
{
    if (!font)
        return;
    // Worked out before the font pointer is moved into the map, because the face name is read
    // through it. A font already stored under the key is replaced.
    const std::string key = name.empty() ? font->name() : name;
    FontRegistry& r = registry();
    r.fonts[key] = std::move(font);
    if (r.defaultName.empty())
        r.defaultName = key;
}

void TextField::unregisterBitmapFont(const std::string& name)
{
    FontRegistry& r = registry();
    r.fonts.erase(name);
    // Losing the default promotes the first remaining name in sorted order; with none left the
    // name is emptied, and the next registration becomes the default.
    if (r.defaultName == name)
        r.defaultName = r.fonts.empty() ? std::string() : r.fonts.begin()->first;
}

BitmapFontPtr TextField::getBitmapFont(const std::string& name)
{
    const FontRegistry& r = registry();
    const auto it = r.fonts.find(name);
    return it == r.fonts.end() ? nullptr : it->second;
}

void TextField::setDefaultFont(const std::string& name) { registry().defaultName = name; }

void TextField::setText(std::string text)
{
    if (text != mText) {
        mText = std::move(text);
        invalidate();
    }
}

void TextField::setFontName(std::string name)
{
    if (name != mFontName) {
        mFontName = std::move(name);
        invalidate();
    }
}

void TextField::setFontSize(float size)
{
    if (size != mFontSize) {
        mFontSize = size;
        invalidate();
    }
}

// Colour goes into the vertices at draw time, so the layout stays valid and only the change mark
// is needed.
void TextField::setColor(std::uint32_t color) { ChangeMark::assign(mColor, color); }

void TextField::setBold(bool bold)
{
    if (bold != mBold) {
        mBold = bold;
        invalidate();
    }
}

void TextField::setHAlign(HAlign align)
{
    if (align != mHAlign) {
        mHAlign = align;
        invalidate();
    }
}

void TextField::setVAlign(VAlign align)
{
    if (align != mVAlign) {
        mVAlign = align;
        invalidate();
    }
}

void TextField::setAutoScale(bool autoScale)
{
    if (autoScale != mAutoScale) {
        mAutoScale = autoScale;
        invalidate();
    }
}

void TextField::setKerning(bool kerning)
{
    if (kerning != mKerning) {
        mKerning = kerning;
        invalidate();
    }
}

void TextField::setBoxSize(float width, float height)
{
    mBoxWidth = width;
    mBoxHeight = height;
    invalidate();
}

float TextField::effectiveFontSize()
{
    layout();
    return mEffectiveSize;
}

Rectangle TextField::textBounds()
{
    layout();
    return mTextBounds;
}

// Reports the whole box, even where the text is smaller; textBounds gives the area of the glyphs.
Rectangle TextField::getBounds(const DisplayObject* targetSpace) const
{
    return getTransformationMatrix(targetSpace).transformBounds({0, 0, mBoxWidth, mBoxHeight});
}

BitmapFontPtr TextField::resolveFont()
{
    if (BitmapFontPtr font = getBitmapFont(mFontName))
        return font;
    FontRegistry& r = registry();
    // Null when the default name is not registered either; layout then leaves the glyph list
    // empty.
    BitmapFontPtr fallback = getBitmapFont(r.defaultName);
    if (r.traced.insert(mFontName).second)
        runtime::Trace::line("TextField: no bitmap font \"" + mFontName + "\", drawing with \"" + r.defaultName + "\"");
    return fallback;
}

const std::vector<TextField::PlacedGlyph>& TextField::layout()
{
    if (mLayoutValid)
        return mGlyphs;
    mLayoutValid = true;
    // The final pass appends to this list, so old glyphs would be drawn along with the new ones if
    // it were not emptied.
    mGlyphs.clear();
    mTextBounds = {};
    mEffectiveSize = mFontSize;
    const BitmapFontPtr font = resolveFont();
    if (!font)
        return mGlyphs;
    mSmoothing = font->smoothing();
    if (mAutoScale) {
        // Shrinks one unit at a time, like a designer would, until everything fits.
        float size = mFontSize;
        // A size of 12.5 tries 12.5, 11.5 and so on to 1.5; if that fails too, the 0.5 left over
        // is raised to 1 below. The trials leave the glyph list untouched.
        while (size > 1 && !layoutAt(*font, size, true))
            size -= 1;
        mEffectiveSize = std::max(size, 1.0f);
    }
    // The trials only answer yes or no, so this pass is needed to place the glyphs, also when a
    // trial fitted.
    layoutAt(*font, mEffectiveSize, false);
    return mGlyphs;
}

/*
 * Lays the text out in the font's own units, then scales it to `size`. Words wrap at the box's
 * width; a word longer than a line is broken where it overflows. When `mustFit` is set, the
 * answer is whether all of it fits the box without breaking a word; otherwise lines that do not
 * fit the box's height are dropped and the result is aligned in the box.
 */
bool TextField::layoutAt(const BitmapFont& font, float size, bool mustFit)
{
    // Box sizes are divided by the scale to compare with font units: size 12 with a font of size
    // 24 gives 0.5, so a box 100 wide counts as 200.
    const float scale = size / font.size();
    const float width = mBoxWidth / scale;
    const float height = mBoxHeight / scale;
    const float lineHeight = font.lineHeight();

    struct Placed {
        const BitmapFont::Glyph* glyph;
        float x;
        int charId;
    };
    std::vector<std::vector<Placed>> lines(1);
    float x = 0;
    int lastChar = -1;
    int lastSpace = -1; // index in the current line after which the line may break
    bool fits = true;

    std::vector<int> codes;
    for (std::size_t i = 0; i < mText.size();)
        codes.push_back(nextCodePoint(mText, i));

    for (std::size_t i = 0; i < codes.size(); ++i) {
        const int code = codes[i];
        if (code == '\n' || code == '\r') {
            lines.emplace_back();
            x = 0;
            lastChar = -1;
            lastSpace = -1;
            continue;
        }
        const BitmapFont::Glyph* glyph = font.glyph(code);
        // A character the font lacks takes no room, and lastChar stays, so its neighbours are
        // kerned as a pair.
        if (!glyph)
            continue;
        if (mKerning && lastChar >= 0)
            x += font.kerning(lastChar, code);
        // Taken before the glyph is added, so it is the index the space itself will have in the
        // line.
        if (code == ' ' || code == '\t')
            lastSpace = static_cast<int>(lines.back().size());
        lines.back().push_back({glyph, x, code});
        // Compares the glyph's right edge, not its advance: x 190, offset 1 and width 12 reach 203
        // and overflow a width of 200. A space may hang over the edge without causing a wrap.
        const bool overflows = x + glyph->xOffset + glyph->width > width && code != ' ';
        x += glyph->xAdvance;
        lastChar = code;
        if (!overflows)
            continue;
        std::vector<Placed>& line = lines.back();
        if (lastSpace < 0) {
            if (mustFit)
                return false;
            // Moving the only glyph on would leave an empty line behind and overflow again on the
            // next.
            if (line.size() == 1)
                continue; // a single glyph wider than the box stays where it is
            // Break the word: the overflowing glyph starts the next line.
            const Placed moved = line.back();
            line.pop_back();
            lines.push_back({{moved.glyph, 0, moved.charId}});
            x = moved.glyph->xAdvance;
        } else {
            // Move the word after the last space to a new line.
            std::vector<Placed> word(line.begin() + lastSpace + 1, line.end());
            // The space at the break goes too. In "ab cd" overflowing at "d", lastSpace is 2: "ab"
            // stays and "cd" has been copied for the new line.
            line.erase(line.begin() + lastSpace, line.end());
            lines.emplace_back();
            x = 0;
            lastChar = -1;
            // Positions are computed afresh from 0, without kerning against the dropped space. x
            // and lastChar end up ready for the next character.
            for (const Placed& p : word) {
                if (mKerning && lastChar >= 0)
                    x += font.kerning(lastChar, p.charId);
                lines.back().push_back({p.glyph, x, p.charId});
                x += p.glyph->xAdvance;
                lastChar = p.charId;
            }
        }
        // Whatever started the new line came from after the last space, so it offers no place to
        // break yet.
        lastSpace = -1;
    }
    // The small addition absorbs rounding: height 59.9995 with lines of 20 still counts as three
    // lines, not two.
    const int fittingLines = lineHeight > 0 ? static_cast<int>((height + 0.001f) / lineHeight) : 0;
    if (static_cast<int>(lines.size()) > fittingLines) {
        fits = false;
        if (mustFit)
            return false;
        lines.resize(static_cast<std::size_t>(std::max(fittingLines, 0)));
    }
    // Trials end here, before alignment and before anything is stored.
    if (mustFit)
        return fits;

    const float textHeight = static_cast<float>(lines.size()) * lineHeight;
    float top = 0;
    if (mVAlign == VAlign::Center)
        top = (height - textHeight) / 2;
    else if (mVAlign == VAlign::Bottom)
        top = height - textHeight;

    // Starts without a rectangle rather than an empty one, which would pull the box's origin into
    // the union.
    std::optional<Rectangle> bounds;
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const std::vector<Placed>& line = lines[row];
        // The line's width ends at its last visible glyph (trailing spaces do not count).
        float lineWidth = 0;
        for (const Placed& p : line)
            if (p.glyph->texture)
                lineWidth = std::max(lineWidth, p.x + p.glyph->xOffset + p.glyph->width);
        float left = 0;
        if (mHAlign == HAlign::Center)
            left = (width - lineWidth) / 2;
        else if (mHAlign == HAlign::Right)
            left = width - lineWidth;
        const float y = top + static_cast<float>(row) * lineHeight;
        for (const Placed& p : line) {
            // Glyphs without a picture have already advanced x and need no quad.
            if (!p.glyph->texture)
                continue;
            // Multiplying by the scale brings font units back to the units of the box.
            PlacedGlyph placed{p.glyph->texture, (left + p.x + p.glyph->xOffset) * scale,
                               (y + p.glyph->yOffset) * scale, scale};
            const Rectangle rect{placed.x, placed.y, p.glyph->width * scale, p.glyph->height * scale};
            bounds = bounds ? bounds->united(rect) : rect;
            mGlyphs.push_back(std::move(placed));
        }
    }
    mTextBounds = bounds.value_or(Rectangle{});
    return fits;
}

void TextField::render(Renderer& renderer, const Matrix& transform, float alpha)
{
    layout();
    // Bold draws each glyph a second time, shifted by a small fraction of the size.
    const float boldShift = mBold ? std::max(1.0f, mEffectiveSize * 0.03f) : 0.0f;
    for (int pass = 0; pass < (mBold ? 2 : 1); ++pass) {
        const float shift = pass == 1 ? boldShift : 0.0f;
        for (const PlacedGlyph& glyph : mGlyphs) {
            const float w = glyph.texture->width() * glyph.scale;
            const float h = glyph.texture->height() * glyph.scale;
            const float left = glyph.x + shift;
            // Corners run top left, top right, bottom left, bottom right. Their own alpha stays 1,
            // as the object's alpha is passed separately.
            const std::array<Vertex, 4> corners{
                Vertex{left, glyph.y, 0, 0, mColor, 1}, Vertex{left + w, glyph.y, 1, 0, mColor, 1},
                Vertex{left, glyph.y + h, 0, 1, mColor, 1}, Vertex{left + w, glyph.y + h, 1, 1, mColor, 1}};
            renderer.addQuad(corners, transform, alpha, glyph.texture, mSmoothing);
        }
    }
}

} // namespace display
