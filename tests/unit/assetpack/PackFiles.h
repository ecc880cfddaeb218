/*
 * Turns baked files and the picture table into plain structs that tests can compare. Paths are
 * built from two folders fixed at compile time, and a file that cannot be opened or decoded raises
 * std::runtime_error, so a test stops instead of checking empty data. readAtlas gives the
 * rectangles of a page and readPng its pixels; a test adds a region's origin to its own offsets
 * before calling Image::at.
 */
#pragma once

// Reads the baked pack from disk for the pack tests: the picture table, atlas descriptors and
// PNG pixels.

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace packtest {

/// The folder the pack was baked into (the normal build's, in the sanitizer build).
inline std::string bakedDir() { return TALVORO_BAKED_DIR; }

inline std::string bakedPath(const std::string& file) { return bakedDir() + "/" + file; }

inline std::vector<unsigned char> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // Reads through stream buffer iterators, which skip no whitespace, so the bytes come back
    // unchanged. An empty file gives an empty vector.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// One row of content/art/pictures.txt: the columns the tests check.
struct TableRow {
    std::string name;
    std::string destination;
    int width = 0;
    int height = 0;
};

inline std::vector<TableRow> readTable()
{
    std::ifstream in(std::string(TALVORO_SOURCE_DIR) + "/content/art/pictures.txt");
    if (!in)
        throw std::runtime_error("cannot read the picture table");
    std::vector<TableRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        TableRow row;
        // Blank lines and lines whose first word starts with # are skipped.
        if (!(words >> row.name) || row.name[0] == '#')
            continue;
        // Columns after the height are ignored. A missing or unreadable number leaves the size at
        // 0.
        words >> row.destination >> row.width >> row.height;
        rows.push_back(row);
    }
    return rows;
}

struct Region {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

struct Atlas {
    std::string imagePath;
    std::vector<Region> regions; // in descriptor order, duplicates kept

    // Returns the first region of that name, or null. The pointer leads into regions, so it holds
    // as long as the atlas lives and that vector is not changed.
    const Region* find(const std::string& name) const
    {
        for (const auto& r : regions)
            if (r.name == name)
                return &r;
        return nullptr;
    }
};

inline Atlas readAtlas(const std::string& descriptorFile)
{
    pugi::xml_document doc;
    if (!doc.load_file(bakedPath(descriptorFile).c_str())) {
        throw std::runtime_error("cannot parse " + descriptorFile);
    }
    Atlas atlas;
    pugi::xml_node root = doc.child("TextureAtlas");
    atlas.imagePath = root.attribute("imagePath").as_string();
    for (pugi::xml_node n : root.children("SubTexture")) {
        // A missing number attribute reads as 0 and a missing name as an empty string.
        atlas.regions.push_back({n.attribute("name").as_string(), n.attribute("x").as_int(), n.attribute("y").as_int(),
                                 n.attribute("width").as_int(), n.attribute("height").as_int()});
    }
    return atlas;
}

/// Straight-alpha RGBA pixels of a PNG.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // Four bytes per pixel in the order red, green, blue, alpha, rows without padding: at(3, 2) in
    // an image 10 wide starts at byte (2 * 10 + 3) * 4 = 92. The coordinates are not checked, so
    // callers must stay inside the image.
    const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

inline Image readPng(const std::string& file)
{
    SDL_Surface* loaded = IMG_Load(bakedPath(file).c_str());
    if (!loaded)
        throw std::runtime_error("cannot decode " + file + ": " + IMG_GetError());
    // RGBA32 names the byte order in memory on any machine, so index 3 is alpha whatever format
    // the PNG had.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The first surface is released before the result is tested, so a failed conversion does not
    // leak it.
    SDL_FreeSurface(loaded);
    if (!rgba)
        throw std::runtime_error("cannot convert " + file);
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    // Copies row by row because a surface's pitch may exceed width * 4; the padding is dropped.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::copy(row, row + rgba->w * 4, image.rgba.begin() + static_cast<long>(y) * rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace packtest
