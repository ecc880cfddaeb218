/*
 * Tests the static LocalStorage against a temporary directory, through a file system object that
 * can be told to fail and that counts the writes. A run goes through initialize, which works out
 * the paths, loadData, setItem and saveData; resetting the store and loading again stands for a
 * new process. The tests cover which bytes reach the disk, what a failed or interrupted save
 * leaves behind, and how damaged or odd files are met on loading. Because the store is static, the
 * fixture resets it around each test.
 */
#include "Utils/LocalStorage.h"
#include "FaultyFileSystem.h"
#include "TempDirectory.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <vector>

using nlohmann::json;
using namespace std::string_literals;

namespace {

class LocalStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LocalStorage::reset();
        // Has to follow the reset, which puts the healthy file operations back.
        LocalStorage::setFileSystem(mFiles);
    }
    void TearDown() override { LocalStorage::reset(); }

    // The three folders and names are the whole environment the store sees, so both possible
    // storage places lie inside the temporary directory.
    LocalStorage::Environment environment(const std::string& platform = "unknown") const
    {
        return {platform, mDir.path() / "documents", mDir.path() / "app-storage", "talvoro"};
    }

    /// A new process: the store forgets everything and loads from disk with healthy file operations.
    bool restartAndLoad(const std::string& platform = "unknown")
    {
        // This also drops mFiles: faults and write counts no longer apply after this call unless
        // the test sets the file system again.
        LocalStorage::reset();
        LocalStorage::initialize(environment(platform));
        return LocalStorage::loadData();
    }

    /// Loads, stores the value under "userData" and saves it.
    void saveRecord(const json& record)
    {
        // Only the first call in a run loads. Later calls work on the store in memory, so two
        // calls in a row give two saves of one run.
        if (!LocalStorage::isLoaded()) {
            LocalStorage::initialize(environment());
            LocalStorage::loadData();
        }
        LocalStorage::setItem("userData", record);
        // A failed ASSERT leaves only this helper, not the calling test, and it is why the helper
        // returns void.
        ASSERT_TRUE(LocalStorage::saveData());
    }

    /// Files next to the storage file whose name starts with the storage file's name + suffix.
    std::vector<std::filesystem::path> filesWithSuffix(const std::string& suffix) const
    {
        std::vector<std::filesystem::path> found;
        // A prefix match, since the names go on after the suffix, for example with a time. The
        // folder must exist, or the iterator throws, and the order of the result is not defined.
        const std::string prefix = LocalStorage::filePath().filename().string() + suffix;
        for (const auto& entry : std::filesystem::directory_iterator(LocalStorage::dirPath()))
            if (entry.path().filename().string().starts_with(prefix))
                found.push_back(entry.path());
        return found;
    }

    TempDirectory mDir;
    // Shared with the store, so a test can set a fault or read the write count while the store is
    // using the object.
    std::shared_ptr<FaultyFileSystem> mFiles = std::make_shared<FaultyFileSystem>();
    TraceCapture mTrace;
};

// Only Android gets the leading dots, on the folder as well as on the file.
TEST_F(LocalStorageTest, LocationFollowsThePlatform)
{
    struct Case {
        std::string platform;
        std::string directory;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"Android", "documents/data/.talvoro", ".localstorage.file"},
        {"Apple", "documents/data/talvoro", "localstorage.file"},
        {"unknown", "documents/data/talvoro", "localstorage.file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.platform);
        // Called again without a reset: each initialize works the location out anew.
        LocalStorage::initialize(environment(c.platform));
        EXPECT_EQ(LocalStorage::dirPath(), mDir.path() / c.directory);
        EXPECT_EQ(LocalStorage::filePath(), mDir.path() / c.directory / c.file);
    }
}

TEST_F(LocalStorageTest, FirstRunCreatesTheDirectoryButNoFile)
{
    LocalStorage::initialize(environment());
    // False means that nothing was read, not that the store is unusable: from here on items can be
    // set and saved.
    EXPECT_FALSE(LocalStorage::loadData());

    EXPECT_TRUE(std::filesystem::is_directory(LocalStorage::dirPath()));
    EXPECT_FALSE(std::filesystem::exists(LocalStorage::filePath()));
    EXPECT_EQ(TraceCapture::count(LocalStorage::TRACE_NO_DIRECTORY), 1);
    EXPECT_EQ(TraceCapture::count(LocalStorage::TRACE_NO_FILE), 1);
    EXPECT_EQ(LocalStorage::getItem("userData"), nullptr);
    EXPECT_FALSE(LocalStorage::isDirty());

    LocalStorage::setItem("soundOption", true);
    ASSERT_TRUE(LocalStorage::saveData());
    EXPECT_EQ(json::parse(TempDirectory::read(LocalStorage::filePath())), json({{"soundOption", true}}));
}

