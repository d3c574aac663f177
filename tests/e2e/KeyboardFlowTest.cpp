// Typing on a touch screen in the real app: a speech bubble's text typed on the on-screen keyboard, which closes
// at done, goes into the saved comic.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppRun.h"

namespace {

using namespace e2e;

TEST_F(AppRun, TheOnScreenKeyboardTypesABubblesText) {
    RunResult r =
        Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "keyboard.txt"), kScreensStillMissing, "--camera synthetic");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string dump = DumpFile(dir / "data" / "comic_0.data");
    ASSERT_FALSE(dump.empty());
    const nlohmann::json comic = nlohmann::json::parse(dump);
    const nlohmann::json& bubbles = comic.at("panelList").at(0).at("narrationList");
    ASSERT_EQ(bubbles.size(), 1u);
    EXPECT_EQ(bubbles[0].at("text"), "Hello!");
}

}  // namespace
