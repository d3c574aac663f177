// comic-tool export on a saved two-page comic with music and one panel sound: the file is H.264 and AAC at 30
// frames a second, as long as the pages' durations and reading pauses, and the panel sound is heard at its
// panel's moment over the music.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "comic/ComicFile.h"
#include "comic/ComicViewFixture.h"
#include "comic/ContentCatalogues.h"
#include "platform/engine/Files.h"
#include "platform/speech/SpeechService.h"
#include "platform/video/VideoTest.h"
#include "presentation/ComicTitle.h"
#include "presentation/PageTravel.h"
#include "presentation/ReadingTime.h"
#include "presentation/SpeechElement.h"
#include "sound/PanelVoice.h"
#include "support/DecodedSound.h"
#include "support/Ebur128.h"
#include "support/VideoFrames.h"
#include "unlocks/Unlockable.h"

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
    // The app's settings the exports read: the words are not read aloud unless a test says so.
    std::string settings = "i\tReadAloud\t0\n";

    // Exports `comic` with comic-tool, with the app's data folder holding `settings`; the exit status.
    int Export(const fs::path& comic, const fs::path& video, const std::string& size = "") {
        const fs::path app = dataDir / "app";
        fs::create_directories(app);
        EXPECT_TRUE(engine::Files::WriteAtomic(app / "settings.txt", settings));
        const std::string cmd = "'" + std::string(QCM_BINARY_DIR) + "/comic-tool' export '" + comic.string() + "' '" +
                                video.string() + "' --data-dir '" + app.string() + "'" +
                                (size.empty() ? "" : " --size " + size) + " > /dev/null 2>&1";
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
        bool readAloud = false;
    };
    using enum EPanelSound;
    const std::vector<Case> cases = {
        {"music and sounds", {DoorOpen, Clanky_1, Bumblebrass_1, Juniper_2, Cobblestone_1}, -18, -14},
        // The words read aloud join the sounds, the music ducked under them, and the video keeps its loudness.
        {"music, sounds and voice", {DoorOpen, Clanky_1, Bumblebrass_1, Juniper_2, Cobblestone_1}, -18, -14, true},
        {"music and voice", {None, None, None, None, None}, -18, -14, true},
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
        settings = c.readAloud ? "" : "i\tReadAloud\t0\n";
        ASSERT_EQ(Export(file, video, "160x120"), 0) << c.what;
        const ebur128::Reading r = ebur128::MeasureFile(video);
        ASSERT_TRUE(r.error.empty()) << r.error;
        EXPECT_GE(r.integrated, c.lowest) << c.what;
        EXPECT_LE(r.integrated, c.highest) << c.what;
        EXPECT_LE(r.truePeak, -1.0) << c.what << ": held by the limiter, after the AAC coding";
    }
}

// The sound of a video in the band of a voice (300 Hz to 3.4 kHz), mixed down to one channel, as FFmpeg filters it.
Sound SpeechBand(const fs::path& file) {
    const std::string cmd = "ffmpeg -v error -i '" + file.string() +
                            "' -af highpass=f=300,lowpass=f=3400 -ac 1 -ar 48000 -f f32le - 2>/dev/null";
    Sound sound{48000, {}};
    FILE* pipe = ::popen(cmd.c_str(), "r");
    if (!pipe)
        return {};
    float block[4096];
    for (size_t n; (n = std::fread(block, sizeof(float), 4096, pipe)) > 0;)
        sound.samples.insert(sound.samples.end(), block, block + n);
    ::pclose(pipe);
    return sound;
}

// The first 10 ms from `from` on in which `sound` passes `level` and twice `under` (the same moment of another
// sound, when given), in seconds (-1 when none does before `to`).
double Onset(const Sound& sound, double from, double to, double level, const Sound* under = nullptr) {
    for (double t = std::max(0.0, from); t + 0.01 <= to; t += 0.01) {
        const double rms = sound.Rms(t, t + 0.01);
        if (rms > level && (!under || rms > 2 * under->Rms(t, t + 0.01)))
            return t;
    }
    return -1;
}

