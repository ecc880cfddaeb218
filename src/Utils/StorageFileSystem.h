#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

/// The file operations the storage file needs, behind one seam so tests can make any step fail
/// (a full disk, a rename that fails, a crash between two steps). Every operation answers an
/// empty error code on success.
class StorageFileSystem {
public:
    virtual ~StorageFileSystem() = default;

    /// Sets `exists` to whether anything (a link too) is at the path; an error when it cannot be
    /// examined.
    virtual std::error_code exists(const std::filesystem::path& path, bool& exists) = 0;
    /// Sets `directory` to whether a folder is at the path (a link to one counts).
    virtual std::error_code isDirectory(const std::filesystem::path& path, bool& directory) = 0;
    /// Creates the directory and any missing parents.
    virtual std::error_code createDirectories(const std::filesystem::path& path) = 0;
    /// Reads the whole file into `bytes`. Only a regular file is read, never through a link and
    /// never waiting on the other end of a pipe: anything else answers `notARegularFile()`, and a
    /// file of more than `maxBytes` answers std::errc::file_too_large.
    virtual std::error_code readFile(const std::filesystem::path& path, std::string& bytes, std::size_t maxBytes) = 0;
    /// Writes `bytes` as the whole content of a new file, then flushes and syncs it to the device:
    /// on success the bytes survive a power cut. Fails with std::errc::file_exists when anything
    /// (a file, a link) is at the path; a link there is never followed.
    virtual std::error_code writeFile(const std::filesystem::path& path, std::string_view bytes) = 0;
    /// Renames `from` to `to` in one step, replacing what is at `to`.
    virtual std::error_code rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// Deletes the file; deleting a file that is not there is not an error.
    virtual std::error_code remove(const std::filesystem::path& path) = 0;
    /// Gives the file `from` the second name `to`, which must be free (std::errc::file_exists
    /// otherwise); file systems without hard links answer an error.
    virtual std::error_code link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// The names of the entries of the directory.
    virtual std::error_code list(const std::filesystem::path& directory, std::vector<std::string>& names) = 0;
    /// Makes the renames done in the directory durable.
    virtual std::error_code syncDirectory(const std::filesystem::path& path) = 0;

    /// What `readFile` answers for a link, a pipe, a device or a folder.
    static std::error_code notARegularFile() { return std::make_error_code(std::errc::not_supported); }
};
