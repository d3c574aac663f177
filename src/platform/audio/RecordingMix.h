#pragma once
// The sound of a recording: the signals of the sources it hears (its stems), each at a gain of its own, added and
// held under a true-peak ceiling by a look-ahead limiter, so that the loudest moment of a video is never clipped.
// A further source (a voice, with the music ducked under it) joins as one more stem. What comes out runs
// `latency()` frames behind what goes in; Flush lets the rest out at the end.
#include <span>
#include <vector>

#include "platform/audio/TruePeakLimiter.h"

namespace audio {

class RecordingMix {
public:
    // The true-peak ceiling: four decibels under the -1 dBTP that video sites ask for, of which the AAC coding of
    // loud, limited sounds takes up to three.
    static constexpr double kCeilingDb = -5.0;

    RecordingMix(int sampleRate, int channels, size_t stems = 1);

    int sampleRate() const { return mRate; }
    int channels() const { return mChannels; }
    size_t stems() const { return mGains.size(); }
    int latency() const { return mLimiter.latency(); }
    const TruePeakLimiter& limiter() const { return mLimiter; }

    void SetGain(size_t stem, float gain);
    float gain(size_t stem) const { return mGains.at(stem); }

    // Mixes one block: `stems` holds each stem's interleaved frames (as many as there are stems, the same length).
    // Appends the frames that come out to `out`.
    void Process(std::span<const std::span<const float>> stems, std::vector<float>& out);
    // Appends the frames still held.
    void Flush(std::vector<float>& out);

private:
    int mRate;
    int mChannels;
    std::vector<float> mGains;
    std::vector<float> mSum;
    TruePeakLimiter mLimiter;
};

}  // namespace audio
