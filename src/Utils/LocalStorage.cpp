#include "Utils/LocalStorage.h"

#include "Utils/DiskFileSystem.h"
#include "Utils/StorageReader.h"
#include "platform/runtime/Trace.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <random>
#include <stdexcept>

namespace {

const char* const ANDROID = "Android";

void trace(const std::string& line) { runtime::Trace::line(line); }

void traceFailure(const std::string& what, const std::filesystem::path& path, const std::error_code& error)
{
    trace("WARNING: localstorage " + what + " " + path.string() + ": " + error.message());
}

/// UTC time as 20270101T083354Z: sorts in time order and is valid in any file name.
std::string fileTimestamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace

std::filesystem::path LocalStorage::withSuffix(const std::filesystem::path& path, const char* suffix)
{
    std::filesystem::path result = path;
    result += suffix;
    return result;
}

void LocalStorage::initialize(const Environment& environment)
{
    mEnvironment = environment;
    setLocation(Location::Documents);
}

void LocalStorage::setLocation(Location location)
{
    const bool android = mEnvironment.platform == ANDROID;
    if (location == Location::ApplicationStorage) {
        mDirPath = mEnvironment.applicationStorageDirectory;
        mFilePath = mDirPath / "localstorage.file";
        return;
    }
    mDirPath = mEnvironment.documentsDirectory / "data" / ((android ? "." : "") + mEnvironment.applicationId);
    mFilePath = mDirPath / (android ? ".localstorage.file" : "localstorage.file");
}

StorageFileSystem& LocalStorage::fileSystem()
{
    if (!mFileSystem)
        mFileSystem = std::make_shared<DiskFileSystem>();
    return *mFileSystem;
}

void LocalStorage::setFileSystem(std::shared_ptr<StorageFileSystem> fileSystem) { mFileSystem = std::move(fileSystem); }

void LocalStorage::reset()
{
    mStorageObject.reset();
    mDirtyBit = false;
    mDirPath.clear();
    mFilePath.clear();
    mEnvironment = Environment();
    mFileSystem.reset();
    mFileDamaged = false;
    mFileBytes.reset();
    mSaveFailing = false;
}

bool LocalStorage::prepareDirectory()
{
    bool exists = false;
    if (std::error_code error = fileSystem().exists(mDirPath, exists)) {
        traceFailure("cannot examine directory", mDirPath, error);
        return false;
    }
    if (exists) {
        // A file (or anything else) where the folder belongs is as unusable as a folder that
        // cannot be made: on Android the app's own storage is used instead.
        bool directory = false;
        if (std::error_code error = fileSystem().isDirectory(mDirPath, directory))
            traceFailure("cannot examine directory", mDirPath, error);
        else if (!directory)
            trace("WARNING: localstorage " + mDirPath.string() + " is not a directory");
        return directory;
    }
    trace(TRACE_NO_DIRECTORY);
    if (std::error_code error = fileSystem().createDirectories(mDirPath)) {
        traceFailure("cannot create directory", mDirPath, error);
        return false;
    }
    return true;
}

bool LocalStorage::prepareLocation(bool& fileExists)
{
    // On Android the documents location can be unusable (no external storage); the app's own
    // storage is used instead for the rest of the run.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool ready = prepareDirectory();
        if (ready) {
            if (std::error_code error = fileSystem().exists(mFilePath, fileExists)) {
                traceFailure("cannot examine file", mFilePath, error);
                ready = false;
            }
        }
        if (ready)
            return true;
        const bool canFallBack =
            mEnvironment.platform == ANDROID && mDirPath != mEnvironment.applicationStorageDirectory;
        if (!canFallBack)
            return false;
        setLocation(Location::ApplicationStorage);
    }
    return false;
}

