/*
 * Plays clips through an AudioSource and an AudioListener and checks the mixed samples, with a
 * capturing output in place of a sound device. The fixture fixes game time at 30 frames a second,
 * so one Frame mixes 1600 sample frames at 48000 Hz, however long it really takes. Generated clips
 * hold a constant value, which makes the expected level a plain product of the volumes. Further
 * tests cover disabling, copying and loading by path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSettings.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "support/EngineTest.h"

using namespace audio;
using engine::GameObject;

namespace {

// Stands in for a sound device: keeps everything the listener sends.
class CaptureOutput : public AudioOutput {
public:
    std::vector<float> samples;
    int rate = 0, channels = 0;
    // Appends across frames, while rate and channels keep those of the latest call.
    void Write(std::span<const float> s, int r, int c) override {
        samples.insert(samples.end(), s.begin(), s.end());
        rate = r;
        channels = c;
    }
    // Also gives 0 when nothing was written, so silence and no output look alike here.
    float Peak() const {
        float p = 0;
        for (float v : samples)
            p = std::max(p, std::fabs(v));
        return p;
    }
};

// Makes a mono clip with one value throughout, so the output level does not depend on which part
// is heard. The length is cut to whole samples: 0.5 s at 48000 gives 24000.
AudioClip* Constant(float value, float seconds, int rate = 48000) {
    AudioClip* clip = AudioClip::Create("const", static_cast<int>(seconds * rate), 1, rate);
    std::vector<float> data(static_cast<size_t>(clip->samples()), value);
    clip->SetData(std::span<const float>(data), 0);
    return clip;
}

class AudioSourceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AudioClip::RegisterLoader();
        output = std::make_shared<CaptureOutput>();
        AudioSettings::SetOutput(output);
        GameObject* ears = GameObject::Create("Ears");
        ears->AddComponent<AudioListener>();
        source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        engine::Time::SetCaptureFramerate(30);
    }
    void TearDown() override {
        // Detaches the capture output before the base class cleans up, so nothing more is written
        // to it.
        AudioSettings::SetOutput(nullptr);
        EngineTest::TearDown();
    }
    std::shared_ptr<CaptureOutput> output;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, ListenerMixesExactlyTheGameTimeOfEachFrame) {
    Frame(3);
    // Drops what the first frames wrote, so the count covers exactly 30 frames: 30 * 1600 * 2
    // channels = 96000. No clip is playing, so silence is sent at full length too.
    output->samples.clear();
    Frame(30);
    EXPECT_EQ(output->rate, 48000);
    EXPECT_EQ(output->channels, 2);
    EXPECT_EQ(output->samples.size(), 48000u * 2);  // one second of game time at 30 frames a second
}

TEST_F(AudioSourceTest, OneShotAtVolumeReachesTheOutputAndEndsInGameTime) {
    Frame();
    source->SetVolume(0.5f);
    source->PlayOneShot(Constant(0.8f, 0.5f), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    Frame(3);
    // The source's volume and the one-shot's own multiply: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_NEAR(output->Peak(), 0.8f * 0.5f * 0.5f, 1e-5);
    Frame(13);  // 16 frames of 1/30 s: past the half second
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, TappedSourceIsHeardByTheTapOnly) {
    Frame();
    source->SetMute(true);
    std::vector<float> tapped;
    // The tap gets the signal unmuted and as interleaved stereo, although the clip is mono: 2
    // frames * 1600 * 2 = 6400 values. It writes into a local vector, so it must not run after
    // that is gone.
    source->SetTap([&](std::span<const float> s, int, int) { tapped.insert(tapped.end(), s.begin(), s.end()); });
    source->SetClip(Constant(0.3f, 2.0f));
    source->Play();
    Frame(2);
    EXPECT_EQ(tapped.size(), 2u * 1600 * 2);
    EXPECT_NEAR(*std::max_element(tapped.begin(), tapped.end()), 0.3f, 1e-5);
    EXPECT_EQ(output->Peak(), 0.0f);
    source->ClearTap();
    source->SetMute(false);
    Frame();
    // The peak spans all frames so far, but the earlier ones were just found silent, so 0.3 comes
    // from this one.
    EXPECT_NEAR(output->Peak(), 0.3f, 1e-5);
}

TEST_F(AudioSourceTest, DisablingStopsAndADisabledSourceDoesNotPlay) {
    source->SetClip(Constant(0.3f, 2.0f));
    // Looping rules out the end of the clip as the reason for the stop.
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    engine::Debug::Capture log;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "disabled or inactive"));
    source->SetEnabled(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, VolumeClampsAndCopiesKeepSettingsButNotPlayback) {
    source->SetVolume(1.7f);
    EXPECT_EQ(source->volume(), 1.0f);
    source->SetVolume(-0.2f);
    EXPECT_EQ(source->volume(), 0.0f);
    source->SetVolume(0.25f);
    source->SetLoop(true);
    source->SetClip(Constant(0.3f, 1.0f));
    source->Play();
    AudioSource* copy = engine::Object::Instantiate(source);
    EXPECT_EQ(copy->volume(), 0.25f);
    EXPECT_TRUE(copy->loop());
    // Compares pointers: the copy shares the clip and does not duplicate its samples.
    EXPECT_EQ(copy->clip(), source->clip());
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, ClipsLoadByResourcePath) {
    auto* pop = engine::Resources::Load<AudioClip>("sounds/Pop");
    ASSERT_TRUE(pop);
    EXPECT_EQ(pop->name, "Pop");
    EXPECT_GT(pop->length(), 0.1f);
    auto* music = engine::Resources::Load<AudioClip>("music/Adventure");
    ASSERT_TRUE(music);
    EXPECT_GT(music->length(), 30.0f);
}

TEST_F(AudioSourceTest, MissingOrCorruptClipLeavesTheSourceSilentWithAReason) {
    const auto content = dataDir / "content";
    std::filesystem::create_directories(content / "sounds");
    // The first 12 bytes look like a RIFF header, but the 7 after them are too few for an 8-byte
    // chunk header, so no format chunk can be found.
    std::ofstream(content / "sounds/Broken.wav") << "RIFF....WAVEnothing";
    engine::Application::SetStreamingAssetsPath(content);
    engine::Debug::Capture log;
    EXPECT_EQ(engine::Resources::Load<AudioClip>("sounds/Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "sounds/Nowhere"));
    AudioClip* broken = engine::Resources::Load<AudioClip>("sounds/Broken");
    EXPECT_EQ(broken, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Broken.wav: no format chunk"));
    // Here broken is nullptr, which the source takes as having no clip; Play then leaves it
    // stopped.
    source->SetClip(broken);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    Frame(2);
    EXPECT_EQ(output->Peak(), 0.0f);
}
