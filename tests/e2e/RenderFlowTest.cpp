// Making the movie in the real app: a photographed comic rendered from the editor's Done button, saved to the
// user's videos folder, watched in the full-screen player, and left with Done; comic-tool makes the same video of
// the saved comic.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AppRun.h"
#include "platform/video/VideoDecoder.h"
#include "support/VideoFrames.h"

namespace {

using namespace e2e;

TEST_F(AppRun, ARenderedComicIsSavedToTheVideosFolderAndPlays) {
    const TemporaryHome home;
    RunResult r =
        Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "render.txt"), kScreensStillMissing, "--camera synthetic");
    ASSERT_EQ(r.status, 0) << r.output;

    std::vector<fs::path> videos;
    for (const auto& e : fs::directory_iterator(home.path() / "Videos" / "Quillmoor Comics"))
        videos.push_back(e.path());
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(videos[0].extension(), ".mp4");
    EXPECT_EQ(videos[0].filename().string().rfind("My Comic ", 0), 0u) << videos[0];

    video::VideoDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(videos[0], error, 48000, 2)) << error;
    EXPECT_EQ(decoder.width(), 640);  // half the 1280 x 960 window
    EXPECT_EQ(decoder.height(), 480);
    EXPECT_NEAR(decoder.frameRate(), 30, 0.01);
    EXPECT_TRUE(decoder.hasSound());
    int pictures = 0;
    for (video::VideoDecoder::Item item; (item = decoder.Next()) != video::VideoDecoder::Item::End;) {
        ASSERT_NE(item, video::VideoDecoder::Item::Error) << decoder.error();
        pictures += item == video::VideoDecoder::Item::Picture;
    }
    // The cover's layout lasts 3 s; with its reading pause the video is a little longer.
    EXPECT_GE(pictures, 90);
    EXPECT_LE(pictures, 30 * 6);

    // The same comic exported by the tool, without a window, at a size of its own.
    auto exportAt = [&](const fs::path& video, const std::string& size) {
        const std::string cmd = "'" + std::string(QCM_BINARY_DIR) + "/comic-tool' export '" +
                                (dir / "data" / "comic_0.data").string() + "' '" + video.string() + "' --size " + size +
                                " > /dev/null 2>&1";
        return std::system(cmd.c_str());
    };
    const fs::path exported = dir / "exported.mp4";
    ASSERT_EQ(exportAt(exported, "320x240"), 0);
    video::VideoDecoder tool;
    ASSERT_TRUE(tool.Open(exported, error, 48000, 2)) << error;
    EXPECT_EQ(tool.width(), 320);
    EXPECT_EQ(tool.height(), 240);
    EXPECT_NEAR(tool.duration(), double(pictures) / 30, 0.2);
    EXPECT_FALSE(fs::exists(exported.string() + ".part"));

    // At the app's size the tool's video shows what the app's shows, frame by frame: the photo the child took, not
    // the camera (whose toys keep moving), held still while the panel is read.
    const fs::path sameSize = dir / "same-size.mp4";
    ASSERT_EQ(exportAt(sameSize, "640x480"), 0);
    const videoframes::Frames app = videoframes::DecodeLuma(videos[0]);
    const videoframes::Frames same = videoframes::DecodeLuma(sameSize);
    ASSERT_EQ(app.count(), size_t(pictures));
    ASSERT_EQ(same.count(), app.count());
    double worst = 0;
    for (size_t i = 0; i < app.count(); ++i)
        worst = std::max(worst, app.Difference(i, same, i));
    EXPECT_LT(worst, 2.0) << "the most different frame";
    std::vector<videoframes::Still> holds[2];
    for (int k = 0; k < 2; ++k) {
        holds[k] = videoframes::FreezeDetect(k == 0 ? videos[0] : sameSize, 1.5);
        ASSERT_EQ(holds[k].size(), 1u) << "the cover's panel is held once, still";
    }
    EXPECT_NEAR(holds[0][0].start, holds[1][0].start, 1.0 / 30);
    EXPECT_NEAR(holds[0][0].end, holds[1][0].end, 1.0 / 30);
}

// The screen's template is built when the app starts, in English; the French chosen later in the options still
// reaches its message and its buttons.
TEST_F(AppRun, TheRenderingScreenSpeaksTheLanguageChosenInTheOptions) {
    const TemporaryHome home;
    RunResult r = Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "render-french.txt"), kScreensStillMissing,
                      "--camera synthetic");
    EXPECT_EQ(r.status, 0) << r.output;
}

}  // namespace
