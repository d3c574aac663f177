#pragma once
// A sound asset: PCM samples (stored as float, settable from float or 16-bit data), its sample rate, channel
// count and length. Clips are loaded by resource path ("sounds/Pop" is content/sounds/Pop.wav, .ogg, .sfx or
// .score) through Resources::Load<audio::AudioClip>, or made in code with Create.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/audio/LoudnessMeter.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Object.h"

namespace audio {

class AudioClip final : public engine::Object {
public:
    AudioClip() = default;
    AudioClip(std::string aName, ClipData data);
    AudioClip(const AudioClip& other) = default;
    ~AudioClip() override;

    // A silent clip owned by the engine; throws std::invalid_argument for a bad format.
    static AudioClip* Create(std::string aName, int lengthSamples, int channels, int frequency);
    // A clip owned by the engine made from a file, or nullptr with the reason logged.
    static AudioClip* LoadFile(const std::filesystem::path& file);
    // Makes clip files loadable through Resources (done at start-up; again after Resources::Clear).
    static void RegisterLoader();

    int samples() const { return mData ? static_cast<int>(mData->frames()) : 0; }
    int channels() const { return mData ? mData->channels() : 0; }
    int frequency() const { return mData ? mData->sampleRate() : 0; }
    float length() const { return mData ? static_cast<float>(mData->lengthSeconds()) : 0.0f; }

    // Overwrites interleaved samples from frame `offsetSamples` on; false when the data does not fit.
    // Playing sounds keep the samples they started with.
    bool SetData(std::span<const float> data, int offsetSamples);
    bool SetData(std::span<const int16_t> data, int offsetSamples);
    // Copies interleaved samples from frame `offsetSamples` on; false when out of range.
    bool GetData(std::span<float> data, int offsetSamples) const;

    const ClipData& data() const { return mData; }
    // How loud the clip sounds played into that many output channels; measured once for its samples.
    const ClipLoudness& Loudness(int outputChannels) const;
    // Takes the loudness of the clip's samples measured elsewhere (on a worker thread).
    void SetLoudness(const ClipLoudness& loudness, int outputChannels);

private:
    ClipData mData;
    mutable ClipLoudness mLoudness;
    mutable const SampleBuffer* mLoudnessOf = nullptr;  // the samples mLoudness was measured on
    mutable int mLoudnessChannels = 0;
};

}  // namespace audio
