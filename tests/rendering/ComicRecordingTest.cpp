/*
 * Drives a real recording of a small scene through to the finished file, then opens that file with
 * a decoder to check picture size, length and sound. The fixture supplies what a recording needs:
 * a listener, a camera with a plain background and a looping tone. Recording borrows the engine's
 * clock and frame rate, so the test reads them before, during and after Stop. A second test needs
 * no engine and checks the bit rate and quality chosen for given picture sizes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Screen.h"
#include "platform/video/VideoDecoder.h"
#include "rendering/ComicRecording.h"
#include "support/EngineTest.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {

class ComicRecordingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        graphics::Screen::SetResolution(1280, 960);
        engine::GameObject::Create("Listener")->AddComponent<audio::AudioListener>();
        camera = engine::GameObject::Create("RenderCamera")->AddComponent<graphics::Camera>();
        camera->backgroundColor = {0.2f, 0.6f, 0.9f, 1};
        const int rate = audio::AudioSettings::outputSampleRate();
        // One second of mono sound: as many samples as the rate has per second. The 220 Hz sine
        // fits a whole number of periods into it, so the loop joins without a jump.
        auto* clip = audio::AudioClip::Create("hum", rate, 1, rate);
        std::vector<float> data(size_t(clip->samples()));
        for (size_t i = 0; i < data.size(); ++i)
            data[i] = 0.3f * float(std::sin(2 * M_PI * 220 * double(i) / rate));
        clip->SetData(std::span<const float>(data), 0);
        music = engine::GameObject::Create("Music")->AddComponent<audio::AudioSource>();
        music->SetClip(clip);
        music->SetLoop(true);
        music->Play();
    }

    graphics::Camera* camera = nullptr;
    audio::AudioSource* music = nullptr;
    std::optional<std::string> created, failed;
};

TEST_F(ComicRecordingTest, RecordsHalfTheScreenAtAFixedStepAndGivesTimeBack) {
    engine::Application::SetTargetFrameRate(30);
    ComicRecording recording(
        camera, {music}, ComicRecording::Settings(0, 0, dataDir / "comic.mp4"),
        [&](const std::string& p) { created = p; }, [&](const std::string& w) { failed = w; });
    EXPECT_EQ(engine::Time::captureFramerate(), 30);
    // While recording, the target of 30 is halved to 15, and Stop must put 30 back.
    EXPECT_EQ(engine::Application::targetFrameRate(), 15);
    const float before = engine::Time::time();
    // 45 frames at a fixed step of 1/30 s make 1.5 s of engine time.
    Frame(45);
    EXPECT_NEAR(engine::Time::time() - before, 1.5f, 1e-3f);  // whatever the host's own step is
    recording.Stop();
    EXPECT_EQ(engine::Time::captureFramerate(), 0);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_FALSE(recording.isRecording());
    // Stop does not promise a finished file. The wait lets the recorder end its work, and one more
    // frame has to run before the test looks at the callbacks' results.
    recording.recorder()->WaitForCompletion();
    Frame();
    ASSERT_TRUE(created) << failed.value_or("");

    video::VideoDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(*created, error, 48000, 2)) << error;
    EXPECT_EQ(decoder.width(), 640);
    EXPECT_EQ(decoder.height(), 480);
    // The length may be off by two frames, 2/30 s or about 0.067 s.
    EXPECT_NEAR(decoder.duration(), 1.5, 2.0 / 30);
    EXPECT_TRUE(decoder.hasSound());
}

TEST(ComicRecordingSettings, ConstantQualityUnderACapThatGrowsWithLargerPictures) {
    struct Case {
        int width, height;
        int64_t cap;
    };
    // The cap follows the pixel count from 640 x 480 up: 1280 x 960 has 4 times the pixels, so 4 x
    // 2500000 = 10000000, and 1920 x 1080 has 6.75 times, so 16875000. Below that size it stays at
    // 2500000, as 320 x 240 shows.
    for (const Case c :
         {Case{640, 480, 2500000}, Case{320, 240, 2500000}, Case{1280, 960, 10000000}, Case{1920, 1080, 16875000}}) {
        const video::RecorderSettings s = ComicRecording::Settings(c.width, c.height);
        EXPECT_EQ(s.maxVideoBitRate, c.cap) << c.width << " x " << c.height;
        EXPECT_EQ(s.videoBufferBits, c.cap);
        EXPECT_GE(s.quality, 18);
        EXPECT_LE(s.quality, 20);
    }
}

}  // namespace
