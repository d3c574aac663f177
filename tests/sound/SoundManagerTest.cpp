/*
 * Exercises SoundManager and the players that animation events call, with the mixed sound caught
 * in memory. The fixture fixes the frame step and installs the capturing output before a test
 * creates the manager. Tests then play something, run frames, and look at the channel's state or
 * at the captured samples. Those about recordings tap the music channel instead, since that is
 * where the recorded sound is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/ClipBuilder.h"
#include "platform/animation/ControllerBuilder.h"
#include "platform/audio/AudioSettings.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Enum.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "sound/AnimationSoundPlayer.h"
#include "sound/IgnoreSoundPlayer.h"
#include "sound/RecordingLevels.h"
#include "sound/SoundManager.h"
#include "support/Ebur128.h"
#include "support/EngineTest.h"

namespace {

// Appends each block to one growing buffer and ignores the format arguments. Nothing clears it, so
// a peak taken from it covers everything since the fixture was set up.
class CaptureOutput : public audio::AudioOutput {
public:
    std::vector<float> samples;
    void Write(std::span<const float> s, int, int) override { samples.insert(samples.end(), s.begin(), s.end()); }
};

// The largest absolute sample, so negative swings count too. An empty buffer gives 0, the same as
// silence.
float Peak(const std::vector<float>& v) {
    float p = 0;
    for (float x : v)
        p = std::max(p, std::fabs(x));
    return p;
}

class SoundManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // With a fixed step, frame counts become exact times: Frame(3) is 0.1 s of game time.
        engine::Time::SetCaptureFramerate(30);
        output = std::make_shared<CaptureOutput>();
        audio::AudioSettings::SetOutput(output);
    }
    void TearDown() override {
        audio::AudioSettings::SetOutput(nullptr);
        EngineTest::TearDown();
    }
    // Creates the manager from its template, as start-up does.
    SoundManager* Create() {
        SoundManager::RegisterTemplate();
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("SoundManager"));
        return SoundManager::Instance();
    }
    // Gives a readable placeholder for a null clip, so a name comparison fails with a message
    // instead of crashing the test.
    static std::string ClipName(audio::AudioSource* s) { return s->clip() ? s->clip()->name : "(none)"; }

    std::shared_ptr<CaptureOutput> output;
};

}  // namespace

TEST_F(SoundManagerTest, FirstStartVolumesAndMusicAtTheirProduct) {
    SoundManager* m = Create();
    EXPECT_FLOAT_EQ(m->soundVolume(), 0.663f);
    EXPECT_FLOAT_EQ(m->musicVolume(), 0.0676415f);
    EXPECT_FLOAT_EQ(m->musicAudioSource->volume(), 0.0676415f);
    EXPECT_FLOAT_EQ(m->soundAudioSource->volume(), 0.663f);
    m->PlayMusic(EComicMusic::Chirpy);
    // Starting music brings in the effects volume as a factor: 0.0676415 * 0.663 is about 0.0448,
    // where the channel held 0.0676415 before.
    EXPECT_FLOAT_EQ(m->musicAudioSource->volume(), 0.0676415f * 0.663f);
    EXPECT_EQ(ClipName(m->musicAudioSource), "Chirpy");
    EXPECT_TRUE(m->musicAudioSource->isPlaying());
    EXPECT_TRUE(m->musicAudioSource->loop());
    EXPECT_EQ(m->currentTrack, EComicMusic::Chirpy);
    Frame(3);
    const float peak = Peak(output->samples);
    // The lower bound proves that sound arrived at all; the upper one that the channel volume was
    // applied, as a full-scale sample of 1.0 can come out at no more than about 0.0448.
    EXPECT_GT(peak, 0.0f);
    EXPECT_LE(peak, 0.0676415f * 0.663f);

    m->StopMusic();
    EXPECT_FALSE(m->musicAudioSource->isPlaying());
    // Stopping leaves the source enabled and the track remembered; only the playing ends.
    EXPECT_TRUE(m->musicAudioSource->enabled());
    EXPECT_EQ(m->currentTrack, EComicMusic::Chirpy);
}

TEST_F(SoundManagerTest, StoredEffectsVolumeIsUsedAndZeroSilencesEverything) {
    // Stored before Create, so that the manager finds it when it starts.
    engine::PlayerPrefs::SetFloat(SoundManager::PREF_SOUND, 0.0f);
    SoundManager* m = Create();
    EXPECT_EQ(m->soundVolume(), 0.0f);
    m->PlaySound(EPanelSound::Pop);
    m->PlayMusic(EComicMusic::Adventure);
    // A volume of zero mutes the sound but does not keep it from playing, so the silence measured
    // below comes from the gain.
    EXPECT_TRUE(m->soundAudioSource->isPlaying());
    EXPECT_EQ(m->musicAudioSource->volume(), 0.0f);
    Frame(3);
    EXPECT_EQ(Peak(output->samples), 0.0f);
}

TEST_F(SoundManagerTest, PlaySoundByName) {
    SoundManager* m = Create();
    m->PlaySound("UIClick");
    EXPECT_EQ(ClipName(m->soundAudioSource), "UIClick");
    EXPECT_TRUE(m->soundAudioSource->isPlaying());
    // Stopped first, so that a bad name which started anything would show up as playing.
    m->soundAudioSource->Stop();
    // Names must match exactly: an empty name, wrong case, an unknown name and a number as text
    // are all ignored, and the former clip stays on the channel.
    for (const char* name : {"", "uiclick", "Nope", "80"}) {
        m->PlaySound(name);
        EXPECT_FALSE(m->soundAudioSource->isPlaying()) << name;
        EXPECT_EQ(ClipName(m->soundAudioSource), "UIClick") << name;
    }
    // The name shown for a sound can differ from the one PlaySound accepts: "Click" against
    // "UIClick".
    EXPECT_EQ(m->GetSoundName(EPanelSound::UIClick), "Click");
}

TEST_F(SoundManagerTest, ANewSoundReplacesThePlayingOneAndAMissingClipIsSilent) {
    SoundManager* m = Create();
    m->PlaySound(EPanelSound::DoorOpen);
    Frame();
    m->PlaySound(EPanelSound::Pop);
    EXPECT_EQ(ClipName(m->soundAudioSource), "Pop");
    // The frame run before moved DoorOpen on by about 0.033 s, so a time near zero shows that Pop
    // began at its own start.
    EXPECT_LT(m->soundAudioSource->time(), 0.001f);

    // The edit goes into a copy, which leaves the manager's first map as it was. Keys and values
    // are parallel lists, so the index of LevelUp in one finds its entry in the other.
    auto map = std::make_shared<PanelSoundMap>(*m->m_SoundMap);
    for (size_t i = 0; i < map->m_SerializedT.size(); ++i)
        if (map->m_SerializedT[i] == EPanelSound::LevelUp)
            map->m_SerializedU[i].clipString = "sounds/NotThere";
    // Needed after changing the serialized lists, so that lookups see the new path.
    map->OnAfterDeserialize();
    m->m_SoundMap = map;
    engine::Debug::Capture log;
    m->PlaySound(EPanelSound::LevelUp);
    // A clip that fails to load also clears the channel, so the earlier Pop is not left there to
    // be replayed.
    EXPECT_EQ(m->soundAudioSource->clip(), nullptr);
    EXPECT_FALSE(m->soundAudioSource->isPlaying());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "sounds/NotThere"));
}

TEST_F(SoundManagerTest, TheRecordingDoesNotFollowTheSpeakerVolume) {
    // A recording made after the child turned the sound down, or up, is the same recording.
    SoundManager* m = Create();
    // Makes one recording of 33 frames at the given speaker volume. The tap goes on after
    // PlayMusic, so no editor music gets into the samples. It holds a reference to the local
    // buffer and must be cleared before the return; stopping the music lets the next run begin
    // alike.
    auto record = [&](float speakerVolume) {
        m->SetSoundVolume(speakerVolume);
        m->PlayMusic(EComicMusic::Wonderland);  // the editor's music leaves its volume on the channel
        std::vector<float> recorded;
        m->musicAudioSource->SetTap(
            [&](std::span<const float> s, int, int) { recorded.insert(recorded.end(), s.begin(), s.end()); });
        m->RenderMusic(EComicMusic::Wonderland);
        Frame(3);
        engine::Debug::Capture log;
        m->RenderSound(EPanelSound::DoorClose);
        // The logged volume has to be this same number in both runs, at speaker volumes 1.0 and
        // 0.1.
        EXPECT_TRUE(log.Contains(engine::LogType::Log, "Playing sound 0.0676415"));
        Frame(30);
        m->musicAudioSource->ClearTap();
        m->StopMusic();
        return recorded;
    };
    const std::vector<float> loud = record(1.0f), soft = record(0.1f);
    ASSERT_EQ(loud.size(), soft.size());
    // Without this, two silent recordings would pass the comparison below.
    EXPECT_GT(Peak(loud), 0.1f);
    EXPECT_EQ(loud, soft);
}

TEST_F(SoundManagerTest, RenderMusicBringsTheTrackToTheMusicBed) {
    SoundManager* m = Create();
    // A leftover channel volume, which must not influence the level reached below.
    m->musicAudioSource->SetVolume(0.5f);
    m->RenderMusic(EComicMusic::Wonderland);
    ASSERT_EQ(ClipName(m->musicAudioSource), "Wonderland");
    EXPECT_TRUE(m->musicAudioSource->isPlaying());
    // Unlike PlayMusic, rendering does not note the track as the current one.
    EXPECT_EQ(m->currentTrack, EComicMusic::None);
    // The track's own loudness and the channel's gain make the recording's music level.
    const float volume = m->musicAudioSource->volume();
    // Gain is added in decibels: a volume of 0.5 adds about -6.02, so a track at -12 would be
    // heard at -18.02.
    const double loudness = m->musicAudioSource->clip()->Loudness(2).integrated + 20 * std::log10(volume);
    EXPECT_NEAR(loudness, RecordingLevels::MUSIC_LOUDNESS, 0.01);
}

TEST_F(SoundManagerTest, EveryTrackIsABedUnderThePanelSoundsInARecording) {
    // Over the length of a story comic, whatever part of the track it plays, judged by FFmpeg's meter.
    SoundManager* m = Create();
    std::vector<float> recorded;
    m->musicAudioSource->SetTap(
        [&](std::span<const float> s, int, int) { recorded.insert(recorded.end(), s.begin(), s.end()); });
    audio::Mixer& mixer = audio::AudioSettings::mixer();
    for (EComicMusic music : engine::Enum<EComicMusic>::Values()) {
        if (music == EComicMusic::None)
            continue;
        // Each track is measured alone; samples left from the one before would shift its reading.
        recorded.clear();
        m->RenderMusic(music);
        // Mixes 27 seconds in one call, without stepping game frames.
        mixer.MixFrames(size_t(27 * mixer.sampleRate()));
        const ebur128::Reading r = ebur128::Measure(recorded, mixer.sampleRate(), mixer.channels());
        // The range is wider than the 0.01 allowed for a whole clip, because a 27 second stretch
        // can be louder or quieter than its track.
        EXPECT_GE(r.integrated, -24) << engine::Enum<EComicMusic>::Name(music);
        EXPECT_LE(r.integrated, -18) << engine::Enum<EComicMusic>::Name(music);
    }
}

TEST_F(SoundManagerTest, AnimationSoundPlayerPlaysTheQueueInOrder) {
    SoundManager* m = Create();
    auto* player = engine::GameObject::Create("CameraAnimator")->AddComponent<AnimationSoundPlayer>();
    player->AddSound(EPanelSound::Pop);
    // None still takes a place in the queue and uses up one playSFX call.
    player->AddSound(EPanelSound::None);
    player->AddSound(EPanelSound::DoorOpen);

    player->playSFX();
    EXPECT_EQ(ClipName(m->soundAudioSource), "Pop");
    Frame();
    const float popTime = m->soundAudioSource->time();
    EXPECT_GT(popTime, 0.0f);
    player->playSFX();  // None: nothing is played, the Pop plays on
    EXPECT_EQ(ClipName(m->soundAudioSource), "Pop");
    // No frame ran in between, so an equal time means Pop was neither restarted nor stopped.
    EXPECT_FLOAT_EQ(m->soundAudioSource->time(), popTime);
    player->playSFX();
    EXPECT_EQ(ClipName(m->soundAudioSource), "DoorOpen");
    // The index now equals the number of queued sounds, and a further call neither wraps it round
    // nor raises it.
    EXPECT_EQ(player->nextIndex(), 3);
    player->playSFX();  // past the end
    EXPECT_EQ(ClipName(m->soundAudioSource), "DoorOpen");
    EXPECT_EQ(player->nextIndex(), 3);

    // Nothing is checked afterwards; the call only has to go through.
    engine::GameObject::Create("Quiet")->AddComponent<IgnoreSoundPlayer>()->playSFX();
}

TEST_F(SoundManagerTest, PlaybackAnimationEventsReachTheSoundPlayers) {
    SoundManager* m = Create();
    auto clip = animation::ClipBuilder("Cam_AllPanel", 1.0f).Event(0.25f, "playSFX").Event(0.55f, "playSFX").Build();
    animation::ControllerBuilder b("Camera");
    b.State("Cam_AllPanel", clip);
    engine::GameObject* go = engine::GameObject::Create("CameraAnimator");
    go->AddComponent<animation::Animator>()->SetController(b.Build());
    // The player sits on the animator's own object, where the clip's playSFX events reach it.
    auto* player = go->AddComponent<AnimationSoundPlayer>();
    player->AddSound(EPanelSound::LevelUp);
    player->AddSound(EPanelSound::Pop);
    Frame(10);  // a third of a second at 30 frames a second: past the first event
    EXPECT_EQ(ClipName(m->soundAudioSource), "LevelUp");
    EXPECT_EQ(player->nextIndex(), 1);
    Frame(8);  // 0.6 s
    EXPECT_EQ(ClipName(m->soundAudioSource), "Pop");
    EXPECT_EQ(player->nextIndex(), 2);
}
