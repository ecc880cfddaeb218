/*
 * Turns a font descriptor into lookup tables of glyphs and kerning pairs over one texture. Both
 * constructors end in parse, which checks the root and the required elements before it reads
 * metrics, glyphs and kernings. Descriptor numbers are picture pixels, and the measures stored are
 * divided by the texture's scale. Bad input throws out of the constructor, so a caller never gets
 * a half-read font.
 */
#include "platform/display/BitmapFont.h"
#include "platform/display/XmlDescriptor.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace display {

BitmapFont::BitmapFont(TexturePtr texture, const pugi::xml_node& descriptor) : mTexture(std::move(texture))
{
    parse(descriptor);
}

BitmapFont::BitmapFont(TexturePtr texture, std::string_view descriptorXml) : mTexture(std::move(texture))
{
    // The document lasts only as long as this constructor, so parse must copy what it keeps, as it
    // does the face name.
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(descriptorXml.data(), descriptorXml.size());
    if (!result)
        throw std::invalid_argument(BAD_DESCRIPTOR + result.description());
    parse(document);
}

void BitmapFont::parse(const pugi::xml_node& node)
{
    if (!mTexture)
        throw std::invalid_argument(BAD_DESCRIPTOR + "no texture");
    const pugi::xml_node root = descriptorRoot(node);
    if (std::string(root.name()) != "font")
        throw std::invalid_argument(BAD_DESCRIPTOR + "the root element is <" + root.name() + ">, not <font>");
    const pugi::xml_node info = root.child("info");
    const pugi::xml_node common = root.child("common");
    if (!info || !common)
        throw std::invalid_argument(BAD_DESCRIPTOR + "<info> or <common> is missing");
    const float scale = mTexture->scale();
    const float limit = DESCRIPTOR_LIMIT;
    const float pictureWidth = mTexture->width() * scale;
    const float pictureHeight = mTexture->height() * scale;
    mName = info.attribute("face").as_string();
    // Every line is laid out this far below the one before: at least a pixel, or text lays out
    // on top of itself and the count of lines that fit a box is a division by nothing.
    const float lineHeight = descriptorNumber(common, "lineHeight", 0, limit, BAD_DESCRIPTOR);
    if (lineHeight < 1)
        throw std::invalid_argument(BAD_DESCRIPTOR + "the line height must be 1 pixel or more");
    // At scale 2, a line height of 48 picture pixels is stored as 24.
    mLineHeight = lineHeight / scale;
    mBaseline = descriptorNumber(common, "base", -limit, limit, BAD_DESCRIPTOR) / scale;
    // A size below a pixel (also 0 or a missing one) is the line height.
    const float size = std::abs(descriptorNumber(info, "size", -limit, limit, BAD_DESCRIPTOR));
    // A size of -32 at scale 2 gives 16, as the sign was dropped above.
    mSize = size >= 1 ? size / scale : mLineHeight;
    for (const pugi::xml_node ch : root.child("chars").children("char")) {
        Glyph glyph;
        glyph.id = ch.attribute("id").as_int();
        const std::string where = BAD_DESCRIPTOR + "char " + std::to_string(glyph.id) + ": ";
        auto number = [&](const char* attribute, float min) {
            return descriptorNumber(ch, attribute, min, limit, where);
        };
        glyph.xOffset = number("xoffset", -limit) / scale;
        glyph.yOffset = number("yoffset", -limit) / scale;
        glyph.xAdvance = number("xadvance", -limit) / scale;
        const float x = number("x", 0);
        const float y = number("y", 0);
        const float width = number("width", 0);
        const float height = number("height", 0);
        glyph.width = width / scale;
        glyph.height = height / scale;
        // A glyph without area, such as a space, keeps a null texture but still has its advance.
        // The bounds check compares picture pixels on both sides, while the region cut out is in
        // scaled units.
        if (width > 0 && height > 0) {
            requireInside(x, y, width, height, pictureWidth, pictureHeight, "its picture", where);
            glyph.texture = Texture::fromTexture(mTexture, {x / scale, y / scale, glyph.width, glyph.height});
        }
        // A repeated id replaces the earlier glyph.
        mGlyphs[glyph.id] = glyph;
    }
    for (const pugi::xml_node k : root.child("kernings").children("kerning"))
        mKernings[{k.attribute("first").as_int(), k.attribute("second").as_int()}] =
            descriptorNumber(k, "amount", -limit, limit, BAD_DESCRIPTOR) / scale;
}

const BitmapFont::Glyph* BitmapFont::glyph(int charId) const
{
    const auto it = mGlyphs.find(charId);
    // The pointer goes into the table itself, which only parse fills, so later lookups do not
    // invalidate it.
    return it == mGlyphs.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(int first, int second) const
{
    // Order counts: an amount given for (65, 86) is not found for (86, 65).
    const auto it = mKernings.find({first, second});
    return it == mKernings.end() ? 0.0f : it->second;
}

} // namespace display
