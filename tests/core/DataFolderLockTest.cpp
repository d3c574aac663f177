/*
 * Takes and releases the lock on a data folder to check three things: a second holder is turned
 * away while the first lives, leftover temporaries are cleared, and an unusable lock file makes
 * the constructor throw.
 */
#include "core/DataFolderLock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "support/EngineTest.h"

namespace {

using DataFolderLockTest = EngineTest;

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    // Held in an optional so that reset() can end the first holder before the scope does.
    std::optional<DataFolderLock> first(std::in_place, dataDir);
    try {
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

TEST_F(DataFolderLockTest, ALockFileThatIsNotAFileIsReported) {
    // A folder in the lock file's place cannot serve as one.
    std::filesystem::create_directory(dataDir / DataFolderLock::kFileName);
    EXPECT_THROW(DataFolderLock lock(dataDir), std::runtime_error);
}

}  // namespace
