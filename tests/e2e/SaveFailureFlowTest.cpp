// A save that cannot be written (a full disk) in the real app: the comic stays open, the child is told in a popup,
// and nothing half-written is left in the data folder.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "AppRun.h"

namespace {

using namespace e2e;

TEST_F(AppRun, AFullDiskKeepsTheComicOpenAndTellsTheChild) {
    // Files may grow to 1.2 MB, enough for the settings, the list and a screenshot but not for a comic with a
    // photo (2 MB and more); writes beyond fail as on a full disk (SIGXFSZ ignored), not by ending the app.
    shellPrefix = "trap '' XFSZ && ulimit -f 1200 && ";
    const std::string script = ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "save-failed.txt");
    for (const std::string size : {"1280x960", "1920x1080", "1280x960 korean"}) {
        SCOPED_TRACE(size);
        fs::remove_all(dir / "data");
        const bool korean = size.find("korean") != std::string::npos;
        if (korean) {
            fs::create_directories(dir / "data");
            std::ofstream(dir / "data" / "settings.txt") << "s\tLanguage\tKorean\n";
        }
        RunResult r = Run(script, {"comic_0.data"}, "--camera synthetic --size " + size.substr(0, size.find(' ')));
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find("The comic stays open: ComicFileNotWritten"), std::string::npos) << r.output;
        EXPECT_FALSE(fs::exists(dir / "data" / "comic_0.data"));
        for (const auto& entry : fs::directory_iterator(dir / "data"))
            EXPECT_EQ(entry.path().filename().string().find(".qcmtmp-"), std::string::npos) << entry.path();
        const fs::path keep = fs::path(QCM_BINARY_DIR) / "screenshots" / "save-failed";
        fs::create_directories(keep);
        const std::string prefix = size.substr(0, size.find(' ')) + (korean ? "-ko-" : "-");
        fs::copy_file(dir / "save-failed.png", keep / (prefix + "save-failed.png"),
                      fs::copy_options::overwrite_existing);
    }
}

}  // namespace
