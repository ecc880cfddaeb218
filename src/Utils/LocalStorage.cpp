#include "Utils/LocalStorage.h"

#include "Utils/DiskFileSystem.h"
#include "Utils/StorageReader.h"
#include "platform/runtime/Trace.h"

#include <chrono>
#include <ctime>
#include <iostream>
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
    mSaveFailing = false;
}

bool LocalStorage::prepareDirectory()
{
    bool exists = false;
    if (std::error_code error = fileSystem().exists(mDirPath, exists)) {
        traceFailure("cannot examine directory", mDirPath, error);
        return false;
    }
    if (exists)
        return true;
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

std::optional<nlohmann::json> LocalStorage::readPreviousCopy()
{
    const std::filesystem::path previous = previousCopyPath();
    bool exists = false;
    if (fileSystem().exists(previous, exists) || !exists)
        return std::nullopt;
    std::string bytes;
    if (std::error_code error = fileSystem().readFile(previous, bytes)) {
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

void LocalStorage::moveAside(const std::string& bytes)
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
        error = fileSystem().writeFile(aside, bytes);
    }
    if (error)
        traceFailure("cannot keep the damaged file at", aside, error);
    else
        trace("WARNING: localstorage damaged file kept as " + aside.string());
}

bool LocalStorage::loadData()
{
    mDirtyBit = false;
    mFileDamaged = false;
    bool fileExists = false;
    if (!prepareLocation(fileExists)) {
        mStorageObject = nlohmann::json::object();
        return false;
    }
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
    std::error_code readError = fileSystem().readFile(mFilePath, bytes);
    if (readError)
        traceFailure("cannot read file", mFilePath, readError);
    StorageReader::Result read = readError ? StorageReader::Result() : StorageReader::read(bytes);
    if (read.complete) {
        mStorageObject = std::move(read.record);
        return true;
    }

    trace(TRACE_NULL_OBJECT);
    moveAside(bytes);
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

std::string LocalStorage::writeFile(const std::string& bytes)
{
    bool fileExists = false;
    if (!prepareLocation(fileExists))
        return "the folder " + mDirPath.string() + " cannot be used";
    StorageFileSystem& files = fileSystem();
    const std::filesystem::path temporary = temporaryPath();
    if (std::error_code error = files.writeFile(temporary, bytes)) {
        traceFailure("cannot write", temporary, error);
        files.remove(temporary);
        return temporary.string() + ": " + error.message();
    }
    if (fileExists && !mFileDamaged) {
        if (std::error_code error = files.keepCopy(mFilePath, previousCopyPath()))
            traceFailure("cannot keep the previous copy", previousCopyPath(), error);
    }
    if (std::error_code error = files.rename(temporary, mFilePath)) {
        traceFailure("cannot replace", mFilePath, error);
        files.remove(temporary);
        return mFilePath.string() + ": " + error.message();
    }
    mFileDamaged = false;
    if (std::error_code error = files.syncDirectory(mDirPath))
        traceFailure("cannot sync directory", mDirPath, error);
    return {};
}

bool LocalStorage::saveData()
{
    if (!mStorageObject || !mDirtyBit)
        return true;
    // Invalid UTF-8 in a stored text is written as U+FFFD instead of failing the whole save.
    const std::string bytes = mStorageObject->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (const std::string failure = writeFile(bytes); !failure.empty()) {
        // The trace is off for players; a desktop player must still learn that nothing is saved,
        // once, not at every move while the disk stays full.
        if (!mSaveFailing)
            std::cerr << SAVE_FAILED << " (" << failure << ")\n";
        mSaveFailing = true;
        return false;
    }
    mSaveFailing = false;
    mDirtyBit = false;
    return true;
}
