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
    mName = info.attribute("face").as_string();
    mSize = std::abs(info.attribute("size").as_float()) / scale;
    mLineHeight = common.attribute("lineHeight").as_float() / scale;
    mBaseline = common.attribute("base").as_float() / scale;
    if (mSize <= 0)
        mSize = mLineHeight > 0 ? mLineHeight : 1;
    for (const pugi::xml_node ch : root.child("chars").children("char")) {
        Glyph glyph;
        glyph.id = ch.attribute("id").as_int();
        glyph.xOffset = ch.attribute("xoffset").as_float() / scale;
        glyph.yOffset = ch.attribute("yoffset").as_float() / scale;
        glyph.xAdvance = ch.attribute("xadvance").as_float() / scale;
        glyph.width = ch.attribute("width").as_float() / scale;
        glyph.height = ch.attribute("height").as_float() / scale;
        if (glyph.width > 0 && glyph.height > 0)
            glyph.texture = Texture::fromTexture(
                mTexture, {ch.attribute("x").as_float() / scale, ch.attribute("y").as_float() / scale, glyph.width,
                           glyph.height});
        mGlyphs[glyph.id] = glyph;
    }
    for (const pugi::xml_node k : root.child("kernings").children("kerning"))
        mKernings[{k.attribute("first").as_int(), k.attribute("second").as_int()}] = k.attribute("amount").as_float() / scale;
}

const BitmapFont::Glyph* BitmapFont::glyph(int charId) const
{
    const auto it = mGlyphs.find(charId);
    return it == mGlyphs.end() ? nullptr : &it->second;
}

float BitmapFont::kerning(int first, int second) const
{
    const auto it = mKernings.find({first, second});
    return it == mKernings.end() ? 0.0f : it->second;
}

} // namespace display
