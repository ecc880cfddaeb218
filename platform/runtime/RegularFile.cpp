/*
 * Reads a whole file through one descriptor: opens it, checks type and size on what was opened,
 * then reads until the end. A refusal fills in the reason and leaves `ok` false, which is set only
 * after the last read. The size from fstat is a first estimate; the loop enforces the bound on the
 * bytes that really arrive.
 */
#include "platform/runtime/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

// Closes the descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::string tooLarge(std::size_t maxBytes)
{
    return std::string(RegularFile::TOO_LARGE) + " " + std::to_string(maxBytes) + " bytes";
}

} // namespace

RegularFile::Read RegularFile::read(const std::filesystem::path& file, std::size_t maxBytes, Links links)
{
    Read result;
    const auto failed = [&result](int number) {
        result.errorNumber = number;
        result.reason = std::strerror(number);
        return result;
    };
    const auto notRegular = [&result](std::string reason) {
        result.notRegular = true;
        result.reason = std::move(reason);
        return result;
    };
    const auto overBound = [&result, maxBytes] {
        result.tooLarge = true;
        result.reason = tooLarge(maxBytes);
        return result;
    };
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, and O_NOCTTY keeps a
    // terminal from becoming the controlling one.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const Descriptor in{::open(file.c_str(), flags)};
    if (in.fd < 0) {
        // Saved first, as later calls may overwrite errno.
        const int number = errno;
        // O_NOFOLLOW makes open fail with ELOOP when the last path component is a link.
        if (number == ELOOP && links == Links::Refuse)
            return notRegular(NOT_REGULAR);
        result.missing = number == ENOENT || number == ENOTDIR;
        return failed(number);
    }
    struct stat info {};
    if (::fstat(in.fd, &info) != 0)
        return failed(errno);
    if (S_ISDIR(info.st_mode))
        return notRegular(std::strerror(EISDIR));
    if (!S_ISREG(info.st_mode))
        return notRegular(NOT_REGULAR);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return overBound();
    // The file may still grow while it is read: one byte past the bound is enough to tell.
    std::string contents(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t used = 0;
    for (;;) {
        // A full buffer is not yet the end; only a read of 0 is. With a bound of 100, a file of 10
        // bytes that keeps growing gets buffers of 11, 23, 47, 95 and 101 bytes, and filling the
        // last one proves it too large.
        if (used == contents.size()) {
            if (contents.size() > maxBytes)
                return overBound();
            contents.resize(std::min(maxBytes + 1, contents.size() * 2 + 1));
        }
        const ssize_t got = ::read(in.fd, contents.data() + used, contents.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(errno);
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    contents.resize(used);
    result.ok = true;
    result.contents = std::move(contents);
    return result;
}

} // namespace runtime
