// Undo and redo in the real app: what was taken back is not saved, what was made again is.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppRun.h"

namespace {

using namespace e2e;

TEST_F(AppRun, ThreeStickersTwoUndoneOneRedoneSaveTwo) {
    RunResult r =
        Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "undo.txt"), kScreensStillMissing, "--camera synthetic");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string dump = DumpFile(dir / "data" / "comic_0.data");
    ASSERT_FALSE(dump.empty());
    const nlohmann::json stickers = nlohmann::json::parse(dump).at("panelList").at(0).at("stickerList");
    ASSERT_EQ(stickers.size(), 2u);
    EXPECT_EQ(stickers[0].at("sticker"), 1);
    EXPECT_EQ(stickers[1].at("sticker"), 2);
    // The dragged sticker is back where new stickers go, beside the other one.
    EXPECT_EQ(stickers[0].at("positionX"), stickers[1].at("positionX"));
    EXPECT_EQ(stickers[0].at("positionY"), stickers[1].at("positionY"));
}

}  // namespace
