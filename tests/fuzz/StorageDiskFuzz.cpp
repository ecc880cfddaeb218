// The storage file's handling on disk: whatever is at the storage file's and the previous copy's
// names (a file of any bytes, a pipe, a link to a device or to a file, a folder, a file too large
// to read), with damaged copies of earlier runs beside them, on either location rule. Loading never
// blocks and never fails; a save leaves one sound regular file that loads back as the store, no
// temporary file, no previous copy that is not a regular file it made, at most the newest three
// damaged copies when one was moved aside, and never writes through a link.
//
// Input: byte 0 the kind of storage file, byte 1 the kind of previous copy, byte 2 flags (bit 0
// Android, bit 1 a file where the storage folder belongs, bits 2-4 damaged copies of earlier runs),
// bytes 3-4 the length of the storage file's bytes (little-endian); the previous copy's bytes follow.
#include "Utils/LocalStorage.h"
#include "Utils/StorageReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

enum class Kind { None, Regular, Fifo, LinkToDevice, LinkToFile, Folder, TooLarge, Count };

void require(bool condition)
{
    if (!condition)
        __builtin_trap();
}

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& file, std::string_view bytes)
{
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void make(Kind kind, const fs::path& at, std::string_view bytes, const fs::path& outside)
{
    std::error_code ignored;
    switch (kind) {
    case Kind::Regular:
        writeAll(at, bytes);
        break;
    case Kind::Fifo:
        ::mkfifo(at.c_str(), 0600);
        break;
    case Kind::LinkToDevice:
        fs::create_symlink("/dev/zero", at, ignored);
        break;
    case Kind::LinkToFile:
        writeAll(outside, bytes);
        fs::create_symlink(outside, at, ignored);
        break;
    case Kind::Folder:
        fs::create_directories(at, ignored);
        break;
    case Kind::TooLarge:
        writeAll(at, bytes);
        fs::resize_file(at, LocalStorage::MAX_FILE_BYTES + 1, ignored);
        break;
    case Kind::None:
    case Kind::Count:
        break;
    }
}

std::size_t count(const fs::path& directory, const std::string& prefix, bool madeByTheGame)
{
    std::size_t found = 0;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix) && (!madeByTheGame || name.find('Z', prefix.size()) != std::string::npos))
            ++found;
    }
    return found;
}

/// A fresh scratch folder for one input, removed with everything in it afterwards.
struct Scratch {
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "talvoro-storage-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 5)
        return 0;
    const auto fileKind = static_cast<Kind>(data[0] % static_cast<int>(Kind::Count));
    const auto previousKind = static_cast<Kind>(data[1] % static_cast<int>(Kind::Count));
    const bool android = data[2] & 1;
    const bool folderIsAFile = data[2] & 2;
    const int oldCopies = (data[2] >> 2) & 7;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 5, size - 5);
    const std::size_t fileLength = std::min<std::size_t>(data[3] | (data[4] << 8), rest.size());
    const std::string_view fileBytes = rest.substr(0, fileLength);
    const std::string_view previousBytes = rest.substr(fileLength);

    Scratch scratch;
    LocalStorage::reset();
    const LocalStorage::Environment environment{android ? "Android" : "unknown", scratch.path / "documents",
                                                scratch.path / "app-storage", "talvoro"};
    LocalStorage::initialize(environment);
    if (folderIsAFile) {
        fs::create_directories(LocalStorage::dirPath().parent_path());
        writeAll(LocalStorage::dirPath(), "not a folder");
    }
    // Where the file goes: on Android with a file in the folder's place, the app's own storage.
    const bool fallsBack = android && folderIsAFile;
    const fs::path directory = fallsBack ? environment.applicationStorageDirectory : LocalStorage::dirPath();
    const fs::path file = directory / (fallsBack ? "localstorage.file" : LocalStorage::filePath().filename());
    fs::path previous = file;
    previous += ".previous";
    std::error_code ignored;
    fs::create_directories(directory, ignored);
    const fs::path outside = scratch.path / "outside.file";
    const fs::path outsidePrevious = scratch.path / "outside-previous.file";
    make(fileKind, file, fileBytes, outside);
    make(previousKind, previous, previousBytes, outsidePrevious);
    const std::string corruptPrefix = file.filename().string() + LocalStorage::CORRUPT_SUFFIX;
    for (int i = 0; i < oldCopies; ++i)
        writeAll(directory / (corruptPrefix + "2020010" + std::to_string(i) + "T000000Z"), "old");
    const std::string outsideBefore = readAll(outside);
    const std::string outsidePreviousBefore = readAll(outsidePrevious);

    const fs::file_type previousBefore = fs::symlink_status(previous).type();

    LocalStorage::loadData();
    require(LocalStorage::isLoaded());
    if (folderIsAFile && !android) {
        // No fallback elsewhere: nothing can be saved, and nothing is touched.
        LocalStorage::setItem("fuzz", true);
        require(!LocalStorage::saveData());
        require(readAll(LocalStorage::dirPath()) == "not a folder");
        LocalStorage::reset();
        return 0;
    }
    require(LocalStorage::filePath() == file);
    if (count(directory, corruptPrefix, true) > static_cast<std::size_t>(oldCopies))
        require(count(directory, corruptPrefix, true) <= LocalStorage::CORRUPT_COPIES_KEPT);

    LocalStorage::setItem("fuzz", {{"size", fileBytes.size()}, {"kinds", {data[0], data[1], data[2]}}});
    const nlohmann::json store = LocalStorage::getItem("fuzz");
    const bool saved = LocalStorage::saveData();
    require(saved || fileKind == Kind::Folder);
    if (saved) {
        require(fs::symlink_status(file).type() == fs::file_type::regular);
        const std::string bytes = readAll(file);
        require(nlohmann::json::accept(bytes));
        // A sound file becomes the previous copy as it was; nothing else at the file's name (a
        // damaged file moved aside, a pipe, a link, a folder) ever does.
        const fs::file_type previousType = fs::symlink_status(previous).type();
        if (fileKind == Kind::Regular && StorageReader::read(fileBytes).complete) {
            if (previousKind != Kind::Folder)
                require(previousType == fs::file_type::regular && readAll(previous) == fileBytes);
        } else {
            require(previousType == previousBefore);
        }
        LocalStorage::reset();
        LocalStorage::initialize(environment);
        require(LocalStorage::loadData());
        require(LocalStorage::getItem("fuzz") == store);
    }
    require(count(directory, file.filename().string() + LocalStorage::TEMPORARY_SUFFIX, false) == 0);
    require(count(directory, previous.filename().string() + LocalStorage::TEMPORARY_SUFFIX, false) == 0);
    require(readAll(outside) == outsideBefore);
    require(readAll(outsidePrevious) == outsidePreviousBefore);
    LocalStorage::reset();
    return 0;
}
