#pragma once
// A sound emitter on a game object: a clip, volume, loop and mute, Play/Stop, and one-shots on top. Its
// sound is heard through the scene's AudioListener; a tap hands it to a consumer (the video recorder's audio
// input) instead. Disabling the source, or deactivating its object, stops it.
#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace audio {

class AudioSource : public engine::Behaviour {
public:
    AudioSource();
    // A copy has the same clip and settings and is not playing.
    AudioSource(const AudioSource& other);
    static constexpr auto Fields() {
        return engine::Fields<AudioSource, engine::Behaviour>(&AudioSource::mClip, &AudioSource::mVolume,
                                                              &AudioSource::mLoop, &AudioSource::mMute);
    }
    ~AudioSource() override;

    AudioClip* clip() const { return mClip.get(); }
    // Setting another clip stops the one playing.
    void SetClip(AudioClip* aClip);
    float volume() const { return mVolume; }
    // Clamped to 0..1.
    void SetVolume(float value);
    bool loop() const { return mLoop; }
    void SetLoop(bool value);
    bool mute() const { return mMute; }
    // A muted source keeps time silently; a tap still receives it.
    void SetMute(bool value);

    // Plays the clip from its start (a warning and nothing else on a disabled or inactive source).
    void Play();
    void Stop();
    // Plays `aClip` once on top of what plays, at volume × volumeScale (the scale may exceed 1).
    void PlayOneShot(AudioClip* aClip, float volumeScale = 1.0f);
    // The same for samples made in code (a voice's line) that no clip asset holds.
    void PlayOneShot(const ClipData& samples, float volumeScale = 1.0f);
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;

    // Plays the clip (not the one-shots) `decibels` softer (a number under 0) while `key` sounds; nullptr ends it.
    void DuckUnder(const AudioSource* key, float decibels);

    // Sends this source's signal to `tap` (in the output format, in game time, silent blocks included)
    // and keeps it from the listener until the tap is cleared.
    void SetTap(TapFn tap);
    void ClearTap();
    bool hasTap() const;

    void OnDisable() override;

private:
    bool CanPlay(const char* what) const;

    engine::Ref<AudioClip> mClip;
    float mVolume = 1.0f;
    bool mLoop = false;
    bool mMute = false;
    Mixer::ChannelId mChannel = Mixer::kNoChannel;
};

}  // namespace audio