void LocalStorage::tellNotARegularFile(const std::filesystem::path& path)
{
    // Not the trace: a player who put something odd there must learn why the game ignores it.
    std::cerr << NOT_A_REGULAR_FILE << " " << path.string() << "\n";
    trace("WARNING: localstorage " + path.string() + " is not a regular file");
}

std::optional<nlohmann::json> LocalStorage::readPreviousCopy()
{
    const std::filesystem::path previous = previousCopyPath();
    bool exists = false;
    if (fileSystem().exists(previous, exists) || !exists)
        return std::nullopt;
    std::string bytes;
    if (std::error_code error = fileSystem().readFile(previous, bytes, MAX_FILE_BYTES)) {
        if (error == StorageFileSystem::notARegularFile())
            tellNotARegularFile(previous);
        else
            traceFailure("cannot read previous copy", previous, error);
        return std::nullopt;
    }
    StorageReader::Result read = StorageReader::read(bytes);
    if (!read.complete) {
        trace("WARNING: localstorage previous copy " + previous.string() + " is damaged too");
        return std::nullopt;
    }
    trace("WARNING: localstorage restored from the previous copy " + previous.string());
    return std::move(read.record);
}

void LocalStorage::moveAside(const std::string* bytes)
{
    std::filesystem::path aside = withSuffix(mFilePath, CORRUPT_SUFFIX);
    aside += fileTimestamp();
    const std::filesystem::path base = aside;
    bool taken = false;
    for (int n = 2; n < 1000 && !fileSystem().exists(aside, taken) && taken; ++n) {
        aside = base;
        aside += "-" + std::to_string(n);
    }
    std::error_code error = fileSystem().rename(mFilePath, aside);
    if (error) {
        // Keep the damaged bytes somewhere even when the file cannot be renamed; the damaged file
        // then must not become the previous copy at the next save.
        traceFailure("cannot move aside", mFilePath, error);
        mFileDamaged = true;
        if (bytes)
            error = fileSystem().writeFile(aside, *bytes);
    }
    if (error || !bytes)
        traceFailure("cannot keep the damaged file at", aside, error);
    else
        trace("WARNING: localstorage damaged file kept as " + aside.string());
    pruneCorruptCopies();
}

namespace {

/// The time and the number of a damaged copy's name ("20270101T083354Z" or "...Z-2"), for
/// sorting oldest first; nothing for a name the game did not make.
std::optional<std::pair<std::string, int>> corruptCopyAge(std::string_view rest)
{
    constexpr std::size_t STAMP = 16; // 20270101T083354Z
    if (rest.size() < STAMP || rest[STAMP - 1] != 'Z')
        return std::nullopt;
    const std::string stamp(rest.substr(0, STAMP));
    rest.remove_prefix(STAMP);
    if (rest.empty())
        return std::make_pair(stamp, 1);
    if (rest.size() > 4 || rest[0] != '-')
        return std::nullopt;
    int n = 0;
    for (const char c : rest.substr(1)) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return std::make_pair(stamp, n);
}

} // namespace

void LocalStorage::pruneCorruptCopies()
{
    std::vector<std::string> names;
    if (fileSystem().list(mDirPath, names))
        return;
    const std::string prefix = mFilePath.filename().string() + CORRUPT_SUFFIX;
    std::vector<std::pair<std::pair<std::string, int>, std::string>> copies;
    for (const std::string& name : names)
        if (name.starts_with(prefix))
            if (const auto age = corruptCopyAge(std::string_view(name).substr(prefix.size())))
                copies.emplace_back(*age, name);
    if (copies.size() <= CORRUPT_COPIES_KEPT)
        return;
    std::sort(copies.begin(), copies.end());
    for (std::size_t i = 0; i + CORRUPT_COPIES_KEPT < copies.size(); ++i) {
        const std::filesystem::path old = mDirPath / copies[i].second;
        if (std::error_code error = fileSystem().remove(old))
            traceFailure("cannot delete the old damaged copy", old, error);
    }
}

