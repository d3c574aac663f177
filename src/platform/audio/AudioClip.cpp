/*
 * Holds a clip's samples in a shared buffer, made empty by Create or decoded from a file by
 * LoadFile, and registers that loader with the resource system during static initialisation.
 * SetData never writes into the current buffer: it changes a copy and swaps it in, so whoever
 * still holds the old one keeps unchanged samples. Loudness is measured on demand and remembered
 * for one buffer and one output channel count.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>

#include "platform/audio/ClipDecoder.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

namespace audio {

namespace {
// Clip files are loadable as soon as this library is linked in.
const bool kRegistered = (AudioClip::RegisterLoader(), true);
}  // namespace

AudioClip::AudioClip(std::string aName, ClipData data) : engine::Object(std::move(aName)), mData(std::move(data)) {}

AudioClip::~AudioClip() = default;

// A negative length is treated as 0.
AudioClip* AudioClip::Create(std::string aName, int lengthSamples, int channels, int frequency) {
    auto data = std::make_shared<SampleBuffer>(static_cast<size_t>(std::max(lengthSamples, 0)), channels, frequency);
    return engine::Object::New<AudioClip>(std::move(aName), std::move(data));
}

AudioClip* AudioClip::LoadFile(const std::filesystem::path& file) {
    std::string error;
    auto data = ClipDecoder::DecodeFile(file, error);
    if (!data) {
        engine::Debug::LogError("AudioClip: " + error);
        return nullptr;
    }
    return engine::Object::New<AudioClip>(file.stem().string(), std::move(data));
}

void AudioClip::RegisterLoader() {
    (void)kRegistered;
    engine::Resources::RegisterLoader<AudioClip>(
        ClipDecoder::Extensions(), [](const std::filesystem::path& file, const std::string& path) -> engine::Object* {
            AudioClip* clip = LoadFile(file);
            // Replaces the name LoadFile took from the file with the last part of the resource
            // path: "sounds/beep" becomes "beep", and a path without a slash is used whole.
            if (clip)
                clip->name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
            return clip;
        });
}

// The offset counts samples per channel, while `data` holds the channels interleaved: in a stereo
// clip offset 100 starts at value 200. Data that would run past the end is refused whole, with the
// clip unchanged.
bool AudioClip::SetData(std::span<const float> data, int offsetSamples) {
    if (!mData || offsetSamples < 0)
        return false;
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(mData->channels());
    if (start + data.size() > mData->sampleCount())
        return false;
    auto copy = std::make_shared<SampleBuffer>(*mData);
    copy->ConvertToFloat();
    std::copy(data.begin(), data.end(), copy->samples().begin() + static_cast<std::ptrdiff_t>(start));
    mData = std::move(copy);
    // The cache is recognised by the buffer's address, and a later buffer may reuse the address of
    // a freed one, so it must be cleared here.
    mLoudnessOf = nullptr;
    return true;
}

bool AudioClip::SetData(std::span<const int16_t> data, int offsetSamples) {
    std::vector<float> f(data.size());
    // Maps -32768 to exactly -1 and 32767 to just below 1.
    for (size_t i = 0; i < data.size(); ++i)
        f[i] = data[i] / 32768.0f;
    return SetData(std::span<const float>(f), offsetSamples);
}

// Uses the same offset rule as SetData. When it returns false, `data` has not been touched.
bool AudioClip::GetData(std::span<float> data, int offsetSamples) const {
    if (!mData || offsetSamples < 0)
        return false;
    const size_t start = static_cast<size_t>(offsetSamples) * static_cast<size_t>(mData->channels());
    if (start + data.size() > mData->sampleCount())
        return false;
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = mData->Sample(start + i);
    return true;
}

// The reference is to the cached value, which a later call with another channel count overwrites.
const ClipLoudness& AudioClip::Loudness(int outputChannels) const {
    if (!mLoudnessOf || mLoudnessOf != mData.get() || mLoudnessChannels != outputChannels) {
        mLoudness = mData ? ClipLoudness::Measure(*mData, outputChannels) : ClipLoudness{};
        mLoudnessOf = mData.get();
        mLoudnessChannels = outputChannels;
    }
    return mLoudness;
}

// Fills the cache with a known result, so Loudness need not measure for this channel count until
// the samples change.
void AudioClip::SetLoudness(const ClipLoudness& loudness, int outputChannels) {
    mLoudness = loudness;
    mLoudnessOf = mData.get();
    mLoudnessChannels = outputChannels;
}

}  // namespace audio
