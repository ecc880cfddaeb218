#pragma once

#include "Utils/StorageFileSystem.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

/// The game's one persistent store: a key-value record in memory, written as a whole to one JSON
/// file on the device. Static operations only; one store per process.
///
/// Saving never destroys the last good file: the record is written to a temporary file beside the
/// storage file, synced, and renamed over it; the file it replaces is kept as the previous copy
/// (`previousCopyPath`). A storage file that cannot be read is moved aside, never overwritten, and
/// the previous copy (or what can be kept of the damaged file) is used instead.
class LocalStorage {
public:
    /// Where the store lives: the runtime's answers, handed over by the root object.
    struct Environment {
        /// The platform id ("Android", "Apple" or "unknown").
        std::string platform;
        /// The runtime's documents directory.
        std::filesystem::path documentsDirectory;
        /// The runtime's application-storage directory (Android's fallback location).
        std::filesystem::path applicationStorageDirectory;
        /// The id the application is installed under.
        std::string applicationId;
    };

    /// Sets the storage directory and file for the platform (the documents location). Must run
    /// before `loadData`; running it again returns to the documents location.
    static void initialize(const Environment& environment);
    /// Reads the storage file into the store. True when a stored record was read (from the file,
    /// its previous copy or the part of a damaged file that could be kept); false when the store
    /// starts empty. Creates the storage directory when it is missing; never creates the file.
    static bool loadData();
    /// The stored value of the key (also when that value is null), or `defaultValue` when the
    /// key is absent. Throws std::logic_error(`NOT_LOADED`) before `loadData`.
    static nlohmann::json getItem(const std::string& key, const nlohmann::json& defaultValue = nullptr);
    /// Stores the value under the key and marks the store changed; nothing is written yet.
    /// Throws std::logic_error(`NOT_LOADED`) before `loadData`.
    static void setItem(const std::string& key, nlohmann::json value);
    /// Deletes the key (present or not) and marks the store changed.
    /// Throws std::logic_error(`NOT_LOADED`) before `loadData`.
    static void removeItem(const std::string& key);
    /// Writes the whole store when it is loaded and changed since the last successful write.
    /// Answers false when a write was needed and failed: the failure is traced, the first of a
    /// run of failures is printed as one line on stderr (`SAVE_FAILED` and the reason), the
    /// storage file is left as it was and the store stays marked changed, so the next save tries
    /// again.
    /// Answers true otherwise (also when there was nothing to write).
    static bool saveData();
    /// `saveData` for the saves a runtime gathers: writes the whole store when its bytes differ
    /// from the file's as last read or written (whether or not it is marked changed), and skips
    /// the write otherwise. Answers as `saveData`.
    static bool saveChanges();

    /// Whether `loadData` has run.
    static bool isLoaded() { return mStorageObject.has_value(); }
    /// Whether the store changed since it was loaded or last written.
    static bool isDirty() { return mDirtyBit; }
    /// The storage directory in use.
    static const std::filesystem::path& dirPath() { return mDirPath; }
    /// The storage file in use.
    static const std::filesystem::path& filePath() { return mFilePath; }
    /// Every temporary file of a save is named after the file it replaces, this suffix and a
    /// part of its own: a fresh name for every write.
    static constexpr const char* TEMPORARY_SUFFIX = ".tmp-";
    /// The storage file as it was before the last successful save.
    static std::filesystem::path previousCopyPath() { return withSuffix(mFilePath, ".previous"); }

    /// Replaces the file operations (tests inject failures); null returns to the disk.
    static void setFileSystem(std::shared_ptr<StorageFileSystem> fileSystem);
    /// Forgets everything: unloaded, clean, no location, the disk's file operations.
    static void reset();

