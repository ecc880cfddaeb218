#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace runtime {

/// Reads files that come from outside the game (a settings file, a script) whole, and only when
/// they are regular files of a bounded size. The file is opened without blocking and checked
/// with fstat on the open descriptor, so a FIFO, a device or a folder at that path is refused at
/// once instead of hanging the reader or feeding it without end, and nothing can be swapped in
/// between the check and the read.
struct RegularFile {
    /// Whether a link at the path is followed to its target or refused as not a regular file.
    enum class Links { Follow, Refuse };

    /// What a read gave.
    struct Read {
        /// Whether `contents` holds the whole file.
        bool ok = false;
        /// Whether the path names nothing (no such file or folder).
        bool missing = false;
        /// Whether something other than a regular file is there (a folder, a FIFO, a device, or a
        /// link that is refused).
        bool notRegular = false;
        /// Whether the file is larger than the bound.
        bool tooLarge = false;
        /// The system's error number of a failed open or read, else 0.
        int errorNumber = 0;
        /// The file's bytes, when `ok`.
        std::string contents;
        /// Why it was not read, in words ("No such file or directory", "Is a directory", ...).
        std::string reason;
    };

    /// Reads `file` when it is a regular file of at most `maxBytes` bytes.
    static Read read(const std::filesystem::path& file, std::size_t maxBytes, Links links = Links::Follow);

    /// Reason of a path that is neither a regular file nor a folder.
    static constexpr const char* NOT_REGULAR = "not a regular file";
    /// Reason of a file larger than the bound (followed by the bound in bytes).
    static constexpr const char* TOO_LARGE = "larger than the limit of";
};

} // namespace runtime