TEST_F(LocalStorageTest, UseBeforeLoadingThrowsAndSavingDoesNothing)
{
    LocalStorage::initialize(environment());
    // Only std::logic_error is caught, so an error of another type ends the test as a failure.
    const auto expectNotLoaded = [](const std::function<void()>& call) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), LocalStorage::NOT_LOADED);
        }
    };
    expectNotLoaded([] { LocalStorage::getItem("userData"); });
    expectNotLoaded([] { LocalStorage::setItem("userData", json::object()); });
    expectNotLoaded([] { LocalStorage::removeItem("userData"); });

    // With nothing loaded there is nothing to write, which counts as success. The missing folder
    // afterwards also shows that initialize itself creates nothing on disk.
    EXPECT_TRUE(LocalStorage::saveData());
    EXPECT_FALSE(std::filesystem::exists(LocalStorage::dirPath()));
    EXPECT_EQ(mFiles->writes, 0);
}

// The default is for absent keys only. Without one, an absent key and a stored null both come back
// as null, so a caller who needs the difference has to pass a default.
TEST_F(LocalStorageTest, GetItemTellsAStoredNullFromAnAbsentKey)
{
    LocalStorage::initialize(environment());
    LocalStorage::loadData();
    LocalStorage::setItem("nothing", nullptr);

    EXPECT_EQ(LocalStorage::getItem("nothing", 7), nullptr);
    EXPECT_EQ(LocalStorage::getItem("absent", 7), 7);
    EXPECT_EQ(LocalStorage::getItem("absent"), nullptr);
}

TEST_F(LocalStorageTest, WritesOnlyWhenChangedSinceTheLastWrite)
{
    saveRecord({{"hints", 5}});
    ASSERT_EQ(mFiles->writes, 1);

    EXPECT_TRUE(LocalStorage::saveData());
    EXPECT_EQ(mFiles->writes, 1) << "a second save without a change writes nothing";

    // The mark is set by the call, not by comparing contents, so saveData writes the same bytes
    // once more here.
    LocalStorage::removeItem("never-stored");
    EXPECT_TRUE(LocalStorage::saveData());
    EXPECT_EQ(mFiles->writes, 2) << "removing an absent key still marks the store changed";
}

TEST_F(LocalStorageTest, ValuesReadBackEqual)
{
    // The value of "big" is 2^53 + 1, which a double cannot hold exactly, so it has to stay an
    // integer to keep its last digit.
    const json record = {
        {"levelCompleted", {{"1_0", 12}, {"5_47", 3600}}},
        {"levelProgress", {{"2_3", {{"placedTiles", {{"1", "0_0"}, {"4", "2_1"}}}, {"time", 42.125}}}}},
        {"highScores", {{"1_0", {12, 15, 20}}}},
        {"lastLevel", "1_0"},
        {"hintTutorialSeen", false},
        {"whole", 1.0},
        {"text", "Grüße \"quoted\"\n"},
        {"nothing", nullptr},
        {"big", 9007199254740993LL},
    };
    saveRecord(record);
    LocalStorage::setItem("musicOption", false);
    ASSERT_TRUE(LocalStorage::saveData());

    EXPECT_TRUE(restartAndLoad());
    const json loaded = LocalStorage::getItem("userData");
    EXPECT_EQ(loaded, record);
    // Needed besides the comparison above, because nlohmann's json treats 1 and 1.0 as equal.
    EXPECT_TRUE(loaded["whole"].is_number_float()) << "a fractional number stays fractional";
    EXPECT_EQ(LocalStorage::getItem("musicOption"), false);
    EXPECT_FALSE(LocalStorage::isDirty());
}

// By default nlohmann's dump throws on bytes that are not UTF-8, so one bad name would block every
// later save. The byte 0xFF is written as U+FFFD instead, which is EF BF BD in UTF-8.
TEST_F(LocalStorageTest, InvalidTextIsWrittenInsteadOfFailingTheSave)
{
    saveRecord({{"name", std::string("bad \xff byte")}});
    EXPECT_TRUE(restartAndLoad());
    EXPECT_EQ(LocalStorage::getItem("userData")["name"], "bad \xEF\xBF\xBD byte");
}

