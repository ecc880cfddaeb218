#include "Utils/DiskFileSystem.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::error_code lastError() { return {errno, std::system_category()}; }

/// Closes the descriptor when the scope ends unless it was closed by hand.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : mFd(fd) {}
    ~FileDescriptor()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return mFd; }
    /// Closes now; a failing close can mean the data never reached the device.
    std::error_code close()
    {
        const int fd = mFd;
        mFd = -1;
        return ::close(fd) == 0 ? std::error_code() : lastError();
    }

private:
    int mFd;
};

} // namespace

std::error_code DiskFileSystem::exists(const std::filesystem::path& path, bool& exists)
{
    std::error_code error;
    exists = std::filesystem::exists(path, error);
    return error;
}

std::error_code DiskFileSystem::createDirectories(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return error;
}

std::error_code DiskFileSystem::readFile(const std::filesystem::path& path, std::string& bytes)
{
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0)
        return lastError();
    bytes.clear();
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    return {};
}

std::error_code DiskFileSystem::writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    // Always a new file: whatever is at the name (a stale file of a crashed save, a link planted
    // there) is removed, never reused or followed, so the bytes land only in the file named.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return lastError();
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.get() < 0)
        return lastError();
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t put = ::write(file.get(), bytes.data() + written, bytes.size() - written);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        written += static_cast<std::size_t>(put);
    }
    if (::fsync(file.get()) != 0)
        return lastError();
    return file.close();
}

std::error_code DiskFileSystem::rename(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return error;
}

std::error_code DiskFileSystem::remove(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::remove(path, error);
    return error;
}

std::error_code DiskFileSystem::keepCopy(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::remove(to, error);
    error.clear();
    std::filesystem::create_hard_link(from, to, error);
    if (!error)
        return {};
    // Some removable-storage file systems have no hard links.
    error.clear();
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    return error;
}

std::error_code DiskFileSystem::syncDirectory(const std::filesystem::path& path)
{
    FileDescriptor directory(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.get() < 0)
        return lastError();
    if (::fsync(directory.get()) != 0)
        return lastError();
    return directory.close();
}
