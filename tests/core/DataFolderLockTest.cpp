/*
 * Checks the lock that keeps a data folder to one running app, and the clearing of half-written
 * files that comes with taking it. Constructing a DataFolderLock takes the lock and sweeps the
 * folder, destroying it lets go, and a lock that can't be had is a std::runtime_error. Tools go
 * through ForTool, which returns null where there is no lock file and lets readers share. The
 * tests therefore depend on object lifetimes: a holder has to be in scope while the next one
 * tries.
 */
#include "core/DataFolderLock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "platform/engine/Files.h"
#include "support/EngineTest.h"

namespace {

using DataFolderLockTest = EngineTest;

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    // An optional, so the lock can be let go in the middle of the test with reset().
    std::optional<DataFolderLock> first(std::in_place, dataDir);
    try {
        // Both holders are in one process, so the lock must refuse a second open even there. A
        // POSIX fcntl record lock would not, as it belongs to the whole process.
        DataFolderLock second(dataDir);
        ADD_FAILURE() << "two holders of one data folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("another copy of the app is already using the data folder"),
                  std::string::npos)
            << e.what();
    }
    first.reset();
    EXPECT_NO_THROW(DataFolderLock again(dataDir));
}

TEST_F(DataFolderLockTest, TakingTheLockRemovesStaleTemporariesOnly) {
    std::ofstream(dataDir / ".comics.dat.qcmtmp-Ab12Cd") << "half a comic list";
    std::ofstream(dataDir / "comics.dat") << "the comic list";
    DataFolderLock lock(dataDir);
    EXPECT_FALSE(std::filesystem::exists(dataDir / ".comics.dat.qcmtmp-Ab12Cd"));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "comics.dat"));
}

// Only the app's own temporary names go: a person's files that merely look alike, and whatever links lead to, stay
// as they were, byte for byte.
TEST_F(DataFolderLockTest, StaleTemporariesOfTheAppGoAndLookAlikesStay) {
    namespace fs = std::filesystem;
    const fs::path outside = dataDir.parent_path() / (dataDir.filename().string() + "-outside");
    fs::create_directories(outside);
    // Named like a stale temporary and reachable through the "markers" link below, so a sweep that
    // follows directory links would delete it.
    std::ofstream(outside / ".queue.jsonl.qcmtmp-Zz09Yy") << "outside";
    std::ofstream(outside / "target.txt") << "outside";
    fs::create_directories(dataDir / "analytics");
    fs::create_directories(dataDir / "photos");
    fs::create_directories(dataDir / "trash");
    // Two forms count as stale: a known file name with ".tmp" and up to six digits, and a dot, the
    // name, ".qcmtmp-" and six letters or digits.
    const char* stale[] = {"qmccs.dat.tmp123456",        "comic_3.data.tmp55",
                           "analytics/queue.jsonl.tmp7", "analytics/.installation_id.qcmtmp-a1B2c3",
                           "recovery.data.tmp8",         ".recovery.data.qcmtmp-Rr45Tt",
                           "trash/comic_2.entry.tmp4",   "trash/.comic_2.deleted.qcmtmp-Qq12Ww"};
    // Each misses by one thing: an unknown name, a folder that isn't swept, "x" where a number
    // belongs, seven digits instead of six, or an entry file outside "trash".
    const char* people[] = {"notes.tmp42",       "analytics/notes.tmp7",  "photos/comic_1.data.tmp3",
                            "comic_x.data.tmp1", "comics.dat.tmp1234567", "comic_2.entry.tmp4",
                            "trash/notes.tmp9"};
    for (const char* n : stale)
        std::ofstream(dataDir / n) << "half written";
    for (const char* n : people)
        std::ofstream(dataDir / n) << "a person's file " << n;
    // This link has a stale name itself, yet must survive along with its target.
    fs::create_symlink(outside / "target.txt", dataDir / ".comics.dat.qcmtmp-Ab12Cd");
    fs::create_directory_symlink(outside, dataDir / "markers");

    DataFolderLock lock(dataDir);
    for (const char* n : stale)
        EXPECT_FALSE(fs::exists(dataDir / n)) << n;
    // Each file holds its own name, so emptied or mixed-up contents show as well as a missing
    // file.
    for (const char* n : people)
        EXPECT_EQ(*engine::Files::ReadText(dataDir / n), std::string("a person's file ") + n) << n;
    // is_symlink looks at the link itself, where exists would follow it to the target.
    EXPECT_TRUE(fs::is_symlink(dataDir / ".comics.dat.qcmtmp-Ab12Cd"));
    EXPECT_EQ(*engine::Files::ReadText(outside / "target.txt"), "outside");
    EXPECT_EQ(*engine::Files::ReadText(outside / ".queue.jsonl.qcmtmp-Zz09Yy"), "outside");
    fs::remove_all(outside);
}

TEST_F(DataFolderLockTest, ALockFileThatIsNotAFileIsReported) {
    // A folder can't be opened as the lock file, and the constructor has to throw instead of going
    // on without a lock.
    std::filesystem::create_directory(dataDir / DataFolderLock::kFileName);
    EXPECT_THROW(DataFolderLock lock(dataDir), std::runtime_error);
}

TEST_F(DataFolderLockTest, AToolReadsBesideAnotherToolButNeverBesideTheApp) {
    using Access = DataFolderLock::Access;
    // Null means there is nothing to lock, while a lock held by someone else throws.
    EXPECT_EQ(DataFolderLock::ForTool(dataDir, Access::Write), nullptr) << "a folder the app never used";
    EXPECT_FALSE(std::filesystem::exists(dataDir / DataFolderLock::kFileName)) << "a tool makes no lock file";
    {
        // The lock file stays behind when this block ends, which is why ForTool finds one to take
        // afterwards.
        DataFolderLock app(dataDir);
        for (Access access : {Access::Read, Access::Write})
            EXPECT_THROW(DataFolderLock::ForTool(dataDir, access), std::runtime_error);
    }
    auto reader = DataFolderLock::ForTool(dataDir, Access::Read);
    ASSERT_NE(reader, nullptr);
    EXPECT_NE(DataFolderLock::ForTool(dataDir, Access::Read), nullptr);
    // `reader` is still in scope, and one reader is enough to refuse both a writer and the app.
    EXPECT_THROW(DataFolderLock::ForTool(dataDir, Access::Write), std::runtime_error);
    EXPECT_THROW(DataFolderLock app(dataDir), std::runtime_error) << "the app waits for the tool";
}

}  // namespace
