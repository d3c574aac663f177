// Making the movie in the real app: a photographed comic rendered from the editor's Done button, saved to the
// user's videos folder, watched in the full-screen player, and left with Done.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AppRun.h"
#include "platform/video/VideoDecoder.h"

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
    const fs::path exported = dir / "exported.mp4";
    const std::string cmd = "'" + std::string(QCM_BINARY_DIR) + "/comic-tool' export '" +
                            (dir / "data" / "comic_0.data").string() + "' '" + exported.string() +
                            "' --size 320x240 > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    video::VideoDecoder tool;
    ASSERT_TRUE(tool.Open(exported, error, 48000, 2)) << error;
    EXPECT_EQ(tool.width(), 320);
    EXPECT_EQ(tool.height(), 240);
    EXPECT_NEAR(tool.duration(), double(pictures) / 30, 0.2);
    EXPECT_FALSE(fs::exists(exported.string() + ".part"));
}

}  // namespace