// A save that fails at any step, or a crash in the middle of one, leaves the last good file as it
// was; the store stays changed so that a later save writes it.
TEST_F(LocalStorageTest, AFailedSaveKeepsThePreviousFile)
{
    using Fault = FaultyFileSystem::Fault;
    for (const Fault fault : {Fault::DiskFull, Fault::RenameFails, Fault::CrashBeforeRename}) {
        SCOPED_TRACE(static_cast<int>(fault));
        // Each round starts from an empty disk and a fresh store. The round before ended in
        // restartAndLoad, so the faulty file system has to be set again too.
        LocalStorage::reset();
        LocalStorage::setFileSystem(mFiles);
        std::filesystem::remove_all(mDir.path());
        std::filesystem::create_directories(mDir.path());
        // The first save must succeed, as its file is the one that has to survive the fault.
        mFiles->fault = Fault::None;
        saveRecord({{"hints", 5}});
        const std::string before = TempDirectory::read(LocalStorage::filePath());

        mFiles->fault = fault;
        LocalStorage::setItem("userData", {{"hints", 4}});
        bool crashed = false;
        bool saved = true;
        testing::internal::CaptureStderr();
        // The crash is an exception that stands for the death of the process. It is caught here so
        // that the capture of stderr is ended in either case.
        try {
            saved = LocalStorage::saveData();
        } catch (const SimulatedCrash&) {
            crashed = true;
        }
        const std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_EQ(crashed, fault == Fault::CrashBeforeRename);
        if (!crashed) {
            // rfind with position 0 tests whether the text starts with the message.
            EXPECT_EQ(stderrText.rfind(LocalStorage::SAVE_FAILED, 0), 0u) << "told without the trace: " << stderrText;
            EXPECT_EQ(std::count(stderrText.begin(), stderrText.end(), '\n'), 1) << stderrText;
        }
        // Holds for all three faults: the new contents go to a temporary file first, and the
        // storage file changes only by the rename.
        EXPECT_EQ(TempDirectory::read(LocalStorage::filePath()), before);
        if (!crashed) {
            EXPECT_FALSE(saved);
            EXPECT_TRUE(LocalStorage::isDirty());
            EXPECT_TRUE(filesWithSuffix(LocalStorage::TEMPORARY_SUFFIX).empty()) << "no temporary file is left";
            testing::internal::CaptureStderr();
            // The fault is still set, so this second save fails as well, but without another line
            // on stderr.
            EXPECT_FALSE(LocalStorage::saveData());
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "told once while the saves keep failing";
            mFiles->fault = Fault::None;
            EXPECT_TRUE(LocalStorage::saveData()) << "the next save tries again";
            EXPECT_FALSE(LocalStorage::isDirty());
            EXPECT_TRUE(restartAndLoad());
            EXPECT_EQ(LocalStorage::getItem("userData"), json({{"hints", 4}}));
        } else {
            // After the crash the value 4 existed only in memory. The new run therefore reads 5,
            // and as the storage file was never half written, nothing is put aside as damaged.
            mFiles->fault = Fault::None;
            EXPECT_TRUE(restartAndLoad());
            EXPECT_EQ(LocalStorage::getItem("userData"), json({{"hints", 5}}));
            EXPECT_TRUE(filesWithSuffix(LocalStorage::CORRUPT_SUFFIX).empty());
        }
    }
}

// Opening a temporary name that is a link would write the save into the file it points to. The
// link can be planted at the first save's name because the rename has already freed it.
TEST_F(LocalStorageTest, ALinkAtATemporaryNameIsNeverFollowed)
{
    saveRecord({{"hints", 5}});
    ASSERT_EQ(mFiles->written.size(), 1u);
    const std::filesystem::path outside = mDir.path() / "outside.txt";
    TempDirectory::write(outside, "not the game's");
    // A link planted at the name the last save used, and at the one the next save would try if
    // names were reused.
    std::filesystem::create_symlink(outside, mFiles->written[0]);

    saveRecord({{"hints", 4}});

    EXPECT_EQ(TempDirectory::read(outside), "not the game's");
    // Had the link been renamed into place, the storage file itself would now be a link to the
    // outside file.
    EXPECT_FALSE(std::filesystem::is_symlink(LocalStorage::filePath()));
    EXPECT_NE(mFiles->written.back(), mFiles->written[0]) << "every write has a name of its own";
    EXPECT_TRUE(restartAndLoad());
    EXPECT_EQ(LocalStorage::getItem("userData"), json({{"hints", 4}}));
}

