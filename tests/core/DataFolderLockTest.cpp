#include "core/DataFolderLock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "support/EngineTest.h"

namespace {

using DataFolderLockTest = EngineTest;

TEST_F(DataFolderLockTest, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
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
    std::filesystem::create_directory(dataDir / DataFolderLock::kFileName);
    EXPECT_THROW(DataFolderLock lock(dataDir), std::runtime_error);
}

TEST_F(DataFolderLockTest, AToolReadsBesideAnotherToolButNeverBesideTheApp) {
    using Access = DataFolderLock::Access;
    EXPECT_EQ(DataFolderLock::ForTool(dataDir, Access::Write), nullptr) << "a folder the app never used";
    EXPECT_FALSE(std::filesystem::exists(dataDir / DataFolderLock::kFileName)) << "a tool makes no lock file";
    {
        DataFolderLock app(dataDir);
        for (Access access : {Access::Read, Access::Write})
            EXPECT_THROW(DataFolderLock::ForTool(dataDir, access), std::runtime_error);
    }
    auto reader = DataFolderLock::ForTool(dataDir, Access::Read);
    ASSERT_NE(reader, nullptr);
    EXPECT_NE(DataFolderLock::ForTool(dataDir, Access::Read), nullptr);
    EXPECT_THROW(DataFolderLock::ForTool(dataDir, Access::Write), std::runtime_error);
    EXPECT_THROW(DataFolderLock app(dataDir), std::runtime_error) << "the app waits for the tool";
}

}  // namespace
