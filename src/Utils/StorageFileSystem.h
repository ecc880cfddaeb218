#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

/// The file operations the storage file needs, behind one seam so tests can make any step fail
/// (a full disk, a rename that fails, a crash between two steps). Every operation answers an
/// empty error code on success.
class StorageFileSystem {
public:
    virtual ~StorageFileSystem() = default;

    /// Sets `exists` to whether anything is at the path; an error when it cannot be examined.
    virtual std::error_code exists(const std::filesystem::path& path, bool& exists) = 0;
    /// Creates the directory and any missing parents.
    virtual std::error_code createDirectories(const std::filesystem::path& path) = 0;
    /// Reads the whole file into `bytes`.
    virtual std::error_code readFile(const std::filesystem::path& path, std::string& bytes) = 0;
    /// Writes `bytes` as the whole content of a new file, then flushes and syncs it to the device:
    /// on success the bytes survive a power cut. Whatever was at the path before (a file, a link)
    /// is removed first; a link there is never followed.
    virtual std::error_code writeFile(const std::filesystem::path& path, std::string_view bytes) = 0;
    /// Renames `from` to `to` in one step, replacing what is at `to`.
    virtual std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// Deletes the file; deleting a file that is not there is not an error.
    virtual std::error_code remove(const std::filesystem::path& path) = 0;
    /// Makes `to` hold what `from` holds, replacing what is at `to`, without touching `from`
    /// (a second name for the file where the file system allows it, else a copy).
    virtual std::error_code keepCopy(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// Makes the renames done in the directory durable.
    virtual std::error_code syncDirectory(const std::filesystem::path& path) = 0;
};