void LocalStorage::removeStaleTemporaries()
{
    // Left by a save that was cut short (the data folder is the run's own, so no other game is
    // writing one now).
    std::vector<std::string> names;
    if (fileSystem().list(mDirPath, names))
        return;
    const std::string ofFile = mFilePath.filename().string() + TEMPORARY_SUFFIX;
    const std::string ofPrevious = previousCopyPath().filename().string() + TEMPORARY_SUFFIX;
    for (const std::string& name : names)
        if (name.starts_with(ofFile) || name.starts_with(ofPrevious))
            fileSystem().remove(mDirPath / name);
}

bool LocalStorage::loadData()
{
    mDirtyBit = false;
    mFileDamaged = false;
    mFileBytes.reset();
    bool fileExists = false;
    if (!prepareLocation(fileExists)) {
        mStorageObject = nlohmann::json::object();
        return false;
    }
    removeStaleTemporaries();
    if (!fileExists) {
        trace(TRACE_NO_FILE);
        // A previous copy without the file: the file was moved aside in an earlier run and no
        // save has succeeded since.
        std::optional<nlohmann::json> previous = readPreviousCopy();
        mStorageObject = previous ? std::move(*previous) : nlohmann::json::object();
        mDirtyBit = previous.has_value();
        return previous.has_value();
    }

    std::string bytes;
    std::error_code readError = fileSystem().readFile(mFilePath, bytes, MAX_FILE_BYTES);
    if (readError == StorageFileSystem::notARegularFile()) {
        // A pipe, a device, a folder or a link is not the game's to move: it stays, unread, and
        // never becomes the previous copy; the next save puts a file in its place when it can.
        tellNotARegularFile(mFilePath);
        mFileDamaged = true;
        std::optional<nlohmann::json> previous = readPreviousCopy();
        mStorageObject = previous ? std::move(*previous) : nlohmann::json::object();
        mDirtyBit = previous.has_value();
        return previous.has_value();
    }
    if (readError)
        traceFailure("cannot read file", mFilePath, readError);
    StorageReader::Result read = readError ? StorageReader::Result() : StorageReader::read(bytes);
    if (read.complete) {
        mStorageObject = std::move(read.record);
        mFileBytes = std::move(bytes);
        return true;
    }

    trace(TRACE_NULL_OBJECT);
    // A file too large to read is damaged too; it is moved aside unread.
    moveAside(readError ? nullptr : &bytes);
    std::optional<nlohmann::json> previous = readPreviousCopy();
    mStorageObject = previous ? std::move(*previous) : std::move(read.record);
    // What was kept differs from what the file holds: the next save writes a sound file.
    mDirtyBit = !mStorageObject->empty();
    return mDirtyBit;
}

nlohmann::json& LocalStorage::storageObject()
{
    if (!mStorageObject)
        throw std::logic_error(NOT_LOADED);
    return *mStorageObject;
}

nlohmann::json LocalStorage::getItem(const std::string& key, const nlohmann::json& defaultValue)
{
    const nlohmann::json& object = storageObject();
    const auto found = object.find(key);
    return found != object.end() ? *found : defaultValue;
}

void LocalStorage::setItem(const std::string& key, nlohmann::json value)
{
    storageObject()[key] = std::move(value);
    mDirtyBit = true;
}

void LocalStorage::removeItem(const std::string& key)
{
    storageObject().erase(key);
    mDirtyBit = true;
}

std::filesystem::path LocalStorage::temporaryName(const std::filesystem::path& path)
{
    static std::mt19937_64 random{std::random_device{}()};
    static std::uint64_t counter = 0;
    char part[40];
    std::snprintf(part, sizeof part, "%016llx%llx", static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(++counter));
    std::filesystem::path name = withSuffix(path, TEMPORARY_SUFFIX);
    name += part;
    return name;
}