// After the second save the storage file holds 4 and the previous copy 5, so one older state can
// be recovered.
TEST_F(LocalStorageTest, ASaveKeepsTheFileItReplacesAsThePreviousCopy)
{
    saveRecord({{"hints", 5}});
    saveRecord({{"hints", 4}});
    EXPECT_EQ(json::parse(TempDirectory::read(LocalStorage::previousCopyPath())), json({{"userData", {{"hints", 5}}}}));
}

// Each kind of damaged file: the game starts, the damaged bytes are kept aside untouched, and what
// could be read is kept.
TEST_F(LocalStorageTest, ADamagedFileIsKeptAsideAndWhatCanBeReadIsKept)
{
    struct Case {
        std::string name;
        std::string bytes;
        json kept;
    };
    // A cut value is dropped, since what is left of it may be wrong: the 31 at the end could have
    // been the start of 3100. Complete values before it stay, so the array cut inside "ab keeps
    // its 5. The garbage case needs the s suffix because a plain literal would end at its zero
    // byte.
    const std::vector<Case> cases = {
        {"empty", "", json::object()},
        {"null", "null", json::object()},
        {"garbage", "\x89PNG\r\n\x1a\n\x00\x01garbage"s, json::object()},
        {"list", "[1,2,3]", json::object()},
        {"number", "42", json::object()},
        {"text", "\"userData\"", json::object()},
        {"truncated in a number", R"({"soundOption":false,"userData":{"levelCompleted":{"1_0":12,"1_1":31)",
         json::parse(R"({"soundOption":false,"userData":{"levelCompleted":{"1_0":12}}})")},
        {"truncated in a text",
         R"({"musicOption":true,"userData":{"lastLevel":"2_1","highScores":{"1_0":[3,4],"1_1":[5,"ab)",
         json::parse(R"({"musicOption":true,"userData":{"lastLevel":"2_1","highScores":{"1_0":[3,4],"1_1":[5]}}})")},
        {"garbage after the record", R"({"hints":3}xyz)", json::parse(R"({"hints":3})")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalStorage::reset();
        LocalStorage::setFileSystem(mFiles);
        std::filesystem::remove_all(mDir.path());
        LocalStorage::initialize(environment());
        TempDirectory::write(LocalStorage::filePath(), c.bytes);
        // The lines add up over the rounds, and the count below is meant for this load alone.
        TraceCapture::lines().clear();

        const bool loaded = LocalStorage::loadData();

        // The result tells whether anything was kept, not whether the file was sound: a truncated
        // file with one readable entry still counts as loaded.
        EXPECT_EQ(loaded, !c.kept.empty());
        EXPECT_EQ(TraceCapture::count(LocalStorage::TRACE_NULL_OBJECT), 1);
        const auto aside = filesWithSuffix(LocalStorage::CORRUPT_SUFFIX);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(TempDirectory::read(aside[0]), c.bytes);
        // The file was moved, not copied, so the next save finds no damaged file that it could
        // take for a previous copy.
        EXPECT_FALSE(std::filesystem::exists(LocalStorage::filePath()));
        for (const auto& [key, value] : c.kept.items())
            EXPECT_EQ(LocalStorage::getItem(key), value) << key;

        // The next save writes a sound file and leaves the damaged one where it was put.
        LocalStorage::setItem("shakeOption", true);
        ASSERT_TRUE(LocalStorage::saveData());
        EXPECT_TRUE(json::accept(TempDirectory::read(LocalStorage::filePath())));
        EXPECT_EQ(TempDirectory::read(aside[0]), c.bytes);
    }
}

