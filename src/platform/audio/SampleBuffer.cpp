/*
 * Converts interleaved samples between float and 16-bit storage, with 32768 as the scale in both
 * directions, and measures their peak. The conversion methods fill one vector and empty the other,
 * and mInt16 tells which of the two is in use.
 */
#include "platform/audio/SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace audio {

namespace {
void CheckFormat(int channels, int sampleRate) {
    if (channels < 1 || channels > SampleBuffer::kMaxChannels)
        throw std::invalid_argument("SampleBuffer: channel count " + std::to_string(channels) + " is outside 1.." +
                                    std::to_string(SampleBuffer::kMaxChannels));
    if (sampleRate < SampleBuffer::kMinRate || sampleRate > SampleBuffer::kMaxRate)
        throw std::invalid_argument("SampleBuffer: sample rate " + std::to_string(sampleRate) + " Hz is outside " +
                                    std::to_string(SampleBuffer::kMinRate) + ".." +
                                    std::to_string(SampleBuffer::kMaxRate));
}
}  // namespace

// A negative channel count is raised to 0 for the allocation, since the member initialisers run
// before CheckFormat can throw.
SampleBuffer::SampleBuffer(size_t frames, int channels, int sampleRate)
    : mSamples(frames * static_cast<size_t>(std::max(channels, 0)), 0.0f),
      mChannels(channels),
      mSampleRate(sampleRate) {
    CheckFormat(channels, sampleRate);
}

SampleBuffer SampleBuffer::FromInt16(std::span<const int16_t> interleaved, int channels, int sampleRate) {
    CheckFormat(channels, sampleRate);
    // Integer division drops an incomplete last frame: 7 stereo values give 3 frames, so 6 values
    // are copied.
    SampleBuffer b(interleaved.size() / static_cast<size_t>(channels), channels, sampleRate);
    for (size_t i = 0; i < b.mSamples.size(); ++i)
        b.mSamples[i] = interleaved[i] / 32768.0f;
    return b;
}

float SampleBuffer::Peak() const {
    float peak = 0.0f;
    for (float s : mSamples)
        peak = std::max(peak, std::fabs(s));
    for (int16_t s : mSamples16)
        peak = std::max(peak, std::fabs(s / 32768.0f));
    return peak;
}

void SampleBuffer::ConvertToInt16() {
    if (mInt16)
        return;
    // This must run before mInt16 is set, as ToInt16 would otherwise return the 16-bit vector that
    // is still to be filled.
    mSamples16 = ToInt16();
    mSamples = {};
    mInt16 = true;
}

void SampleBuffer::ConvertToFloat() {
    if (!mInt16)
        return;
    mSamples.resize(mSamples16.size());
    for (size_t i = 0; i < mSamples16.size(); ++i)
        mSamples[i] = mSamples16[i] / 32768.0f;
    mSamples16 = {};
    mInt16 = false;
}

std::vector<int16_t> SampleBuffer::ToInt16() const {
    if (mInt16)
        return mSamples16;
    std::vector<int16_t> out(mSamples.size());
    for (size_t i = 0; i < mSamples.size(); ++i) {
        float s = std::clamp(mSamples[i], -1.0f, 1.0f);
        // Positive full scale does not fit: 1.0 becomes 32768 and is cut to 32767, while -1.0
        // gives exactly -32768.
        out[i] = static_cast<int16_t>(std::clamp<long>(std::lrint(s * 32768.0f), -32768, 32767));
    }
    return out;
}

}  // namespace audio
