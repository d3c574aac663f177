/*
 * Drives SoundManager through its public calls and checks both audio sources and the samples that
 * come out. The fixture replaces the audio output with one that stores what is mixed, so loudness
 * is measured and not just read from volume settings. Each test creates the manager itself, which
 * lets it store preferences first. Sound is mixed as frames run, so a test calls Frame before it
 * looks at the samples or at playing time. The last tests reach the manager through the sound
 * player components, called directly or by animation events.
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
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "sound/AnimationSoundPlayer.h"
#include "sound/IgnoreSoundPlayer.h"
#include "sound/SoundManager.h"
#include "support/EngineTest.h"

namespace {

class CaptureOutput : public audio::AudioOutput {
public:
    std::vector<float> samples;
    // Appends each block, so samples grows from the start of the test or the last clear. The two
    // integers are ignored, since the tests only look at peaks.
    void Write(std::span<const float> s, int, int) override { samples.insert(samples.end(), s.begin(), s.end()); }
};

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
        engine::Time::SetCaptureFramerate(30);
        output = std::make_shared<CaptureOutput>();
        // The fixture keeps its own pointer to the output, to read the samples after the engine
        // has written them.
        audio::AudioSettings::SetOutput(output);
    }
    void TearDown() override {
        // The capture is detached before the base class resets the world.
        audio::AudioSettings::SetOutput(nullptr);
        EngineTest::TearDown();
    }
    // Creates the manager from its template, as start-up does.
    SoundManager* Create() {
        SoundManager::RegisterTemplate();
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("SoundManager"));
        return SoundManager::Instance();
    }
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
    // Starting music changes the channel from the music volume alone to the product of both
    // volumes, about 0.0448.
    EXPECT_FLOAT_EQ(m->musicAudioSource->volume(), 0.0676415f * 0.663f);
    EXPECT_EQ(ClipName(m->musicAudioSource), "Chirpy");
    EXPECT_TRUE(m->musicAudioSource->isPlaying());
    EXPECT_TRUE(m->musicAudioSource->loop());
    EXPECT_EQ(m->currentTrack, EComicMusic::Chirpy);
    Frame(3);
    const float peak = Peak(output->samples);
    EXPECT_GT(peak, 0.0f);
    // The product also bounds the peak, as the clip's own samples stay within full scale.
    EXPECT_LE(peak, 0.0676415f * 0.663f);

    m->StopMusic();
    EXPECT_FALSE(m->musicAudioSource->isPlaying());
    EXPECT_TRUE(m->musicAudioSource->enabled());
    // Stopping keeps the track on record and the source enabled.
    EXPECT_EQ(m->currentTrack, EComicMusic::Chirpy);
}

TEST_F(SoundManagerTest, StoredEffectsVolumeIsUsedAndZeroSilencesEverything) {
    // Must be stored before Create, because the manager takes its starting volume from the
    // preferences.
    engine::PlayerPrefs::SetFloat(SoundManager::PREF_SOUND, 0.0f);
    SoundManager* m = Create();
    EXPECT_EQ(m->soundVolume(), 0.0f);
    m->PlaySound(EPanelSound::Pop);
    m->PlayMusic(EComicMusic::Adventure);
    // The effect does play at zero volume: the silence comes from the volume, not from a skipped
    // call. The music is silent as well because its volume is multiplied by the effects volume.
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
    // Stopped first, so that a name which wrongly started a sound would show up as playing.
    m->soundAudioSource->Stop();
    // An empty name, wrong case, an unknown name and a number as text are all refused, and the
    // last clip stays in place.
    for (const char* name : {"", "uiclick", "Nope", "80"}) {
        m->PlaySound(name);
        EXPECT_FALSE(m->soundAudioSource->isPlaying()) << name;
        EXPECT_EQ(ClipName(m->soundAudioSource), "UIClick") << name;
    }
    // The sound's name for display differs from its enum name, which is the one PlaySound takes.
    EXPECT_EQ(m->GetSoundName(EPanelSound::UIClick), "Click");
}

TEST_F(SoundManagerTest, ANewSoundReplacesThePlayingOneAndAMissingClipIsSilent) {
    SoundManager* m = Create();
    m->PlaySound(EPanelSound::DoorOpen);
    Frame();
    m->PlaySound(EPanelSound::Pop);
    EXPECT_EQ(ClipName(m->soundAudioSource), "Pop");
    // The frame before had moved DoorOpen forward, so a time near zero shows that Pop began from
    // its start.
    EXPECT_LT(m->soundAudioSource->time(), 0.001f);

    // A copy is changed and handed to the manager, leaving the original map as it was. The two
    // lists run in parallel: the key at index i belongs to the record at index i.
    auto map = std::make_shared<PanelSoundMap>(*m->m_SoundMap);
    for (size_t i = 0; i < map->m_SerializedT.size(); ++i)
        if (map->m_SerializedT[i] == EPanelSound::LevelUp)
            map->m_SerializedU[i].clipString = "sounds/NotThere";
    // Called after the lists are edited and before the manager uses the map, so that lookups see
    // the new path.
    map->OnAfterDeserialize();
    m->m_SoundMap = map;
    engine::Debug::Capture log;
    m->PlaySound(EPanelSound::LevelUp);
    EXPECT_EQ(m->soundAudioSource->clip(), nullptr);
    EXPECT_FALSE(m->soundAudioSource->isPlaying());
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "sounds/NotThere"));
}

TEST_F(SoundManagerTest, RenderSoundReachesTheMusicChannelAtEffectsLoudness) {
    SoundManager* m = Create();
    std::vector<float> recorded;
    // The tap records the music channel by itself, apart from what the listener hears.
    m->musicAudioSource->SetTap(
        [&](std::span<const float> s, int, int) { recorded.insert(recorded.end(), s.begin(), s.end()); });
    m->RenderMusic(EComicMusic::None);
    engine::Debug::Capture log;
    m->RenderSound(EPanelSound::DoorClose);
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "Playing sound 0.0676415"));
    Frame(30);
    const float rendered = Peak(recorded);

    // The same effect on the effects channel, heard through the listener.
    m->PlaySound(EPanelSound::DoorClose);
    // Drops what was captured during the rendered effect, so this peak comes from the effects
    // channel's turn alone.
    output->samples.clear();
    Frame(30);
    const float played = Peak(output->samples);
    // Keeps the comparison below from passing on two silent recordings.
    EXPECT_GT(played, 0.3f);
    // The music volume is 0.0676415 and the effects volume 0.663, so the rendered effect has to be
    // raised about 9.8 times to come out equally loud.
    EXPECT_NEAR(rendered, played, 1e-4);
    EXPECT_NEAR(played, 0.663f * m->soundAudioSource->clip()->data()->Peak(), 0.02);
}

TEST_F(SoundManagerTest, RenderMusicKeepsTheChannelVolume) {
    SoundManager* m = Create();
    // Any value unlike the starting volumes will do: PlayMusic would replace it with their
    // product, while RenderMusic must leave it alone.
    m->musicAudioSource->SetVolume(0.5f);
    m->RenderMusic(EComicMusic::Wonderland);
    EXPECT_EQ(m->musicAudioSource->volume(), 0.5f);
    EXPECT_EQ(ClipName(m->musicAudioSource), "Wonderland");
    EXPECT_TRUE(m->musicAudioSource->isPlaying());
    // Rendered music is not recorded as the current track.
    EXPECT_EQ(m->currentTrack, EComicMusic::None);
}

TEST_F(SoundManagerTest, AnimationSoundPlayerPlaysTheQueueInOrder) {
    SoundManager* m = Create();
    auto* player = engine::GameObject::Create("CameraAnimator")->AddComponent<AnimationSoundPlayer>();
    player->AddSound(EPanelSound::Pop);
    player->AddSound(EPanelSound::None);
    player->AddSound(EPanelSound::DoorOpen);

    player->playSFX();
    EXPECT_EQ(ClipName(m->soundAudioSource), "Pop");
    Frame();
    const float popTime = m->soundAudioSource->time();
    EXPECT_GT(popTime, 0.0f);
    player->playSFX();  // None: nothing is played, the Pop plays on
    EXPECT_EQ(ClipName(m->soundAudioSource), "Pop");
    // No frame has run since popTime was read, so an equal time means Pop was not restarted.
    EXPECT_FLOAT_EQ(m->soundAudioSource->time(), popTime);
    player->playSFX();
    EXPECT_EQ(ClipName(m->soundAudioSource), "DoorOpen");
    EXPECT_EQ(player->nextIndex(), 3);
    player->playSFX();  // past the end
    EXPECT_EQ(ClipName(m->soundAudioSource), "DoorOpen");
    EXPECT_EQ(player->nextIndex(), 3);

    // This player needs no queue: the call only has to return.
    engine::GameObject::Create("Quiet")->AddComponent<IgnoreSoundPlayer>()->playSFX();
}

TEST_F(SoundManagerTest, PlaybackAnimationEventsReachTheSoundPlayers) {
    SoundManager* m = Create();
    auto clip = animation::ClipBuilder("Cam_AllPanel", 1.0f).Event(0.25f, "playSFX").Event(0.55f, "playSFX").Build();
    animation::ControllerBuilder b("Camera");
    b.State("Cam_AllPanel", clip);
    engine::GameObject* go = engine::GameObject::Create("CameraAnimator");
    go->AddComponent<animation::Animator>()->SetController(b.Build());
    // The player sits on the same object as the Animator, where the clip's playSFX events find it.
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
