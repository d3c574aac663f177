#pragma once
// Interleaved PCM with its sample rate and channel count: the sound data that clips share with the mixer, the
// decoders and the synthesizers. Samples are float (nominally -1..1) while a sound is made; long sounds are
// then kept as 16-bit integers, which halves their memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace audio {

class SampleBuffer {
public:
    SampleBuffer() = default;
    // `frames` frames of silence; throws std::invalid_argument for a rate or channel count out of range.
    SampleBuffer(size_t frames, int channels, int sampleRate);

    static SampleBuffer FromInt16(std::span<const int16_t> interleaved, int channels, int sampleRate);

    int channels() const { return mChannels; }
    int sampleRate() const { return mSampleRate; }
    size_t sampleCount() const { return mInt16 ? mSamples16.size() : mSamples.size(); }
    size_t frames() const { return mChannels ? sampleCount() / static_cast<size_t>(mChannels) : 0; }
    double lengthSeconds() const { return mSampleRate ? static_cast<double>(frames()) / mSampleRate : 0.0; }
    bool empty() const { return sampleCount() == 0; }

    // Float storage (empty while the buffer holds 16-bit samples).
    std::vector<float>& samples() { return mSamples; }
    const std::vector<float>& samples() const { return mSamples; }
    float* frame(size_t index) { return mSamples.data() + index * static_cast<size_t>(mChannels); }
    const float* frame(size_t index) const { return mSamples.data() + index * static_cast<size_t>(mChannels); }

    // 16-bit storage.
    bool isInt16() const { return mInt16; }
    const std::vector<int16_t>& samples16() const { return mSamples16; }
    void ConvertToInt16();
    void ConvertToFloat();

    // One interleaved sample, whatever the storage.
    float Sample(size_t index) const { return mInt16 ? mSamples16[index] / 32768.0f : mSamples[index]; }

    // Largest absolute sample value.
    float Peak() const;
    std::vector<int16_t> ToInt16() const;

    static constexpr int kMaxChannels = 8;
    static constexpr int kMinRate = 1000;
    static constexpr int kMaxRate = 384000;

private:
    std::vector<float> mSamples;
    std::vector<int16_t> mSamples16;
    bool mInt16 = false;
    int mChannels = 0;
    int mSampleRate = 0;
};

}  // namespace audio
