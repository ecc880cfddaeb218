/*
 * Keeps no state between calls and returns failures as error codes; a durable replacement takes
 * writeFile, then rename, then syncDirectory.
 */
#pragma once

#include "Utils/StorageFileSystem.h"

/// The storage file's operations on the real file system (POSIX).
class DiskFileSystem : public StorageFileSystem {
public:
    // A dangling link counts as there; a missing path gives false without an error.
    std::error_code exists(const std::filesystem::path& path, bool& exists) override;
    std::error_code isDirectory(const std::filesystem::path& path, bool& directory) override;
    std::error_code createDirectories(const std::filesystem::path& path) override;
    std::error_code readFile(const std::filesystem::path& path, std::string& bytes, std::size_t maxBytes) override;
    // Fails when the name is taken; an error after the open can leave a partial file for the
    // caller to remove.
    std::error_code writeFile(const std::filesystem::path& path, std::string_view bytes) override;
    std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::error_code remove(const std::filesystem::path& path) override;
    std::error_code link(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::error_code list(const std::filesystem::path& directory, std::vector<std::string>& names) override;
    std::error_code syncDirectory(const std::filesystem::path& path) override;
};
