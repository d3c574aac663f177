// comic-tool export on a saved two-page comic with music and one panel sound: the file is H.264 and AAC at 30
// frames a second, as long as the pages' durations and reading pauses, and the panel sound is heard at its
// panel's moment over the music.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "comic/ComicFile.h"
#include "comic/ComicViewFixture.h"
#include "platform/video/VideoTest.h"
#include "presentation/PageTravel.h"
#include "presentation/ReadingTime.h"
#include "support/DecodedSound.h"
#include "support/Ebur128.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 30;

// The sound of a video mixed down to one channel.
struct Sound {
    int rate = 0;
    std::vector<float> samples;

    // Root mean square of the sound from `from` to `to` seconds.
    double Rms(double from, double to) const {
        const auto a = static_cast<size_t>(std::max(0.0, from) * rate);
        const auto b = std::min(samples.size(), static_cast<size_t>(std::max(0.0, to) * rate));
        double sum = 0;
        for (size_t i = a; i < b; ++i)
            sum += double(samples[i]) * samples[i];
        return b > a ? std::sqrt(sum / double(b - a)) : 0;
    }
};

Sound DecodeSound(const fs::path& file) {
    const DecodedSound decoded = DecodedSound::Of(file);
    return {decoded.rate, decoded.Mono()};
}

class ComicExportTest : public ComicViewFixture {
protected:
    // Exports `comic` with comic-tool; the exit status.
    int Export(const fs::path& comic, const fs::path& video, const std::string& size = "") {
        const std::string cmd = "'" + std::string(QCM_BINARY_DIR) + "/comic-tool' export '" + comic.string() + "' '" +
                                video.string() + "'" + (size.empty() ? "" : " --size " + size) + " > /dev/null 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(ComicExportTest, APanelSoundIsHeardAtItsPanelsMomentOverTheMusic) {
    // A cover and a page of two rows; every panel has a photo and one bubble whose words make a reading pause.
    manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout2);
    Frame();
    DecorateAllPanels(0, 1);
    auto* book = manager->comicObject->GetComponent<ComicBook>();
    ASSERT_EQ(book->comicBookPages.size(), 2u);
    std::vector<float> pauses;  // reading pause of each panel, in playback order
    for (auto& page : book->comicBookPages) {
        for (auto& panel : page->panelList)
            pauses.push_back(ReadingTime::Under(panel->transform()));
    }
    ASSERT_EQ(pauses.size(), 3u);
    ASSERT_GT(pauses[1], 0.5f) << "the pause before the sounding panel moves it on";

    // Quiet music, and one short, loud sound on the second panel of the second page.
    ComicData* comic = manager->currentComic();
    comic->backgroundMusic = EComicMusic::Wonderland;
    for (auto& record : comic->panelList)
        record->soundEffect = EPanelSound::None;
    ASSERT_TRUE(ComicFile::Write(dataDir / "music-only.data", *comic));
    comic->panelList[2]->soundEffect = EPanelSound::Clanky_1;
    ASSERT_TRUE(ComicFile::Write(dataDir / "with-sound.data", *comic));

    ASSERT_EQ(Export(dataDir / "with-sound.data", dataDir / "with-sound.mp4"), 0);
    // The music alone, with a smaller picture: the sound does not depend on it.
    ASSERT_EQ(Export(dataDir / "music-only.data", dataDir / "music-only.mp4", "160x120"), 0);
    const videotest::Probe video = videotest::ProbeFile(dataDir / "with-sound.mp4");
    const Sound heard = DecodeSound(dataDir / "with-sound.mp4");
    const Sound music = DecodeSound(dataDir / "music-only.mp4");

