#pragma once

#include <string>
#include <vector>

namespace baker {

/// Writes the baked files into one folder and lists them for the assembler file that embeds them.
class PackWriter {
public:
    /// Files go into `folder`, which is created when missing.
    explicit PackWriter(std::string folder);

    /// Writes `bytes` as folder/fileName and embeds it under `assetName`. A file that already
    /// holds the same bytes is left untouched, so that an unchanged bake rebuilds nothing.
    void add(const std::string& assetName, const std::string& fileName, const std::vector<unsigned char>& bytes);
    /// Writes a file that is not embedded (the contact sheet).
    void writeLoose(const std::string& fileName, const std::vector<unsigned char>& bytes);
    /// Writes the assembler file that embeds every added file with `.incbin`, and a table of
    /// (name, size, bytes) records the game reads; the files are found through the assembler's
    /// include path, so the folder can move.
    void finish(const std::string& assemblerName);

private:
    struct Item {
        std::string assetName;
        std::string fileName;
        size_t data; ///< the item whose file holds the bytes: itself, or an earlier one with the same bytes
        std::vector<unsigned char> bytes;
    };
    void writeIfChanged(const std::string& fileName, const std::vector<unsigned char>& bytes);

    std::string mFolder;
    std::vector<Item> mItems;
};

} // namespace baker