// The two saves leave 4 in the storage file and 5 in the previous copy. The damaged text breaks
// off inside its first key below userData, so it has no hints to offer, and the older complete
// state is taken.
TEST_F(LocalStorageTest, ADamagedFileGivesWayToThePreviousCopy)
{
    saveRecord({{"hints", 5}});
    saveRecord({{"hints", 4}});
    TempDirectory::write(LocalStorage::filePath(), R"({"userData":{"hi)");

    EXPECT_TRUE(restartAndLoad());
    EXPECT_EQ(LocalStorage::getItem("userData"), json({{"hints", 5}}));
    EXPECT_EQ(filesWithSuffix(LocalStorage::CORRUPT_SUFFIX).size(), 1u);
    // The damaged file was moved away, so until the next save the loaded state exists only in the
    // previous copy. Without the mark, saveData would write nothing.
    EXPECT_TRUE(LocalStorage::isDirty()) << "the next save writes the storage file again";

    ASSERT_TRUE(LocalStorage::saveData());
    EXPECT_TRUE(restartAndLoad());
    EXPECT_EQ(LocalStorage::getItem("userData"), json({{"hints", 5}}));
}

// When the rename fails, the damaged file stays at the storage file's name. An ordinary save would
// then turn it into the previous copy and lose the only good state on disk.
TEST_F(LocalStorageTest, ADamagedFileThatCannotBeMovedIsCopiedAsideAndNeverBecomesThePreviousCopy)
{
    saveRecord({{"hints", 5}});
    saveRecord({{"hints", 4}});
    const std::string damaged = R"({"userData":{"hi)";
    TempDirectory::write(LocalStorage::filePath(), damaged);

    // Done step by step instead of with restartAndLoad, which would load with healthy file
    // operations, and the rename has to fail during the load.
    LocalStorage::reset();
    LocalStorage::setFileSystem(mFiles);
    LocalStorage::initialize(environment());
    mFiles->fault = FaultyFileSystem::Fault::RenameFails;
    EXPECT_TRUE(LocalStorage::loadData());
    const auto aside = filesWithSuffix(LocalStorage::CORRUPT_SUFFIX);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(TempDirectory::read(aside[0]), damaged);

    mFiles->fault = FaultyFileSystem::Fault::None;
    ASSERT_TRUE(LocalStorage::saveData());
    // Both files now hold 5: the good previous copy was left alone, and the storage file was
    // written from what had been loaded from it.
    EXPECT_EQ(json::parse(TempDirectory::read(LocalStorage::previousCopyPath())), json({{"userData", {{"hints", 5}}}}));
    EXPECT_EQ(json::parse(TempDirectory::read(LocalStorage::filePath())), json({{"userData", {{"hints", 5}}}}));
}

// The names of the copies carry a time in whole seconds, so a second copy within the same second
// needs a name of its own, or it would replace the first.
TEST_F(LocalStorageTest, TwoDamagedFilesInOneSecondAreBothKept)
{
    LocalStorage::initialize(environment());
    for (const std::string bytes : {"first", "second"}) {
        TempDirectory::write(LocalStorage::filePath(), bytes);
        // Neither text is JSON, so each load puts the file aside and frees the name for the next
        // round.
        restartAndLoad();
    }
    const auto aside = filesWithSuffix(LocalStorage::CORRUPT_SUFFIX);
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(TempDirectory::read(aside[0]), TempDirectory::read(aside[1]));
}

TEST_F(LocalStorageTest, AndroidFallsBackToAppStorageForTheRestOfTheRun)
{
    mFiles->fault = FaultyFileSystem::Fault::UnusableDirectory;
    mFiles->unusablePrefix = mDir.path() / "documents";
    LocalStorage::initialize(environment("Android"));

    // The switch happens during loading: only when the documents folder proves unusable does
    // filePath change. The fallback file lies directly in the app storage folder and has no
    // leading dot.
    EXPECT_FALSE(LocalStorage::loadData());
    EXPECT_EQ(LocalStorage::filePath(), mDir.path() / "app-storage" / "localstorage.file");
    LocalStorage::setItem("soundOption", false);
    ASSERT_TRUE(LocalStorage::saveData());
    EXPECT_TRUE(std::filesystem::exists(mDir.path() / "app-storage" / "localstorage.file"));

    // The next run tries the documents location first again.
    LocalStorage::initialize(environment("Android"));
    EXPECT_EQ(LocalStorage::filePath(), mDir.path() / "documents" / "data" / ".talvoro" / ".localstorage.file");
    mFiles->fault = FaultyFileSystem::Fault::None;
    // The setting saved in app storage is not looked for here: a run reads the fallback location
    // only if the documents location cannot be used.
    EXPECT_FALSE(LocalStorage::loadData()) << "the documents location has no file of its own";
}

