#pragma once
// Holds a signal's true peak (the peak between samples too, as a player's converter rebuilds it, found by
// four-times oversampling) under a ceiling without clipping: it looks a few milliseconds ahead and lowers the gain
// smoothly before a peak arrives, then lets it recover. Both channels share one gain, so the stereo picture stays.
// The output runs `latency()` frames behind the input; Flush lets the held frames out at the end.
#include <cstdint>
#include <deque>
#include <span>
#include <utility>
#include <vector>

namespace audio {

class TruePeakLimiter {
public:
    // Throws std::invalid_argument for a rate under 8000 Hz, a channel count outside 1..8, a ceiling over 0 dB or
    // a look-ahead or release of no length.
    TruePeakLimiter(int sampleRate, int channels, double ceilingDb, double lookaheadSeconds = 0.005,
                    double releaseSeconds = 0.1);

    int latency() const { return kAfter + mWindow; }
    double ceilingDb() const;
    // The lowest gain applied so far (1 while nothing had to be held back).
    float lowestGain() const { return mLowestGain; }

    // Limits interleaved frames and appends the frames that come out to `out`.
    void Process(std::span<const float> in, std::vector<float>& out);
    // Appends the `latency()` frames still held, as if silence followed.
    void Flush(std::vector<float>& out);

private:
    // The interpolation filter's reach: the values between frame m and m + 1 take frames m - 15 .. m + 16, as many
    // as a good resampler uses, so that peaks close to the top of the band are found too.
    static constexpr int kBefore = 15, kAfter = 16, kTaps = kBefore + kAfter + 1;
    static constexpr int kPhases = 3;  // the three points between two frames
    static_assert(kTaps % 8 == 0, "the filter is summed eight taps at a time");

    // The ring slot of a frame (frames before the first map to slots still silent).
    size_t Slot(int64_t frame) const;
    // `channel`'s samples from `first` on, contiguous for up to a ring's length.
    const float* Samples(int64_t first, int channel) const;
    float RequiredGain(int64_t frame) const;
    void Step(std::span<const float> frame, std::vector<float>& out);

    int mChannels;
    int mWindow;  // look-ahead in frames
    float mCeiling;
    double mRelease;
    float mFilter[kPhases][kTaps] = {};
    float mFilterGain = 0;  // the largest sum of absolute taps of a phase: how far a peak can rise between frames

    // The last frames in, one ring per channel, and each frame's largest absolute sample: every ring is stored twice
    // over, so that any run of frames it holds can be read in one piece.
    int64_t mRingFrames;
    std::vector<float> mSamples;
    std::vector<float> mPeaks;
    int64_t mFramesIn = 0;
    std::deque<std::pair<int64_t, float>> mMinimum;  // rising required gains of the window, oldest first
    float mReleased = 1;
    std::vector<float> mRecent;  // the released gains of the last mWindow frames, a ring
    double mRecentSum;
    float mLowestGain = 1;
};

}  // namespace audio
