// Decorating a panel in the real app: the shutter opens the panel editor, where a child adds stickers, a speech
// bubble with text, a filter and a sound; back on the comic the panel shows them, and the saved comic holds them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "AppRun.h"
#include "platform/engine/Files.h"
#include "platform/graphics/PngCodec.h"

namespace {

using namespace e2e;

// How green the middle of the enlarged picture is (at 1280 x 960): the synthetic camera's cloth is bright green.
double Greenness(const fs::path& file) {
    graphics::DecodedImage shot;
    std::string error;
    auto bytes = engine::Files::ReadAll(file);
    EXPECT_TRUE(bytes && graphics::PngCodec::Decode(*bytes, shot, error)) << file << ": " << error;
    double sum = 0;
    int n = 0;
    for (int yTop = 220; yTop < 320; yTop += 5) {
        const int y = shot.height - 1 - yTop;
        for (int x = 300; x < 820; x += 5, ++n) {
            const auto c = shot.pixels[size_t(y) * shot.width + x];
            sum += double(c.g) - (double(c.r) + double(c.b)) / 2;
        }
    }
    return n ? sum / n : 0;
}

TEST_F(AppRun, StickersABubbleAFilterAndASoundGoOntoThePanel) {
    for (const char* size : {"1280x960", "1920x1080"}) {
        SCOPED_TRACE(size);
        fs::remove_all(dir / "data");
        RunResult r = Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "editpanel.txt"), kScreensStillMissing,
                          std::string("--camera synthetic --size ") + size);
        ASSERT_EQ(r.status, 0) << r.output;
        if (std::string(size) == "1280x960") {
            // The filter tints the enlarged picture at once.
            EXPECT_GT(Greenness(dir / "open.png"), Greenness(dir / "edited.png") + 20);
        }
        const std::string dump = DumpFile(dir / "data" / "comic_0.data");
        ASSERT_FALSE(dump.empty());
        const nlohmann::json comic = nlohmann::json::parse(dump);
        const nlohmann::json& panel = comic.at("panelList").at(0);
        EXPECT_EQ(panel.at("filter"), 1) << "Underwater";
        EXPECT_EQ(panel.at("soundEffect"), 77) << "Pop";
        const nlohmann::json& stickers = panel.at("stickerList");
        ASSERT_EQ(stickers.size(), 2u);
        EXPECT_EQ(stickers[0].at("sticker"), 1);
        EXPECT_EQ(stickers[1].at("sticker"), 2);
        // The first was dragged off the middle, then grown and turned by a pinch (x 1.15, 25 degrees) and by the
        // wheel (x 1.8, 30 degrees) from its half size.
        EXPECT_GT(std::abs(stickers[0].at("positionX").get<double>()), 50);
        EXPECT_NEAR(stickers[0].at("scaleX").get<double>(), 0.5 * 1.15 * 1.8, 0.01);
        EXPECT_NEAR(stickers[0].at("scaleY").get<double>(), 0.5 * 1.15 * 1.8, 0.01);
        EXPECT_NEAR(stickers[0].at("rotation").get<double>(), 25 + 30, 0.5);
        // Two fingers turned the second without growing it.
        EXPECT_NEAR(stickers[1].at("scaleX").get<double>(), 0.5, 1e-3);
        EXPECT_NEAR(stickers[1].at("rotation").get<double>(), 360 - 40, 0.5);
        ASSERT_EQ(panel.at("narrationList").size(), 1u);
        EXPECT_EQ(panel.at("narrationList")[0].at("text"), "Hello!");
        EXPECT_EQ(panel.at("narrationList")[0].at("type"), 0);
    }
}

}  // namespace
