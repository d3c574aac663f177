/*
 * Passes each call on a source to its own channel of the shared mixer, which does the playing and
 * knows the position. The source keeps the clip and settings as its own fields, so the setters
 * write both places. The channel is added in the constructors and removed in the destructor, and
 * its id ties the two together in between.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioSettings.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

namespace audio {

namespace {
Mixer& M() {
    return AudioSettings::mixer();
}
}  // namespace

AudioSource::AudioSource() : mChannel(M().AddChannel()) {}

AudioSource::AudioSource(const AudioSource& other) : engine::Behaviour(other), mChannel(M().AddChannel()) {
    // The new channel knows nothing of the copied fields, so each is pushed to it by hand. A tap
    // or ducking set on the other source is not carried over.
    engine::CopyFields(*this, other);
    M().SetClip(mChannel, mClip ? mClip->data() : nullptr);
    M().SetVolume(mChannel, mVolume);
    M().SetLoop(mChannel, mLoop);
    M().SetMute(mChannel, mMute);
}

AudioSource::~AudioSource() {
    M().RemoveChannel(mChannel);
}

void AudioSource::SetClip(AudioClip* aClip) {
    mClip = aClip;
    M().SetClip(mChannel, aClip ? aClip->data() : nullptr);
}

void AudioSource::SetVolume(float value) {
    // Tested before the clamp because std::clamp lets NaN through; infinity gives 0 as well, not
    // 1.
    mVolume = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    M().SetVolume(mChannel, mVolume);
}

void AudioSource::SetLoop(bool value) {
    mLoop = value;
    M().SetLoop(mChannel, value);
}

void AudioSource::SetMute(bool value) {
    mMute = value;
    M().SetMute(mChannel, value);
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled())
        return true;
    const std::string owner = gameObject() ? gameObject()->name : std::string("(no object)");
    engine::Debug::LogWarning(std::string("AudioSource.") + what + ": the source on '" + owner +
                              "' is disabled or inactive, so nothing plays; enable it first");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play"))
        return;
    // The clip's samples may have changed since it was assigned.
    M().SetClip(mChannel, mClip ? mClip->data() : nullptr);
    // Has to follow SetClip, which stops the channel when the samples differ.
    M().Play(mChannel);
}

void AudioSource::Stop() {
    M().Stop(mChannel);
}

void AudioSource::PlayOneShot(AudioClip* aClip, float volumeScale) {
    if (!aClip || !CanPlay("PlayOneShot"))
        return;
    M().PlayOneShot(mChannel, aClip->data(), volumeScale);
}

void AudioSource::PlayOneShot(const ClipData& samples, float volumeScale) {
    if (!samples || !CanPlay("PlayOneShot"))
        return;
    M().PlayOneShot(mChannel, samples, volumeScale);
}

bool AudioSource::isPlaying() const {
    return M().IsPlaying(mChannel);
}

float AudioSource::time() const {
    return static_cast<float>(M().Time(mChannel));
}

void AudioSource::DuckUnder(const AudioSource* key, float decibels) {
    // Without a key the mixer puts the ducking gain back to 1 at once.
    M().SetDucking(mChannel, key ? key->mChannel : Mixer::kNoChannel, decibels);
}

void AudioSource::SetTap(TapFn tap) {
    M().SetTap(mChannel, std::move(tap));
}

void AudioSource::ClearTap() {
    M().ClearTap(mChannel);
}

bool AudioSource::hasTap() const {
    return M().HasTap(mChannel);
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace audio