    /// The error of `getItem`, `setItem` and `removeItem` before `loadData`.
    static constexpr const char* NOT_LOADED = "LocalStorage storageObject not loaded before attempting to be used!";
    /// Traced when the storage directory has to be created.
    static constexpr const char* TRACE_NO_DIRECTORY =
        "WARNING: localstorage directory doesn't exist. Creating for the first time.";
    /// Traced when there is no storage file to load.
    static constexpr const char* TRACE_NO_FILE =
        "WARNING: localstorage file doesn't exist. Creating for the first time.";
    /// Traced when the storage file holds null or cannot be read back.
    static constexpr const char* TRACE_NULL_OBJECT =
        "WE HAVE A NULL STORAGE OBJECT! DID YOU SAVE IT AS NULL, OR FAIL WRITING IN THE PAST?";
    /// Start of the stderr line of a save that failed; the reason follows.
    static constexpr const char* SAVE_FAILED = "talvoro: your progress could not be saved";
    /// Start of the name a damaged storage file is moved aside to; the time follows.
    static constexpr const char* CORRUPT_SUFFIX = ".corrupt-";
    /// Damaged files kept aside: the newest ones, older ones are deleted.
    static constexpr std::size_t CORRUPT_COPIES_KEPT = 3;
    /// The largest storage file read (the game writes a few kB); a larger one counts as damaged.
    static constexpr std::size_t MAX_FILE_BYTES = 16 * 1024 * 1024;
    /// Start of the stderr line for a storage file (or previous copy) that is not a regular file
    /// (a link, a pipe, a device, a folder): it is not read, nor moved aside; the path follows.
    static constexpr const char* NOT_A_REGULAR_FILE = "talvoro: not a regular file, so it is not read:";

private:
    enum class Location { Documents, ApplicationStorage };

    static std::filesystem::path withSuffix(const std::filesystem::path& path, const char* suffix);
    static void setLocation(Location location);
    static StorageFileSystem& fileSystem();
    static bool prepareDirectory();
    static bool prepareLocation(bool& fileExists);
    static std::optional<nlohmann::json> readPreviousCopy();
    static void tellNotARegularFile(const std::filesystem::path& path);
    /// Moves the damaged file aside; `bytes` (when it could be read) are copied there instead
    /// when it cannot be moved.
    static void moveAside(const std::string* bytes);
    static void pruneCorruptCopies();
    static void removeStaleTemporaries();
    /// A name for a new temporary file beside `path`, not used before in this run.
    static std::filesystem::path temporaryName(const std::filesystem::path& path);
    /// Makes something new (a file, a link) at a temporary name beside `path` by `create`, trying
    /// fresh names while one is taken; answers the name it stopped at, or empty when every one was
    /// taken, with `error` as `create` left it.
    using CreateAt = std::function<std::error_code(const std::filesystem::path&)>;
    static std::filesystem::path createFresh(const std::filesystem::path& path, const CreateAt& create,
                                             std::error_code& error);
    /// Writes `bytes` as a new temporary file beside `path`; answers its name, or empty.
    static std::filesystem::path writeTemporary(const std::filesystem::path& path, const std::string& bytes,
                                                std::error_code& error);
    /// Replaces the previous copy with the storage file as it is, in one step.
    static std::error_code keepPreviousCopy();
    /// Writes the bytes as the storage file; answers why it could not, empty on success.
    static std::string writeFile(const std::string& bytes);
    static bool writeStore(const std::string& bytes);
    static std::string storeBytes();
    static nlohmann::json& storageObject();

    static inline std::optional<nlohmann::json> mStorageObject;
    static inline bool mSaveFailing = false;
    static inline bool mDirtyBit = false;
    static inline std::filesystem::path mDirPath;
    static inline std::filesystem::path mFilePath;
    static inline Environment mEnvironment;
    static inline std::shared_ptr<StorageFileSystem> mFileSystem;
    /// What is at the storage file's name is no previous copy: a damaged file that could not be
    /// moved aside, or something that is not a regular file.
    static inline bool mFileDamaged = false;
    /// The storage file's bytes as last read or written; empty when unknown.
    static inline std::optional<std::string> mFileBytes;
};
