/*
 * Checks that RenderSoundPlayer steps through its queue of cues one playSFX call at a time and
 * sounds them on the music channel. The fixture starts a SoundManager from its template and puts
 * the player on an object of its own. The test then plays three queued cues and one call too many,
 * waiting for silence before each.
 */
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "sound/RenderSoundPlayer.h"
#include "sound/SoundManager.h"
#include "support/EngineTest.h"

namespace {

class RenderSoundPlayerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Time::SetCaptureFramerate(30);
        SoundManager::RegisterTemplate();
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("SoundManager"));
        sound = SoundManager::Instance();
        player = engine::GameObject::Create("CameraAnimator")->AddComponent<RenderSoundPlayer>();
    }
    // Lets every one-shot on the music channel finish.
    void Silence() {
        ASSERT_TRUE(host.RunUntil([&] { return !sound->musicAudioSource->isPlaying(); }, 600));
    }

    SoundManager* sound = nullptr;
    RenderSoundPlayer* player = nullptr;
};

TEST_F(RenderSoundPlayerTest, CuesPlayInPanelOrderOnTheMusicChannelAndNoneUsesUpItsMoment) {
    player->AddSound(EPanelSound::Pop);
    player->AddSound(EPanelSound::None);
    player->AddSound(EPanelSound::DoorOpen);
    struct Step {
        bool sounds;
        int index;
    };
    // The None cue makes no sound but still moves the index from 1 to 2, while the call past the
    // end leaves it at 3.
    const Step steps[] = {{true, 1}, {false, 2}, {true, 3}, {false, 3}};  // the last is past the end
    for (const Step& step : steps) {
        // Without this wait, a cue still sounding would hide that the next one is silent.
        Silence();
        player->playSFX();
        EXPECT_EQ(sound->musicAudioSource->isPlaying(), step.sounds) << "cue " << step.index;
        EXPECT_FALSE(sound->soundAudioSource->isPlaying());  // the effects channel is not recorded
        EXPECT_EQ(player->nextIndex(), step.index);
    }
}

}  // namespace
