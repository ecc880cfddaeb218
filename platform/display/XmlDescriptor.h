#pragma once

#include <pugixml.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace display {

/// The element an atlas or font descriptor starts at: the node itself, or a parsed document's
/// first element.
inline pugi::xml_node descriptorRoot(const pugi::xml_node& node)
{
    if (node.type() != pugi::node_document)
        return node;
    for (const pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

/// The largest coordinate or size, in pixels, that a descriptor may give: far beyond any picture
/// the game uploads, far below where float arithmetic on it loses whole pixels.
inline constexpr float DESCRIPTOR_LIMIT = 16384;

/// The number in the attribute `name` of `node`, 0 when the attribute is absent. A value that is
/// not a finite number from `min` to `max` throws std::invalid_argument (`prefix`, then what is
/// wrong), so a damaged descriptor is refused before its numbers reach a picture or a cast.
inline float descriptorNumber(const pugi::xml_node& node, const char* name, float min, float max,
                              const std::string& prefix)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute)
        return 0;
    const double value = attribute.as_double();
    if (!std::isfinite(value) || value < min || value > max) {
        std::string shown = attribute.value();
        if (shown.size() > 40)
            shown = shown.substr(0, 40) + "...";
        throw std::invalid_argument(prefix + "<" + node.name() + "> " + name + "=\"" + shown +
                                    "\" is not a number from " + std::to_string(static_cast<int>(min)) + " to " +
                                    std::to_string(static_cast<int>(max)));
    }
    return static_cast<float>(value);
}

/// Throws std::invalid_argument (`prefix`, then what is wrong) unless the rectangle of pixels
/// lies inside a picture of `width` x `height` pixels.
inline void requireInside(float x, float y, float w, float h, float width, float height, const std::string& what,
                          const std::string& prefix)
{
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width || y + h > height)
        throw std::invalid_argument(prefix + what + " lies outside its " + std::to_string(static_cast<int>(width)) +
                                    " x " + std::to_string(static_cast<int>(height)) + " picture");
}

} // namespace display