TEST_F(LocalStorageTest, OtherPlatformsHaveNoFallback)
{
    mFiles->fault = FaultyFileSystem::Fault::UnusableDirectory;
    mFiles->unusablePrefix = mDir.path() / "documents";
    LocalStorage::initialize(environment("Apple"));

    // The store counts as loaded although its folder cannot be used, so the game can go on setting
    // items. They stay in memory and marked as changed, because no save succeeds.
    EXPECT_FALSE(LocalStorage::loadData());
    LocalStorage::setItem("soundOption", false);
    EXPECT_FALSE(LocalStorage::saveData());
    EXPECT_TRUE(LocalStorage::isDirty());
    EXPECT_FALSE(std::filesystem::exists(mDir.path() / "app-storage"));
}

// A file where the storage folder belongs is as unusable as a folder that cannot be made: Android
// goes on in the app's own storage, where loading and saving work.
TEST_F(LocalStorageTest, AFileWhereTheFolderBelongsFallsBackOnAndroid)
{
    LocalStorage::initialize(environment("Android"));
    // No fault is injected here: the real file at the folder's path makes the folder impossible to
    // create.
    TempDirectory::write(LocalStorage::dirPath(), "a file, not a folder");

    EXPECT_FALSE(LocalStorage::loadData());
    EXPECT_EQ(LocalStorage::filePath(), mDir.path() / "app-storage" / "localstorage.file");
    LocalStorage::setItem("soundOption", false);
    ASSERT_TRUE(LocalStorage::saveData());
    EXPECT_EQ(json::parse(TempDirectory::read(mDir.path() / "app-storage" / "localstorage.file")),
              json({{"soundOption", false}}));
    EXPECT_EQ(TempDirectory::read(mDir.path() / "documents" / "data" / ".talvoro"), "a file, not a folder");
}

TEST_F(LocalStorageTest, OnlyTheNewestThreeDamagedFilesAreKept)
{
    LocalStorage::initialize(environment());
    std::filesystem::create_directories(LocalStorage::dirPath());
    // Two older copies of earlier runs, and a file of someone else's that only looks like one.
    const std::string base = LocalStorage::filePath().string() + LocalStorage::CORRUPT_SUFFIX;
    // Named like the store's own copies: a time, and "-2" for a further copy of the same second.
    // With the three made below there are five, so these two have to go.
    TempDirectory::write(base + "20200101T000000Z", "oldest");
    TempDirectory::write(base + "20200101T000000Z-2", "older");
    // It shares the prefix but has no time after it, so it is neither counted among the three nor
    // deleted.
    TempDirectory::write(base + "notes.txt", "not the game's");
    for (const std::string bytes : {"third", "fourth", "fifth"}) {
        TempDirectory::write(LocalStorage::filePath(), bytes);
        restartAndLoad();
    }
    std::vector<std::string> kept;
    for (const auto& file : filesWithSuffix(LocalStorage::CORRUPT_SUFFIX))
        kept.push_back(TempDirectory::read(file));
    // Directory order is not defined, so the contents are sorted and the expected list is
    // alphabetical, not by age.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"fifth", "fourth", "not the game's", "third"}));
}

// Whenever the process dies while the previous copy is being replaced, a previous copy is there.
TEST_F(LocalStorageTest, APreviousCopyIsThereWhenASaveDiesWhileReplacingIt)
{
    saveRecord({{"hints", 5}});
    saveRecord({{"hints", 4}});
    mFiles->fault = FaultyFileSystem::Fault::CrashAtLink;
    LocalStorage::setItem("userData", {{"hints", 3}});
    EXPECT_THROW(LocalStorage::saveData(), SimulatedCrash);

    mFiles->fault = FaultyFileSystem::Fault::None;
    EXPECT_EQ(json::parse(TempDirectory::read(LocalStorage::previousCopyPath())), json({{"userData", {{"hints", 5}}}}));
    EXPECT_TRUE(restartAndLoad());
    // The third save died before it reached the storage file, so the second save's value is still
    // the current one.
    EXPECT_EQ(LocalStorage::getItem("userData"), json({{"hints", 4}}));
    EXPECT_TRUE(filesWithSuffix(LocalStorage::TEMPORARY_SUFFIX).empty()) << "what the dead save left is cleared";
    // The previous copy is replaced through a temporary name of its own, which must not stay
    // behind either.
    EXPECT_TRUE(filesWithSuffix(".previous" + std::string(LocalStorage::TEMPORARY_SUFFIX)).empty());
}