std::filesystem::path LocalStorage::createFresh(const std::filesystem::path& path, const CreateAt& create,
                                                std::error_code& error)
{
    // A name that is taken (by another writer, or planted) is never reused: the next one is tried.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::filesystem::path temporary = temporaryName(path);
        error = create(temporary);
        if (error != std::errc::file_exists)
            return temporary;
    }
    return {};
}

std::filesystem::path LocalStorage::writeTemporary(const std::filesystem::path& path, const std::string& bytes,
                                                   std::error_code& error)
{
    const std::filesystem::path temporary = createFresh(
        path, [&bytes](const std::filesystem::path& at) { return fileSystem().writeFile(at, bytes); }, error);
    if (!error)
        return temporary;
    if (!temporary.empty())
        fileSystem().remove(temporary);
    return {};
}

std::error_code LocalStorage::keepPreviousCopy()
{
    // The new previous copy gets its name by a rename over the old one, so that some previous
    // copy is there at every moment, whenever the process dies.
    StorageFileSystem& files = fileSystem();
    const std::filesystem::path previous = previousCopyPath();
    std::error_code error;
    std::filesystem::path temporary = createFresh(
        previous, [&files](const std::filesystem::path& at) { return files.link(mFilePath, at); }, error);
    if (error) {
        // Some removable-storage file systems have no hard links: a copy instead.
        std::string bytes;
        error = files.readFile(mFilePath, bytes, MAX_FILE_BYTES);
        if (error)
            return error;
        temporary = writeTemporary(previous, bytes, error);
        if (error)
            return error;
    }
    error = files.rename(temporary, previous);
    if (error)
        files.remove(temporary);
    return error;
}

std::string LocalStorage::writeFile(const std::string& bytes)
{
    bool fileExists = false;
    if (!prepareLocation(fileExists))
        return "the folder " + mDirPath.string() + " cannot be used";
    StorageFileSystem& files = fileSystem();
    std::error_code error;
    const std::filesystem::path temporary = writeTemporary(mFilePath, bytes, error);
    if (error) {
        traceFailure("cannot write", temporary.empty() ? mFilePath : temporary, error);
        return (temporary.empty() ? mFilePath : temporary).string() + ": " + error.message();
    }
    if (fileExists && !mFileDamaged) {
        if (std::error_code kept = keepPreviousCopy())
            traceFailure("cannot keep the previous copy", previousCopyPath(), kept);
    }
    if (std::error_code renamed = files.rename(temporary, mFilePath)) {
        traceFailure("cannot replace", mFilePath, renamed);
        files.remove(temporary);
        return mFilePath.string() + ": " + renamed.message();
    }
    mFileDamaged = false;
    mFileBytes = bytes;
    if (std::error_code synced = files.syncDirectory(mDirPath))
        traceFailure("cannot sync directory", mDirPath, synced);
    return {};
}

std::string LocalStorage::storeBytes()
{
    // Invalid UTF-8 in a stored text is written as U+FFFD instead of failing the whole save.
    return mStorageObject->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool LocalStorage::writeStore(const std::string& bytes)
{
    if (const std::string failure = writeFile(bytes); !failure.empty()) {
        // The trace is off for players; a desktop player must still learn that nothing is saved,
        // once, not at every move while the disk stays full.
        if (!mSaveFailing)
            std::cerr << SAVE_FAILED << " (" << failure << ")\n";
        mSaveFailing = true;
        mDirtyBit = true;
        return false;
    }
    mSaveFailing = false;
    mDirtyBit = false;
    return true;
}

bool LocalStorage::saveData()
{
    if (!mStorageObject || !mDirtyBit)
        return true;
    return writeStore(storeBytes());
}

bool LocalStorage::saveChanges()
{
    if (!mStorageObject)
        return true;
    const std::string bytes = storeBytes();
    if (mFileBytes && *mFileBytes == bytes) {
        mDirtyBit = false;
        return true;
    }
    return writeStore(bytes);
}
