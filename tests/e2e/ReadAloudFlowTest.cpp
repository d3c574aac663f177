// Reading aloud in the real app: a child types a speech bubble, taps the speaking head beside the words, and renders
// the comic; the movie says the words at the panel's moment, waits for the voice before it ends, and is as loud as
// online videos. With Read aloud switched off in Options, the same comic's movie is silent and shorter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "AppRun.h"
#include "support/DecodedSound.h"
#include "support/Ebur128.h"
#include "support/TemporaryHome.h"

namespace {

using namespace e2e;

constexpr const char* kWords = "Look, my robot can fly";

// A one-panel comic photographed and given a speech bubble, its words spoken once in the editor, then rendered and
// saved; `options` runs first, from the main menu.
std::string Script(const std::string& options) {
    return "wait screen Screen_MainMenu\n"
           "wait screen Popup_FTUEHome\n"
           "tap **/BTN_Button1\n"
           "wait screen Screen_MainMenu\n" +
           options +
           "tap **/BTN_CreateComic\n"
           "wait screen Screen_EditComic\n"
           "wait screen Popup_FTUEEditComic\n"
           "tap **/TXT_PageCount\n"
           "wait 1s\n"
           "tap **/BTN_Panel01\n"
           "wait screen Popup_TakePicture\n"
           "wait 2s\n"
           "tap **/BTN_Camera\n"
           "wait screen Popup_EditPanel\n"
           "wait screen Popup_FTUEEditPanel\n"
           "tap **/IMG_Hand\n"
           "wait screen Popup_EditPanel\n"
           "tap **/BTN_Text\n"
           "wait 1s\n"
           "tap **/TOGGLE_SpeechBubble\n"
           "wait 1s\n"
           "type " +
           std::string(kWords) +
           "\n"
           "tap **/BTN_SpeakText\n"
           "wait 3s\n"
           "tap **/BTN_Back\n"
           "wait screen Screen_EditComic\n"
           "wait 1s\n"
           "tap **/BTN_Done\n"
           "wait screen Screen_Rendering\n"
           "wait 15s\n"
           "expect active **/BTN_PlayMovie\n"
           "tap **/BTN_SaveOnDevice\n"
           "wait 5\n"
           "quit\n";
}

// The first 10 ms block of `samples` (mono) from which the sound passes `level`, in seconds; -1 when none does.
double Onset(const DecodedSound& sound, float level) {
    const std::vector<float> mono = sound.Mono();
    const size_t block = size_t(sound.rate / 100);
    for (size_t at = 0; at + block <= mono.size(); at += block) {
        double sum = 0;
        for (size_t i = at; i < at + block; ++i)
            sum += double(mono[i]) * mono[i];
        if (std::sqrt(sum / double(block)) > level)
            return double(at) / sound.rate;
    }
    return -1;
}

class ReadAloudFlow : public AppRun {
protected:
    // The one video the run saved in the videos folder.
    fs::path Render(const TemporaryHome& home, const std::string& options) {
        const RunResult r = Run(Script(options), kScreensStillMissing, "--camera synthetic");
        EXPECT_EQ(r.status, 0) << r.output;
        std::vector<fs::path> videos;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(home.path() / "Videos" / "Quillmoor Comics", ec))
            videos.push_back(e.path());
        EXPECT_EQ(videos.size(), 1u);
        return videos.empty() ? fs::path() : videos[0];
    }
};

TEST_F(ReadAloudFlow, TheMovieSaysTheBubblesWordsAndWaitsForThem) {
    // How long the voice takes to say the words, as comic-tool says them and ffprobe measures them.
    const std::string say = "'" + std::string(QCM_BINARY_DIR) + "/comic-tool' say '" + kWords + "' '" +
                            (dir / "words.wav").string() + "' > /dev/null && ffprobe -v error -show_entries " +
                            "format=duration -of csv=p=0 '" + (dir / "words.wav").string() + "'";
    FILE* pipe = ::popen(say.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    double spoken = 0;
    ASSERT_EQ(std::fscanf(pipe, "%lf", &spoken), 1);
    ::pclose(pipe);
    ASSERT_GT(spoken, 1.0);

    fs::path aloud, silent;
    {
        const TemporaryHome home;
        aloud = dir / "aloud.mp4";
        fs::rename(Render(home, ""), aloud);
    }
    fs::remove_all(dir / "data");
    {
        const TemporaryHome home;
        silent = dir / "silent.mp4";
        fs::rename(Render(home,
                          "tap **/BTN_Options\n"
                          "wait screen Screen_Options\n"
                          "tap **/TOGGLE_ReadAloud\n"
                          "key escape\n"
                          "wait screen Screen_MainMenu\n"),
                   silent);
    }

    // Read aloud: the voice starts at the panel's moment, after the camera has come to it, and the movie goes on
    // at least until it has spoken; the video is as loud as online videos, its peaks held.
    const DecodedSound heard = DecodedSound::Of(aloud), quiet = DecodedSound::Of(silent);
    ASSERT_GT(heard.rate, 0);
    ASSERT_GT(quiet.rate, 0);
    const double onset = Onset(heard, 0.01f);
    ASSERT_GT(onset, 0.2) << "the voice waits for the panel's moment";
    const double length = double(heard.samples.size()) / heard.channels / heard.rate;
    const double quietLength = double(quiet.samples.size()) / quiet.channels / quiet.rate;
    EXPECT_GE(length, onset + spoken + 0.3 - 0.1);
    const ebur128::Reading r = ebur128::MeasureFile(aloud);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_NEAR(r.integrated, -16, 2);
    EXPECT_LE(r.truePeak, -1.0);

    // Switched off: no voice, and only the reading pause of the words.
    EXPECT_LT(Onset(quiet, 0.01f), 0) << "nothing is said";
    EXPECT_LT(quietLength, length - 1.0);
}

}  // namespace