// Another writer's temporary file (a second game, a crashed save) is neither reused nor removed:
// every save writes a new file of its own.
TEST_F(LocalStorageTest, EverySaveWritesATemporaryFileOfItsOwn)
{
    saveRecord({{"hints", 5}});
    ASSERT_EQ(mFiles->written.size(), 1u);
    // The first save's temporary name is free again after its rename, so a file put there looks
    // like one another writer is still using.
    const std::filesystem::path others = mFiles->written[0];
    TempDirectory::write(others, "another writer's half-written file");

    saveRecord({{"hints", 4}});
    saveRecord({{"hints", 3}});

    EXPECT_EQ(TempDirectory::read(others), "another writer's half-written file");
    // Three saves give three entries: keeping the previous copy does not count as a write.
    ASSERT_EQ(mFiles->written.size(), 3u);
    EXPECT_NE(mFiles->written[1], mFiles->written[2]);
    EXPECT_EQ(json::parse(TempDirectory::read(LocalStorage::filePath())), json({{"userData", {{"hints", 3}}}}));
}

// Only a regular file of a sane size is read. Anything else at the storage file's name is left as
// it is (one line on stderr says so) and the game starts on the previous copy or afresh; the next
// save puts a file in its place and keeps no previous copy of what was there.
TEST_F(LocalStorageTest, OnlyARegularFileOfASaneSizeIsRead)
{
    // Reading some of these without a check would do worse than fail: opening a pipe waits for a
    // writer, and /dev/zero never ends.
    enum class Kind { Fifo, LinkToDevice, LinkToFile, DanglingLink, LinkLoop, Folder, TooLarge };
    struct Case {
        const char* name;
        Kind kind;
        bool withPrevious;
    };
    const std::vector<Case> cases = {
        {"a pipe", Kind::Fifo, true},
        {"a pipe, no previous copy", Kind::Fifo, false},
        {"a link to /dev/zero", Kind::LinkToDevice, true},
        {"a link to a good file", Kind::LinkToFile, false},
        {"a link to nothing", Kind::DanglingLink, true},
        {"a link to itself", Kind::LinkLoop, true},
        {"a folder", Kind::Folder, true},
        {"a file of 16 MB and a byte", Kind::TooLarge, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalStorage::reset();
        LocalStorage::setFileSystem(mFiles);
        std::filesystem::remove_all(mDir.path());
        std::filesystem::create_directories(mDir.path());
        LocalStorage::initialize(environment());
        std::filesystem::create_directories(LocalStorage::dirPath());
        const auto file = LocalStorage::filePath();
        // With a previous copy the load must give its 5, without one nothing. The 9 behind the
        // link to a good file must never appear.
        if (c.withPrevious)
            TempDirectory::write(LocalStorage::previousCopyPath(), R"({"userData":{"hints":5}})");
        const auto outside = mDir.path() / "outside.file";
        switch (c.kind) {
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
            break;
        case Kind::LinkToDevice:
            std::filesystem::create_symlink("/dev/zero", file);
            break;
        case Kind::LinkToFile:
            TempDirectory::write(outside, R"({"userData":{"hints":9}})");
            std::filesystem::create_symlink(outside, file);
            break;
        case Kind::DanglingLink:
            std::filesystem::create_symlink(mDir.path() / "nothing", file);
            break;
        case Kind::LinkLoop:
            // The link names itself as its target, so opening it fails with an error instead of
            // reporting a missing file.
            std::filesystem::create_symlink(file, file);
            break;
        case Kind::Folder:
            std::filesystem::create_directories(file);
            break;
        case Kind::TooLarge:
            TempDirectory::write(file, "{");
            // Growing the file adds zero bytes, which brings it to one byte over the limit without
            // writing 16 MB from the test.
            std::filesystem::resize_file(file, LocalStorage::MAX_FILE_BYTES + 1);
            break;
        }
        // symlink_status looks at the link itself; status would follow it and report on the
        // target, or on nothing for a dangling link.
        const auto kindBefore = std::filesystem::symlink_status(file).type();

        testing::internal::CaptureStderr();
        const bool loaded = LocalStorage::loadData();
        const std::string told = testing::internal::GetCapturedStderr();

        EXPECT_EQ(loaded, c.withPrevious);
        EXPECT_EQ(LocalStorage::getItem("userData"), c.withPrevious ? json({{"hints", 5}}) : json());
        if (c.kind == Kind::TooLarge) {
            EXPECT_EQ(told, "") << "a damaged file is moved aside as any other";
            ASSERT_EQ(filesWithSuffix(LocalStorage::CORRUPT_SUFFIX).size(), 1u);
            EXPECT_EQ(std::filesystem::file_size(filesWithSuffix(LocalStorage::CORRUPT_SUFFIX)[0]),
                      LocalStorage::MAX_FILE_BYTES + 1);
            // The oversized file is a regular one and was moved aside, so the checks below for
            // things left in place do not apply.
            continue;
        }
        EXPECT_EQ(told, std::string(LocalStorage::NOT_A_REGULAR_FILE) + " " + file.string() + "\n");
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), kindBefore) << "left where it is";
        EXPECT_TRUE(filesWithSuffix(LocalStorage::CORRUPT_SUFFIX).empty());

        LocalStorage::setItem("soundOption", false);
        const bool saved = LocalStorage::saveData();
        if (c.kind == Kind::Folder) {
            // A rename cannot put a file over a folder, so this save fails and the remaining
            // checks are skipped.
            EXPECT_FALSE(saved) << "a folder cannot be replaced by a file";
            continue;
        }
        ASSERT_TRUE(saved);
        // The rename replaces the link or the pipe itself, so a regular file now stands at the
        // name.
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), std::filesystem::file_type::regular);
        EXPECT_EQ(json::parse(TempDirectory::read(file))["soundOption"], false);
        // Checked without following links, so that a link kept as the previous copy would be
        // noticed too.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(LocalStorage::previousCopyPath())),
                  c.withPrevious)
            << "what was there never becomes the previous copy";
        if (c.kind == Kind::LinkToFile) {
            EXPECT_EQ(TempDirectory::read(outside), R"({"userData":{"hints":9}})") << "never written through";
        }
    }
}

