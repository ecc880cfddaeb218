#include "Utils/DiskFileSystem.h"

#include "platform/runtime/RegularFile.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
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
    // A link counts as what it is, not as what it points at: a dangling link or a loop is there.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    exists = std::filesystem::exists(status);
    if (status.type() == std::filesystem::file_type::not_found)
        error.clear();
    return error;
}

std::error_code DiskFileSystem::createDirectories(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return error;
}

std::error_code DiskFileSystem::isDirectory(const std::filesystem::path& path, bool& directory)
{
    std::error_code error;
    directory = std::filesystem::is_directory(path, error);
    return error;
}

std::error_code DiskFileSystem::readFile(const std::filesystem::path& path, std::string& bytes, std::size_t maxBytes)
{
    // A link at the storage file's name is refused, never followed.
    runtime::RegularFile::Read read = runtime::RegularFile::read(path, maxBytes, runtime::RegularFile::Links::Refuse);
    if (read.notRegular)
        return notARegularFile();
    if (read.tooLarge)
        return std::make_error_code(std::errc::file_too_large);
    if (!read.ok)
        return {read.errorNumber, std::system_category()};
    bytes = std::move(read.contents);
    return {};
}

std::error_code DiskFileSystem::writeFile(const std::filesystem::path& path, std::string_view bytes)
{
    // Always a new file: whatever is at the name (a file of another writer, a link planted there)
    // makes the open fail, never reused or followed, so the bytes land only in the file named.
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

std::error_code DiskFileSystem::link(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::create_hard_link(from, to, error);
    return error;
}

std::error_code DiskFileSystem::list(const std::filesystem::path& directory, std::vector<std::string>& names)
{
    names.clear();
    std::error_code error;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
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
