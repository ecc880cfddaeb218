#pragma once

#include <pugixml.hpp>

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

} // namespace display
