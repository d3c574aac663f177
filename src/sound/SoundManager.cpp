/*
 * Plays music, panel sounds and the read-aloud voice, live or for a recording. Live playback
 * scales its sources by the current volumes. For a recording, RenderMusic works out the levels of
 * the whole video and keeps them in mRecordingLevels, from which RenderSound and RenderSpeech take
 * their gains, so RenderMusic has to run before them. Recorded panel sounds go out as one-shots on
 * the music source, not on the sound source.
 */
#include "sound/SoundManager.h"

#include <sstream>
#include <vector>

#include "comic/ContentCatalogues.h"
#include "platform/audio/AudioSettings.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Enum.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Resources.h"
#include "sound/RecordingLevels.h"

void SoundManager::RegisterTemplate() {
    audio::AudioClip::RegisterLoader();
    engine::Resources::RegisterTemplate("SoundManager", [] {
        engine::GameObject* root = engine::GameObject::Create("SoundManager");
        auto* manager = root->AddComponent<SoundManager>();
        manager->m_AudioListener = root->AddComponent<audio::AudioListener>();
        auto* music = engine::GameObject::Create("Music", root->transform())->AddComponent<audio::AudioSource>();
        music->SetLoop(true);
        manager->musicAudioSource = music;
        manager->soundAudioSource =
            engine::GameObject::Create("Sound", root->transform())->AddComponent<audio::AudioSource>();
        // The voice has a source of its own, so the music can be ducked under it and speech can be
        // stopped without cutting off the others.
        manager->voiceAudioSource =
            engine::GameObject::Create("Voice", root->transform())->AddComponent<audio::AudioSource>();
        const ContentCatalogues& catalogues = ContentCatalogues::Shared();
        manager->m_SoundMap = catalogues.sounds;
        manager->m_MusicMap = catalogues.music;
        return root;
    });
}

void SoundManager::Awake() {
    MonoSingleton<SoundManager>::Awake();
    // The base Awake can leave this object no longer alive; such an instance must not go on to set
    // up volumes and ducking.
    if (!IsAlive())
        return;
    SetMusicVolume(DEFAULT_MUSIC_VOLUME);
    SetSoundVolume(engine::PlayerPrefs::GetFloat(PREF_SOUND, DEFAULT_SOUND_VOLUME));
    // While the voice plays, -8 dB brings the music down to about 0.4 of its amplitude.
    if (musicAudioSource)
        musicAudioSource->DuckUnder(voiceAudioSource, RecordingLevels::MUSIC_UNDER_VOICE);
}

void SoundManager::SetMusicVolume(float value) {
    mMusicVolume = value;
    if (musicAudioSource)
        musicAudioSource->SetVolume(value);
}

void SoundManager::SetSoundVolume(float value) {
    mSoundVolume = value;
    if (soundAudioSource)
        soundAudioSource->SetVolume(value);
}

audio::AudioClip* SoundManager::MusicClip(EComicMusic music) const {
    return (*m_MusicMap)[music].GetClip();
}

audio::AudioClip* SoundManager::SoundClip(EPanelSound sound) const {
    return (*m_SoundMap)[sound].GetClip();
}

bool SoundManager::readAloud() {
    // Reading aloud is on until the user has stored a 0.
    return engine::PlayerPrefs::GetInt(PREF_READ_ALOUD, 1) != 0;
}