TEST_F(ComicExportTest, TheWordsAreReadAloudAtEachPanelsMomentInTheAppsLanguage) {
    // A cover and a page of two rows; each panel has a narration and a bubble (the second a thought), no sounds,
    // over quiet music.
    manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout2);
    Frame();
    DecorateAllPanels(0, 2);
    ComicData* comic = manager->currentComic();
    comic->backgroundMusic = EComicMusic::Wonderland;
    ASSERT_EQ(comic->panelList.size(), 3u);
    const struct {
        const char* language;  // as the settings keep it
        const char* code;
        std::vector<std::string> words;  // a narration and a bubble for each panel
    } languages[] = {
        {"English",
         "en",
         {"Once upon a time", "Hello, I am a robot", "Meanwhile in the garden", "Where is my ball?", "Later that day",
          "We did it!"}},
        {"French",
         "fr",
         {"Il \xC3\xA9tait une fois", "Bonjour, je suis un robot", "Pendant ce temps au jardin",
          "O\xC3\xB9 est mon ballon ?", "Plus tard ce jour-l\xC3\xA0", "On a r\xC3\xA9ussi !"}},
        {"Korean",
         "ko",
         {"\xEC\x98\x9B\xEB\x82\xA0 \xEC\x98\x9B\xEC\xA0\x81\xEC\x97\x90",
          "\xEC\x95\x88\xEB\x85\x95, \xEB\x82\x98\xEB\x8A\x94 \xEB\xA1\x9C\xEB\xB4\x87\xEC\x9D\xB4\xEC\x95\xBC",
          "\xEA\xB7\xB8\xEB\x8F\x99\xEC\x95\x88 \xEC\xA0\x95\xEC\x9B\x90\xEC\x97\x90\xEC\x84\x9C",
          "\xEB\x82\xB4 \xEA\xB3\xB5\xEC\x9D\x80 \xEC\x96\xB4\xEB\x94\x94 \xEC\x9E\x88\xEC\xA7\x80?",
          "\xEA\xB7\xB8\xEB\x82\xA0 \xEC\x98\xA4\xED\x9B\x84", "\xED\x95\xB4\xEB\x83\x88\xEB\x8B\xA4!"}},
    };
    auto* book = manager->comicObject->GetComponent<ComicBook>();
    const ComicLayout& cover = (*manager->m_LayoutMap)[comic->layouts[0]];
    const ComicLayout& rows = (*manager->m_LayoutMap)[comic->layouts[1]];
    const double pageChange = 2 * kFrame;

    for (const auto& language : languages) {
        SCOPED_TRACE(language.language);
        // The bubble after the narration (listed first here) tells that the narration is read first.
        std::vector<float> reading;
        std::vector<double> spoken;
        std::vector<double> leads;  // when each panel's voice first sounds, into its clip
        size_t r = 0;
        for (auto& page : book->comicBookPages) {
            for (auto& panel : page->panelList) {
                auto& record = comic->panelList[r];
                record->soundEffect = EPanelSound::None;
                ASSERT_EQ(record->narrationList.size(), 2u);
                record->narrationList[0]->type = int(r % 2);  // a speech bubble, or a thought
                record->narrationList[0]->text = language.words[2 * r + 1];
                record->narrationList[1]->type = 2;  // the narration
                record->narrationList[1]->text = language.words[2 * r];
                panel->SetData(record);
                reading.push_back(ReadingTime::Under(panel->transform()));
                const speech::Voice voice = r % 2 ? speech::Voice::Thought : speech::Voice::Speech;
                const std::vector<speech::SpeechLine> lines = {
                    {language.words[2 * r], language.code, speech::Voice::Speech},
                    {language.words[2 * r + 1], language.code, voice}};
                PanelVoice::Prepare(lines);
                speech::SpeechService::Shared().WaitIdle();
                const PanelVoice::Spoken made = PanelVoice::Join(lines);
                ASSERT_TRUE(made.ready && made.clip);
                spoken.push_back(made.clip->lengthSeconds());
                Sound line{made.clip->sampleRate(), {}};
                audio::SampleBuffer samples = *made.clip;
                samples.ConvertToFloat();
                line.samples = samples.samples();
                leads.push_back(Onset(line, 0, 1, 0.02));
                ++r;
            }
        }
        const fs::path file = dataDir / (std::string(language.code) + ".data");
        ASSERT_TRUE(ComicFile::Write(file, *comic));
        const fs::path aloud = dataDir / (std::string(language.code) + ".mp4");
        const fs::path silent = dataDir / (std::string(language.code) + "-off.mp4");
        settings = "s\tLanguage\t" + std::string(language.language) + "\n";
        ASSERT_EQ(Export(file, aloud, "160x120"), 0);
        settings += "i\tReadAloud\t0\n";
        ASSERT_EQ(Export(file, silent, "160x120"), 0);
        // The music alone, at every moment of the video read aloud: the same comic, not read aloud, whose words
        // (each followed by many spaces) take longer to read than the voice takes to say them.
        std::shared_ptr<ComicData> longer = ComicFile::Read(file);
        for (auto& record : longer->panelList) {
            for (auto& bubble : record->narrationList)
                *bubble->text += std::string(50, ' ');
        }
        const fs::path musicFile = dataDir / (std::string(language.code) + "-music.data");
        const fs::path musicAlone = dataDir / (std::string(language.code) + "-music.mp4");
        ASSERT_TRUE(ComicFile::Write(musicFile, *longer));
        ASSERT_EQ(Export(musicFile, musicAlone, "160x120"), 0);

        // Switched off, the video is as long as the words' reading time; read aloud, each pause lasts as long as
        // the voice and a moment more.
        std::vector<double> pauses;
        double quietLength = cover.duration + rows.duration + 2 * pageChange, length = quietLength;
        for (size_t i = 0; i < reading.size(); ++i) {
            // A pause ends on a frame.
            pauses.push_back(std::ceil(ReadingTime::WithSpeech(reading[i], spoken[i]) * 30 - 1e-3) / 30);
            quietLength += reading[i];
            length += pauses.back();
        }
        const videotest::Probe off = videotest::ProbeFile(silent), on = videotest::ProbeFile(aloud);
        EXPECT_NEAR(double(off.frames) / 30, quietLength, 3 * kFrame);
        EXPECT_NEAR(double(on.frames) / 30, length, 3 * kFrame);

        // Each panel's voice starts within two frames of its moment, in the band of a voice, well above the music
        // alone (the same video without the voice), and the next panel comes only after it has spoken.
        const Sound voice = SpeechBand(aloud), music = SpeechBand(musicAlone), unspoken = SpeechBand(silent);
        ASSERT_GT(voice.samples.size(), 0u);
        ASSERT_GT(double(music.samples.size()) / music.rate, length);
        const double bed = music.Rms(0, quietLength);
        EXPECT_GT(bed, 0.0005) << "the music is heard";
        const double moments[] = {
            PageTravel::Stops(cover, {1200, 1600})[0].arrival,
            PageTravel::TravelClip(cover, {1200, 1600})->length + pauses[0] + pageChange +
                PageTravel::Stops(rows, {1200, 1600})[0].arrival,
            PageTravel::TravelClip(cover, {1200, 1600})->length + pauses[0] + pageChange + pauses[1] +
                PageTravel::Stops(rows, {1200, 1600})[1].arrival,
        };
        for (size_t i = 0; i < 3; ++i) {
            const double onset = Onset(voice, moments[i] - 0.25, moments[i] + 1, 0.5 * bed, &music);
            EXPECT_NEAR(onset, moments[i] + leads[i], 2 * kFrame) << "panel " << i;
            const double end = onset + std::min(1.0, spoken[i]);
            EXPECT_GT(voice.Rms(onset, end), 3 * music.Rms(onset, end)) << "panel " << i;
            EXPECT_LT(unspoken.Rms(onset, end), 1.5 * music.Rms(onset, end)) << "panel " << i << ": switched off";
            if (i + 1 < 3) {
                const double from = moments[i] + spoken[i] + 0.05, to = moments[i + 1] - 2 * kFrame;
                EXPECT_LT(voice.Rms(from, to), 1.5 * music.Rms(from, to))
                    << "panel " << i << " is said before the next";
            }
        }

        // With the voice the video still has the loudness of online videos, its peaks held.
        const ebur128::Reading r128 = ebur128::MeasureFile(aloud);
        ASSERT_TRUE(r128.error.empty()) << r128.error;
        EXPECT_NEAR(r128.integrated, -16, 2);
        EXPECT_LE(r128.truePeak, -1.0);
    }
}

}  // namespace

