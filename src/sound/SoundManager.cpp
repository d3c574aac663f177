/*
 * Builds the manager's object tree from a template and routes audio through its two sources. Awake
 * sets both volumes; later calls look a clip up in the catalogue maps and hand it to a source, or
 * do nothing when that source is absent. The recording calls put music and effects on the same
 * source, so effects are rescaled against the music volume.
 */
#include "sound/SoundManager.h"

#include <sstream>

#include "comic/ContentCatalogues.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Enum.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Resources.h"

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
        const ContentCatalogues& catalogues = ContentCatalogues::Shared();
        // Both maps are shared with the catalogues, not copied.
        manager->m_SoundMap = catalogues.sounds;
        manager->m_MusicMap = catalogues.music;
        return root;
    });
}

void SoundManager::Awake() {
    MonoSingleton<SoundManager>::Awake();
    // An instance that is not alive after the base Awake must leave the volumes alone.
    if (!IsAlive())
        return;
    // Music starts from the default each time; only the effects volume is read back from the
    // settings.
    SetMusicVolume(DEFAULT_MUSIC_VOLUME);
    SetSoundVolume(engine::PlayerPrefs::GetFloat(PREF_SOUND, DEFAULT_SOUND_VOLUME));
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

void SoundManager::PlayMusic(EComicMusic music) {
    if (!musicAudioSource)
        return;
    musicAudioSource->Stop();
    musicAudioSource->SetClip(MusicClip(music));
    // The effects volume scales the music too: the defaults give 0.0676 * 0.663, about 0.045.
    musicAudioSource->SetVolume(mMusicVolume * mSoundVolume);
    musicAudioSource->Play();
    currentTrack = music;
}

// Leaves the source enabled for a later Play. currentTrack is kept, so it does not tell whether
// music is sounding.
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
    soundAudioSource->SetClip(SoundClip(sound));
    soundAudioSource->SetVolume(mSoundVolume);
    soundAudioSource->Play();
}

void SoundManager::PlaySound(std::string_view soundName) {
    if (auto sound = engine::Enum<EPanelSound>::Parse(soundName))
        PlaySound(*sound);
}

// Unlike PlayMusic, this leaves the source's volume and currentTrack as they are.
void SoundManager::RenderMusic(EComicMusic music) {
    if (!musicAudioSource)
        return;
    musicAudioSource->SetClip(MusicClip(music));
    musicAudioSource->Play();
}

void SoundManager::RenderSound(EPanelSound sound) {
    std::ostringstream line;
    line << "Playing sound " << mMusicVolume;
    engine::Debug::Log(line.str());
    if (!musicAudioSource)
        return;
    // A music volume of 0 would make the scale infinite; the channel is silent then anyway.
    const float scale = mMusicVolume > 0.0f ? mSoundVolume / mMusicVolume : 0.0f;
    // The division cancels a source volume equal to mMusicVolume: with the defaults the scale is
    // 0.663 / 0.0676, about 9.8, and 9.8 * 0.0676 gives 0.663 again.
    musicAudioSource->PlayOneShot(SoundClip(sound), scale);
}

const std::string& SoundManager::GetSoundName(EPanelSound sound) const {
    return (*m_SoundMap)[sound].name;
}
