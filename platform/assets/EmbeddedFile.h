#pragma once

#include <span>
#include <string_view>

namespace assets {

/// One file of the embedded asset pack: its asset name (without extension) and its bytes, which
/// live for the whole run.
struct EmbeddedFile {
    std::string_view name;
    std::span<const unsigned char> bytes;
};

} // namespace assets
