// The comic editor in the real app: a blank comic from the main menu through the layout editor and back, from an
// empty data folder.
#include <gtest/gtest.h>

#include "e2e/AppRun.h"

namespace {

using namespace e2e;

TEST_F(AppRun, ABlankComicGetsPagesInTheLayoutEditorAndComesBackOnTheChosenPage) {
    RunResult r = Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "editor-flow.txt"), kScreensStillMissing,
                      "--camera synthetic");
    ASSERT_EQ(r.status, 0) << r.output;
    // The screenshots of the steps stay in the build folder for a person to look at.
    const fs::path keep = fs::path(QCM_BINARY_DIR) / "screenshots" / "editor-flow";
    fs::create_directories(keep);
    int shots = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".png")
            continue;
        ++shots;
        fs::copy_file(entry.path(), keep / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(shots, 10) << "one screenshot per step";
    // The comic is in the comic list from its creation on.
    const std::string list = DumpFile(dir / "data" / "comics.dat");
    ASSERT_FALSE(list.empty());
    EXPECT_NE(list.find("\"id\": 0"), std::string::npos) << list;
}

TEST_F(AppRun, BackFromThePlaybackReturnsToTheComicNotToAClosedPanelEditor) {
    RunResult r = Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "editor-back.txt"), kScreensStillMissing,
                      "--camera synthetic");
    ASSERT_EQ(r.status, 0) << r.output;
}

}  // namespace
