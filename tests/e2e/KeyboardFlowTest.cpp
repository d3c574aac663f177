// Typing and keys in the real app: a speech bubble's text typed on the on-screen keyboard, which closes at done,
// goes into the saved comic; and a whole comic made, rendered and saved with the keyboard alone.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "AppRun.h"
#include "support/TemporaryHome.h"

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

// What ffprobe says about a video: its streams and its length, as JSON; empty when it cannot read the file.
nlohmann::json Probe(const fs::path& video, const fs::path& out) {
    const std::string cmd =
        "ffprobe -v error -show_entries stream=codec_type,codec_name,width,height:format=duration "
        "-of json '" +
        video.string() + "' > '" + out.string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        return {};
    return nlohmann::json::parse(ReadFile(out), nullptr, false);
}

TEST_F(AppRun, AComicIsMadeRenderedAndSavedWithTheKeyboardAlone) {
    const TemporaryHome home;
    RunResult r = Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "keyboard-only.txt"), kScreensStillMissing,
                      "--camera synthetic");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(ReadFile(dir / "data" / "settings.txt").find("WindowFullScreen\t1"), std::string::npos)
        << "full screen was switched on, off and on again";

    const nlohmann::json comic = nlohmann::json::parse(DumpFile(dir / "data" / "comic_0.data"));
    const nlohmann::json& panel = comic.at("panelList").at(0);
    EXPECT_TRUE(panel.at("pixels").is_string()) << "the cover's panel holds the photo";
    EXPECT_EQ(panel.at("stickerList").size(), 1u);
    ASSERT_EQ(panel.at("narrationList").size(), 1u);
    EXPECT_EQ(panel.at("narrationList")[0].at("text"), "Hello there");

    std::vector<fs::path> videos;
    for (const auto& e : fs::directory_iterator(home.path() / "Videos" / "Quillmoor Comics"))
        videos.push_back(e.path());
    ASSERT_EQ(videos.size(), 1u);
    const nlohmann::json probe = Probe(videos[0], dir / "probe.json");
    ASSERT_TRUE(probe.is_object()) << "ffprobe cannot read " << videos[0];
    ASSERT_EQ(probe.at("streams").size(), 2u);
    EXPECT_EQ(probe["streams"][0].at("codec_name"), "h264");
    EXPECT_EQ(probe["streams"][0].at("width"), 640);
    EXPECT_EQ(probe["streams"][1].at("codec_name"), "aac");
    EXPECT_GT(std::stod(probe.at("format").at("duration").get<std::string>()), 3.0) << "the cover lasts 3 s";
}

}  // namespace