// A previous copy that is not a regular file is not read either.
TEST_F(LocalStorageTest, APreviousCopyThatIsNotARegularFileIsNotRead)
{
    LocalStorage::initialize(environment());
    std::filesystem::create_directories(LocalStorage::dirPath());
    ASSERT_EQ(::mkfifo(LocalStorage::previousCopyPath().c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    // There is no storage file at all, yet the line on stderr names the previous copy: a missing
    // storage file also makes the load turn to it. Opening the pipe would block the test.
    EXPECT_FALSE(LocalStorage::loadData());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string(LocalStorage::NOT_A_REGULAR_FILE) + " " + LocalStorage::previousCopyPath().string() + "\n");
    EXPECT_EQ(LocalStorage::getItem("userData"), nullptr);
}

// The saves a runtime gathers write only bytes that differ from the file's.
TEST_F(LocalStorageTest, GatheredSavesSkipAWriteOfTheFilesOwnBytes)
{
    saveRecord({{"hints", 5}});
    EXPECT_TRUE(restartAndLoad()); // the bytes as read are the file's
    // The restart put the healthy operations back, so the counting ones are set again before the
    // writes are compared.
    LocalStorage::setFileSystem(mFiles);
    const int writes = mFiles->writes;
    LocalStorage::setItem("userData", {{"hints", 4}});
    LocalStorage::setItem("userData", {{"hints", 5}});
    // The items were set twice, so the store is marked as changed, but its text ends up equal to
    // the file's. saveChanges compares the bytes, skips the write and clears the mark, where
    // saveData would write.
    EXPECT_TRUE(LocalStorage::saveChanges());
    EXPECT_EQ(mFiles->writes, writes) << "the same bytes again";
    EXPECT_FALSE(LocalStorage::isDirty());

    LocalStorage::setItem("userData", {{"hints", 4}});
    EXPECT_TRUE(LocalStorage::saveChanges());
    EXPECT_EQ(mFiles->writes, writes + 1);
    // Nothing was set since the last write, so the count stays.
    EXPECT_TRUE(LocalStorage::saveChanges());
    EXPECT_EQ(mFiles->writes, writes + 1);
    EXPECT_EQ(json::parse(TempDirectory::read(LocalStorage::filePath())), json({{"userData", {{"hints", 4}}}}));
}

} // namespace
