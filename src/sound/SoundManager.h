#pragma once
// The app's single point for audio: the comic's music on a music channel, panel sounds and interface clicks on
// an effects channel, the voice that reads the comics aloud on a voice channel (the music ducks under it), the two
// volumes (the effects volume is remembered in the settings, as is whether comics are read aloud), and the variants
// used while a video is recorded, where the panel sounds join the music channel and the recorder taps it and the
// voice channel.
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "comic/ComicMusicMap.h"
#include "comic/EComicMusic.h"
#include "comic/EPanelSound.h"
#include "comic/PanelSoundMap.h"
#include "core/MonoSingleton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Ref.h"
#include "sound/RecordingLevels.h"

class SoundManager : public MonoSingleton<SoundManager> {
public:
    SoundManager() = default;
    SoundManager(const SoundManager& other) : MonoSingleton<SoundManager>(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<SoundManager, MonoSingleton<SoundManager>>(
            &SoundManager::m_AudioListener, &SoundManager::m_SoundMap, &SoundManager::m_MusicMap,
            &SoundManager::musicAudioSource, &SoundManager::soundAudioSource, &SoundManager::voiceAudioSource,
            &SoundManager::currentTrack, &SoundManager::mMusicVolume, &SoundManager::mSoundVolume);
    }

    static inline const std::string PREF_SOUND = "SoundVolume";
    static constexpr float DEFAULT_MUSIC_VOLUME = 0.0676415f;
    static constexpr float DEFAULT_SOUND_VOLUME = 0.663f;
    // 1 (the default) when playback and videos read the comics' words aloud, 0 when they do not.
    static inline const std::string PREF_READ_ALOUD = "ReadAloud";

    // Registers the "SoundManager" template: this component with its listener and two channels.
    static void RegisterTemplate();

    engine::Ref<audio::AudioListener> m_AudioListener;
    std::shared_ptr<PanelSoundMap> m_SoundMap = std::make_shared<PanelSoundMap>();
    std::shared_ptr<ComicMusicMap> m_MusicMap = std::make_shared<ComicMusicMap>();
    engine::Ref<audio::AudioSource> musicAudioSource;
    engine::Ref<audio::AudioSource> soundAudioSource;
    engine::Ref<audio::AudioSource> voiceAudioSource;
    EComicMusic currentTrack = EComicMusic::None;

    float musicVolume() const { return mMusicVolume; }
    void SetMusicVolume(float value);
    float soundVolume() const { return mSoundVolume; }
    void SetSoundVolume(float value);
    const PanelSoundMap& soundMap() const { return *m_SoundMap; }
    static bool readAloud();
    static void SetReadAloud(bool value);

    void PlayMusic(EComicMusic music);
    void StopMusic();
    // Plays the panel sound on the effects channel, replacing the one still playing there.
    void PlaySound(EPanelSound sound);
    // Plays the panel sound of that member name ("UIClick"); any other name plays nothing.
    void PlaySound(std::string_view soundName);
    // Recording: the track on the music channel, brought to the recording's music level whatever the speaker
    // volume. The panel sounds that will follow (`cues`, in order, over a video of `seconds`) set their own level,
    // so that the video has its loudness; without them they take a middle level.
    // The voice's lines (`speech`, one clip per spoken panel) set the voice's level the same way.
    void RenderMusic(EComicMusic music, std::span<const EPanelSound> cues = {}, float seconds = 0,
                     std::span<const audio::SampleBuffer* const> speech = {});
    // Recording: the effect once on top of the music channel, at the level RenderMusic chose for panel sounds.
    void RenderSound(EPanelSound sound);
    // Speaks a panel's words on the voice channel (over what it still says), at the effects volume.
    void PlaySpeech(const audio::ClipData& speech);
    // Recording: the same at the level RenderMusic chose for the voice.
    void RenderSpeech(const audio::ClipData& speech);
    // Silences the voice.
    void StopSpeech();
    const std::string& GetSoundName(EPanelSound sound) const;

    void Awake() override;

private:
    audio::AudioClip* MusicClip(EComicMusic music) const;
    audio::AudioClip* SoundClip(EPanelSound sound) const;

    float mMusicVolume = DEFAULT_MUSIC_VOLUME;
    RecordingLevels::Levels mRecordingLevels;
    float mSoundVolume = DEFAULT_SOUND_VOLUME;
};