void SoundManager::SetReadAloud(bool value) {
    engine::PlayerPrefs::SetInt(PREF_READ_ALOUD, value ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void SoundManager::PlayMusic(EComicMusic music) {
    if (!musicAudioSource)
        return;
    musicAudioSource->Stop();
    musicAudioSource->SetClip(MusicClip(music));
    // The sound volume scales the music too: a music volume of 0.5 and a sound volume of 0.8 play
    // the track at 0.4.
    musicAudioSource->SetVolume(mMusicVolume * mSoundVolume);
    musicAudioSource->Play();
    currentTrack = music;
}

void SoundManager::StopMusic() {
    if (!musicAudioSource)
        return;
    musicAudioSource->Stop();
    musicAudioSource->SetEnabled(false);
    musicAudioSource->SetEnabled(true);
}

void SoundManager::PlaySound(EPanelSound sound) {
    if (!soundAudioSource)
        return;
    // The source holds one clip at a time, so a new sound takes the place of the one before it.
    soundAudioSource->SetClip(SoundClip(sound));
    soundAudioSource->SetVolume(mSoundVolume);
    soundAudioSource->Play();
}

void SoundManager::PlaySound(std::string_view soundName) {
    // A name that matches no EPanelSound value plays nothing.
    if (auto sound = engine::Enum<EPanelSound>::Parse(soundName))
        PlaySound(*sound);
}

void SoundManager::RenderMusic(EComicMusic music, std::span<const EPanelSound> cues, float seconds,
                               std::span<const audio::SampleBuffer* const> speech) {
    if (!musicAudioSource)
        return;
    const int channels = static_cast<int>(audio::AudioSettings::speakerMode());
    audio::AudioClip* clip = MusicClip(music);
    std::vector<const audio::AudioClip*> sounds;
    for (EPanelSound cue : cues) {
        // None is a panel without a sound and must not count towards the video's loudness. A sound
        // used by several panels is added once per panel, since it is heard that often.
        if (cue != EPanelSound::None)
            sounds.push_back(SoundClip(cue));
    }
    mRecordingLevels = RecordingLevels::ForVideo(clip, sounds, speech, seconds, channels);
    musicAudioSource->SetClip(clip);
    // Replaces the user's volumes for the recording: a track measured at -14 LUFS needs -5 dB to
    // reach -19, a gain of about 0.56.
    musicAudioSource->SetVolume(RecordingLevels::MusicGain(clip, channels));
    musicAudioSource->Play();
}

void SoundManager::RenderSound(EPanelSound sound) {
    std::ostringstream line;
    line << "Playing sound " << mMusicVolume;
    engine::Debug::Log(line.str());
    if (!musicAudioSource)
        return;
    audio::AudioClip* clip = SoundClip(sound);
    // The gain is 0 for a missing or silent clip, which makes the one-shot inaudible.
    const float gain = RecordingLevels::SoundGain(clip, mRecordingLevels.soundLoudness,
                                                  static_cast<int>(audio::AudioSettings::speakerMode()));
    // One-shots play at the channel's volume times their scale; a silent channel carries none.
    const float channel = musicAudioSource->volume();
    // Dividing by the channel's volume cancels the music's own gain: for a gain of 0.6 on a
    // channel at 0.5 the scale is 1.2, and 1.2 times 0.5 is 0.6 again.
    musicAudioSource->PlayOneShot(clip, channel > 0.0f ? gain / channel : 0.0f);
}

void SoundManager::PlaySpeech(const audio::ClipData& speech) {
    if (!voiceAudioSource || !speech)
        return;
    // Set before every line, because RenderSpeech leaves this source at full volume.
    voiceAudioSource->SetVolume(mSoundVolume);
    voiceAudioSource->PlayOneShot(speech);
}

void SoundManager::RenderSpeech(const audio::ClipData& speech) {
    if (!voiceAudioSource || !speech)
        return;
    // The voice's gain may pass 1: it is the one-shot's scale over a channel at full volume.
    voiceAudioSource->SetVolume(1.0f);
    voiceAudioSource->PlayOneShot(speech, mRecordingLevels.speechGain);
}

void SoundManager::StopSpeech() {
    if (!voiceAudioSource)
        return;
    voiceAudioSource->Stop();
    voiceAudioSource->SetEnabled(false);
    // The source has to end up enabled, or later speech would have no working channel.
    voiceAudioSource->SetEnabled(true);
}

// The reference points into the sound map's record, so it must not outlive the map.
const std::string& SoundManager::GetSoundName(EPanelSound sound) const {
    return (*m_SoundMap)[sound].name;
}
