// The restore bin in the real app: a deleted comic is found in Recently deleted and brought back whole, and one that
// has waited thirty days is gone at the next start.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "AppRun.h"
#include "comic/ComicFile.h"

namespace {

using namespace e2e;

TEST_F(AppRun, ADeletedComicComesBackFromRecentlyDeletedAndGoesAfterThirtyDays) {
    const fs::path data = dir / "data", bin = data / "trash";
    RunResult r = Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "restore-bin.txt"), kScreensStillMissing,
                      "--camera synthetic");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::is_empty(bin));
    EXPECT_FALSE(fs::exists(data / "comic_0.data"));
    // Back under a fresh id, with both pages and both photos.
    const auto comic = ComicFile::Read(data / "comic_1.data");
    ASSERT_EQ(comic->layouts.size(), 2u);
    ASSERT_EQ(comic->panelList.size(), 2u);
    EXPECT_TRUE(comic->panelList[0]->HasPhoto());
    EXPECT_TRUE(comic->panelList[1]->HasPhoto());
    EXPECT_NE(DumpFile(data / "comics.dat").find("\"id\": 1,"), std::string::npos);

    r = Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "delete-again.txt"), kScreensStillMissing);
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(fs::exists(bin / "comic_1.data"));
    EXPECT_FALSE(DumpFile(bin / "comic_1.data").empty());
    EXPECT_NE(DumpFile(bin / "comic_1.entry").find("\"id\": 1,"), std::string::npos) << "its list entry";
    // Deleted thirty-one days ago, as the device clock counts.
    std::tm local{};
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &local);
    std::ofstream(bin / "comic_1.deleted") << (int64_t(now) + local.tm_gmtoff - 31 * 86400) << "\n";

    r = Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "bin-emptied.txt"), kScreensStillMissing);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("1 comic(s) left the restore bin after 30 days"), std::string::npos) << r.output;
    for (const char* name : {"comic_1.data", "comic_1.entry", "comic_1.deleted"})
        EXPECT_FALSE(fs::exists(bin / name)) << name;
}

}  // namespace
