#pragma once

#include "platform/display/Rectangle.h"
#include "platform/display/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace display {

/// Named regions of one texture, from a descriptor in the common XML form:
/// `<TextureAtlas imagePath="..."><SubTexture name="" x="" y="" width="" height=""
/// [frameX="" frameY="" frameWidth="" frameHeight=""]/>...</TextureAtlas>`. Coordinates are in
/// the texture's pixels; regions are borrowed sub-textures.
class TextureAtlas {
public:
    /// Thrown (prefix) when the descriptor is not such XML.
    static inline const std::string BAD_DESCRIPTOR = "Invalid texture atlas descriptor: ";

    /// An atlas over `texture` with the regions of the descriptor's root element. Throws
    /// std::invalid_argument (BAD_DESCRIPTOR + reason) for a wrong root or a region without name.
    TextureAtlas(TexturePtr texture, const pugi::xml_node& descriptor);
    /// The same from the descriptor's text.
    TextureAtlas(TexturePtr texture, std::string_view descriptorXml);
    /// An atlas without regions yet.
    explicit TextureAtlas(TexturePtr texture);

    /// The region of that name, or null.
    TexturePtr getTexture(const std::string& name) const;
    /// The regions whose names start with `prefix`, in name order.
    std::vector<TexturePtr> getTextures(const std::string& prefix = {}) const;
    /// The names that start with `prefix`, in order.
    std::vector<std::string> getNames(const std::string& prefix = {}) const;
    /// Adds (or replaces) a region, in pixels of the texture.
    void addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame = std::nullopt);
    /// The whole texture.
    const TexturePtr& texture() const { return mTexture; }
    /// The descriptor's imagePath attribute (empty when it had none).
    const std::string& imagePath() const { return mImagePath; }

private:
    void parse(const pugi::xml_node& root);
    /// Stores a region under its name and keeps its area of the page from run-time pictures.
    void keepRegion(const std::string& name, TexturePtr region);

    TexturePtr mTexture;
    std::string mImagePath;
    std::map<std::string, TexturePtr> mRegions;
};

/// Shared handle of an atlas.
using TextureAtlasPtr = std::shared_ptr<TextureAtlas>;

} // namespace display