TEST_F(ComicExportTest, AZoomedPanelShowsItsNeighboursAndTheVideoEndsOnThePage) {
    // A cover and a page of four panels, all photographed, without words (no reading pauses).
    manager->CreateBlankComic();
    manager->AddPage(EComicLayouts::Layout7);
    Frame();
    DecorateAllPanels(0, 0);
    ComicData* comic = manager->currentComic();
    ASSERT_TRUE(ComicFile::Write(dataDir / "four.data", *comic));
    ASSERT_EQ(Export(dataDir / "four.data", dataDir / "four.mp4"), 0);
    const videoframes::Frames video = videoframes::DecodeLuma(dataDir / "four.mp4");
    ASSERT_EQ(video.width, 640);
    ASSERT_GT(video.count(), 30u);
    const uint8_t background = video.At(0, 2, 2);  // the comic's colour around the page

    // The whole page is 1200 x 1600 units in a view 1664 units tall: its right edge stands at x = 493 of 640.
    // Held on the top-left panel, the page is zoomed twice over and its top-right panel reaches past that edge.
    const ComicLayout& cover = (*manager->m_LayoutMap)[comic->layouts[0]];
    const ComicLayout& four = (*manager->m_LayoutMap)[comic->layouts[1]];
    const double held = PageTravel::TravelClip(cover, {1200, 1600})->length + 2 * kFrame +
                        PageTravel::Stops(four, {1200, 1600})[0].arrival + 0.3;
    const size_t frame = static_cast<size_t>(held * 30);
    ASSERT_LT(frame, video.count());
    EXPECT_GT(video.ShareUnlike(frame, background, 12, 515, 100, 635, 380), 0.5)
        << "the neighbouring panel is drawn beyond the whole page's outline";

    // The last frame shows the last page whole, as the first frame of that page did.
    const size_t last = video.count() - 1;
    EXPECT_GT(video.ShareUnlike(last, background, 12, 160, 20, 480, 460), 0.5) << "the last frame shows the page";
}

