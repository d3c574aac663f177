/*
 * Adds the stems at their gains into one reused sum and sends it through the limiter. The limiter
 * holds frames back between blocks, so Flush has to follow the last Process.
 */
#include "platform/audio/RecordingMix.h"

#include <algorithm>
#include <cmath>

namespace audio {

RecordingMix::RecordingMix(int sampleRate, int channels, size_t stems)
    : mRate(sampleRate),
      mChannels(channels),
      mGains(std::max<size_t>(stems, 1), 1.0f),
      mLimiter(sampleRate, channels, kCeilingDb) {}

void RecordingMix::SetGain(size_t stem, float gain) {
    // A negative, infinite or NaN gain mutes the stem; at() throws for an index out of range.
    mGains.at(stem) = std::isfinite(gain) && gain > 0 ? gain : 0.0f;
}

void RecordingMix::Process(std::span<const std::span<const float>> stems, std::vector<float>& out) {
    size_t length = 0;
    for (const auto& s : stems)
        length = std::max(length, s.size());
    // Clears the previous block's sum.
    mSum.assign(length, 0.0f);
    for (size_t i = 0; i < stems.size() && i < mGains.size(); ++i) {
        const float g = mGains[i];
        for (size_t k = 0; k < stems[i].size(); ++k)
            mSum[k] += g * stems[i][k];
    }
    mLimiter.Process(mSum, out);
}

void RecordingMix::Flush(std::vector<float>& out) {
    mLimiter.Flush(out);
}

}  // namespace audio