    EXPECT_EQ(video.video, AV_CODEC_ID_H264);
    EXPECT_EQ(video.audio, AV_CODEC_ID_AAC);
    EXPECT_EQ(video.width, 640);  // half the 1280 x 960 window
    EXPECT_EQ(video.height, 480);
    EXPECT_NEAR(video.fps, 30, 0.01);
    // The pages' durations and reading pauses, and two frames for each page change (the last one ends the
    // playback).
    const ComicLayout& cover = (*manager->m_LayoutMap)[comic->layouts[0]];
    const ComicLayout& rows = (*manager->m_LayoutMap)[comic->layouts[1]];
    const double pageChange = 2 * kFrame;
    const double length = cover.duration + rows.duration + pauses[0] + pauses[1] + pauses[2] + 2 * pageChange;
    EXPECT_NEAR(double(video.frames) / 30, length, 2 * kFrame);

    // The sounding panel is reached after the cover's travel and pause, the page change, the page's first panel
    // with its pause, and the travel on to the second panel.
    const double moment = PageTravel::TravelClip(cover, {1200, 1600})->length + pauses[0] + pageChange + pauses[1] +
                          PageTravel::Stops(rows, {1200, 1600})[1].arrival;
    ASSERT_EQ(heard.rate, video.sampleRate);
    ASSERT_GT(heard.rate, 0);
    ASSERT_EQ(heard.samples.size(), music.samples.size());
    const double quiet = music.Rms(0, length);
    EXPECT_GT(quiet, 0.003) << "the music is heard";
    // Until the moment both tracks carry the same music; from it on the sound rises well above the music (a bed at
    // least 6 LU under it), and a little later it has ended.
    EXPECT_NEAR(heard.Rms(moment - 1.5, moment - 2 * kFrame), music.Rms(moment - 1.5, moment - 2 * kFrame),
                0.05 * quiet);
    EXPECT_GT(heard.Rms(moment, moment + 0.3), 2 * music.Rms(moment, moment + 0.3));
    EXPECT_NEAR(heard.Rms(moment + 1.5, length), music.Rms(moment + 1.5, length), 0.05 * quiet);
    // The sound starts within two frames of the moment.
    size_t onset = 0;
    while (onset < heard.samples.size() && std::fabs(heard.samples[onset] - music.samples[onset]) < 0.01f)
        ++onset;
    EXPECT_NEAR(double(onset) / heard.rate, moment, 2 * kFrame);
}

TEST_F(ComicExportTest, TheVideoIsAsLoudAsOnlineVideosWithTheMusicUnderThePanelSounds) {
    // A cover and two pages of two panels, music and a sound in every panel; judged by FFmpeg's EBU R 128 meter.
    manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout2);
    manager->AddPage(EComicLayouts::Layout2);
    Frame();
    DecorateAllPanels(0, 1);
    ComicData* comic = manager->currentComic();
    ASSERT_EQ(comic->panelList.size(), 5u);
    comic->backgroundMusic = EComicMusic::Adventure;
    struct Case {
        std::string what;
        std::vector<EPanelSound> sounds;
        double lowest, highest;  // LUFS
    };
    using enum EPanelSound;
    const std::vector<Case> cases = {
        {"music and sounds", {DoorOpen, Clanky_1, Bumblebrass_1, Juniper_2, Cobblestone_1}, -18, -14},
        // Sharp sounds (soft for their peaks) that the mix raises until their peaks pass full scale; it raises them
        // only so far, so that the limiter never flattens them, and a comic of nothing else is a little quieter.
        {"loud sounds", {Redcap_1, Rumbleroot_3, Fizzlewing_2, Periwinkle_1, Cinderpaw_2}, -20, -14},
        // The music alone is a bed well under the sounds, and still clearly heard.
        {"music alone", {None, None, None, None, None}, -24, -18},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.sounds.size(); ++i)
            comic->panelList[i]->soundEffect = c.sounds[i];
        const fs::path file = dataDir / (c.what + ".data"), video = dataDir / (c.what + ".mp4");
        ASSERT_TRUE(ComicFile::Write(file, *comic));
        ASSERT_EQ(Export(file, video, "160x120"), 0) << c.what;
        const ebur128::Reading r = ebur128::MeasureFile(video);
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_GE(r.integrated, c.lowest) << c.what;
        EXPECT_LE(r.integrated, c.highest) << c.what;
        EXPECT_LE(r.truePeak, -1.0) << c.what << ": held by the limiter, after the AAC coding";
    }
}

}  // namespace
