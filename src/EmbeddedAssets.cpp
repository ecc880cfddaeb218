/*
 * Turns the linked-in asset table into a list of name and byte views, built on the first request
 * and kept for the run; lookups walk that list from the front.
 */
#include "EmbeddedAssets.h"

#include <cstdint>
#include <vector>

namespace {

// One record of the table that the baked assembler file (embedded_assets.S) defines: four
// 64-bit words per file.
struct PackRecord {
    const char* name;
    std::uint64_t nameLength;
    const unsigned char* data;
    std::uint64_t size;
};

static_assert(sizeof(void*) == 8, "the embedded pack's table is written with 64-bit words");

} // namespace

extern "C" const PackRecord talvoro_embedded_asset_table[];
extern "C" const std::uint64_t talvoro_embedded_asset_count;

std::span<const assets::EmbeddedFile> EmbeddedAssets::files()
{
    static const std::vector<assets::EmbeddedFile> list = [] {
        std::vector<assets::EmbeddedFile> out;
        out.reserve(talvoro_embedded_asset_count);
        for (std::uint64_t i = 0; i < talvoro_embedded_asset_count; ++i) {
            const PackRecord& r = talvoro_embedded_asset_table[i];
            // Both views point into the table's memory and copy nothing; the stored length bounds
            // the name.
            out.push_back({std::string_view(r.name, r.nameLength), std::span<const unsigned char>(r.data, r.size)});
        }
        return out;
    }();
    return list;
}

const assets::EmbeddedFile* EmbeddedAssets::find(std::string_view name)
{
    for (const auto& file : files()) {
        if (file.name == name) {
            // The address stays valid because the static list does not change once built.
            return &file;
        }
    }
    return nullptr;
}
