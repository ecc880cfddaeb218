/*
 * Builds a table from region names to sub-textures of one picture, filled from an XML descriptor
 * or one region at a time. Both routes convert pixel coordinates to the stage units that
 * sub-textures use, then store the result through one helper, which also reserves the region's
 * area on the root texture. Lookups read the sorted map and hand out shared handles. An atlas may
 * have no picture at all; the scale then counts as 1.
 */
#include "platform/display/TextureAtlas.h"
#include "platform/display/XmlDescriptor.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace display {

TextureAtlas::TextureAtlas(TexturePtr texture) : mTexture(std::move(texture)) {}

TextureAtlas::TextureAtlas(TexturePtr texture, const pugi::xml_node& descriptor) : mTexture(std::move(texture))
{
    // A bad descriptor throws out of the constructor, so no caller ever holds a partly filled
    // atlas.
    parse(descriptor);
}

TextureAtlas::TextureAtlas(TexturePtr texture, std::string_view descriptorXml) : mTexture(std::move(texture))
{
    // The document may die with this constructor because parse copies the names and image path it
    // keeps into strings.
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(descriptorXml.data(), descriptorXml.size());
    if (!result)
        throw std::invalid_argument(BAD_DESCRIPTOR + result.description());
    parse(document);
}

void TextureAtlas::parse(const pugi::xml_node& node)
{
    const pugi::xml_node root = descriptorRoot(node);
    if (std::string(root.name()) != "TextureAtlas")
        throw std::invalid_argument(BAD_DESCRIPTOR + "the root element is <" + root.name() + ">, not <TextureAtlas>");
    mImagePath = root.attribute("imagePath").as_string();
    // Descriptor coordinates are pixels of the picture; regions are in stage units.
    const float scale = mTexture ? mTexture->scale() : 1.0f;
    const float limit = DESCRIPTOR_LIMIT;
    for (const pugi::xml_node sub : root.children("SubTexture")) {
        const std::string name = sub.attribute("name").as_string();
        if (name.empty())
            throw std::invalid_argument(BAD_DESCRIPTOR + "a SubTexture has no name");
        // Errors carry the region's name, so a bad number can be found in a large descriptor.
        auto number = [&](const char* attribute, float min) {
            return descriptorNumber(sub, attribute, min, limit, BAD_DESCRIPTOR + "\"" + name + "\": ");
        };
        const Rectangle pixels{number("x", 0), number("y", 0), number("width", 0), number("height", 0)};
        // Without a picture (an atlas of names only) there is nothing to be inside of.
        if (mTexture)
            requireInside(pixels.x, pixels.y, pixels.width, pixels.height, mTexture->width() * scale,
                          mTexture->height() * scale, "\"" + name + "\"", BAD_DESCRIPTOR);
        // At scale 2, a region at x = 100 and 64 pixels wide becomes x = 50 and 32 units wide.
        const Rectangle region{pixels.x / scale, pixels.y / scale, pixels.width / scale, pixels.height / scale};
        std::optional<Rectangle> frame;
        // A frame needs both sizes; frameX or frameY alone is ignored. Offsets may be negative,
        // sizes may not.
        if (sub.attribute("frameWidth") && sub.attribute("frameHeight"))
            frame = Rectangle{number("frameX", -limit) / scale, number("frameY", -limit) / scale,
                              number("frameWidth", 0) / scale, number("frameHeight", 0) / scale};
        keepRegion(name, Texture::fromTexture(mTexture, region, frame));
    }
}

void TextureAtlas::keepRegion(const std::string& name, TexturePtr region)
{
    // Pictures made at run time may go on the page, but never over a region.
    if (region)
        region->root()->reserveArea(region->region());
    // The move comes last because it empties the handle used above. A repeated name replaces the
    // earlier entry, while handles already given out keep the old region alive.
    mRegions[name] = std::move(region);
}

TexturePtr TextureAtlas::getTexture(const std::string& name) const
{
    // Searching with find adds no entry for an unknown name.
    const auto it = mRegions.find(name);
    return it == mRegions.end() ? nullptr : it->second;
}

std::vector<TexturePtr> TextureAtlas::getTextures(const std::string& prefix) const
{
    std::vector<TexturePtr> result;
    // Order is by character, not by number: "walk10" comes before "walk2", so frame numbers need
    // zero padding to play in sequence.
    for (const auto& [name, texture] : mRegions)
        if (name.starts_with(prefix))
            result.push_back(texture);
    return result;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const
{
    std::vector<std::string> result;
    // Same filter and order as getTextures, so equal positions match for the same prefix while the
    // atlas is unchanged.
    for (const auto& [name, texture] : mRegions)
        if (name.starts_with(prefix))
            result.push_back(name);
    return result;
}

void TextureAtlas::addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame)
{
    const float scale = mTexture ? mTexture->scale() : 1.0f;
    std::optional<Rectangle> scaledFrame;
    if (frame)
        scaledFrame = Rectangle{frame->x / scale, frame->y / scale, frame->width / scale, frame->height / scale};
    keepRegion(name, Texture::fromTexture(
                         mTexture, {region.x / scale, region.y / scale, region.width / scale, region.height / scale},
                         scaledFrame));
}

} // namespace display