TEST_F(ComicExportTest, AStoryComicShowsItsTitleReadsAsLongAsItsWordsAndPlaysItsMusic) {
    Unlockable unit;
    unit.storyIndex = EPremadeStory::WelcomeToQuillmoor;
    std::shared_ptr<ComicData> story = manager->CreateStoryStarter(unit);
    story->SetStoryStarter(true);
    Frame();
    const StoryStarter& starter = ContentCatalogues::Shared().storyStarters.at(unit.storyIndex);
    ASSERT_NE(starter.music, EComicMusic::None);
    EXPECT_EQ(story->backgroundMusic, starter.music) << "the comic takes the story's music";
    // The reading time of the story's words, as the views just made from the story hold them.
    float pause = 0;
    size_t bubbles = 0, panels = 0;
    for (auto& page : manager->comicObject->GetComponent<ComicBook>()->comicBookPages) {
        for (auto& panel : page->panelList) {
            pause += ReadingTime::Under(panel->transform());
            bubbles += panel->data->narrationList.size();
            ++panels;
        }
    }
    ASSERT_GT(pause, 1);
    const std::string title = ComicTitle(*story->coverData, *manager->m_StoryMap);
    ASSERT_EQ(title, "Welcome to Quillmoor!");
    ASSERT_NE(story->storyName(), title) << "the comic keeps the story's identifier as its name";

    // The story comic; the same named by hand with the story's title; and the same as a comic of the child's own.
    ASSERT_EQ(manager->SaveComic(), ESaveResult::Saved);
    ASSERT_TRUE(ComicFile::Write(dataDir / "story.data", *story));
    const std::optional<std::string> storyId = story->storyName();
    story->SetStoryName(title);
    ASSERT_TRUE(ComicFile::Write(dataDir / "named.data", *story));
    story->SetStoryName(storyId);
    story->SetStoryStarter(false);
    ASSERT_TRUE(ComicFile::Write(dataDir / "own.data", *story));
    for (const char* name : {"story", "named", "own"}) {
        const fs::path file = dataDir / (std::string(name) + ".data");
        ASSERT_EQ(Export(file, fs::path(file).replace_extension(".mp4"), "320x240"), 0) << name;
    }
    const videoframes::Frames shown = videoframes::DecodeLuma(dataDir / "story.mp4");
    const videoframes::Frames named = videoframes::DecodeLuma(dataDir / "named.mp4");
    const videoframes::Frames own = videoframes::DecodeLuma(dataDir / "own.mp4");

    // Its words are read once: as long as the pages' durations, each word pause once (a panel's pause ends on a
    // frame) and a page change of two frames between pages, just as long as the same comic of the child's own.
    double length = pause + 2 * 2 * kFrame;
    for (EComicLayouts layout : story->layouts)
        length += (*manager->m_LayoutMap)[layout].duration;
    EXPECT_NEAR(double(shown.count()) / 30, length, double(panels) * kFrame);
    EXPECT_EQ(shown.count(), own.count());
    // Reopened, each panel holds its bubbles once.
    manager->LoadComic(story->coverData->id);
    size_t views = 0;
    if (manager->comicObject)
        views = manager->comicObject->GetComponentsInChildren<SpeechElement>(true).size();
    EXPECT_EQ(views, bubbles);

    // The cover's banner shows the story's title, the very picture a comic named "Welcome to Quillmoor!" has, not
    // the identifier the comic keeps.
    ASSERT_EQ(named.count(), shown.count());
    const int x0 = shown.width * 80 / 320, x1 = shown.width * 240 / 320;
    const int y0 = shown.height * 8 / 240, y1 = shown.height * 56 / 240;
    double worst = 0;
    for (size_t i = 0; i < shown.count(); ++i) {
        for (double d : shown.SquareDifferences(i, named, i, x0, y0, x1, y1))
            worst = std::max(worst, d);
    }
    EXPECT_LT(worst, 4.0) << "the most different square of the title banner";

    // And the music is heard.
    const Sound heard = DecodeSound(dataDir / "story.mp4");
    ASSERT_GT(heard.rate, 0);
    EXPECT_GT(heard.Rms(0, length), 0.003);
}
