#include "platform/audio/TruePeakLimiter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace audio {

TruePeakLimiter::TruePeakLimiter(int sampleRate, int channels, double ceilingDb, double lookaheadSeconds,
                                 double releaseSeconds)
    : mChannels(channels),
      mWindow(int(std::lround(lookaheadSeconds * sampleRate))),
      mCeiling(float(std::pow(10.0, ceilingDb / 20.0))),
      mRelease(releaseSeconds > 0 ? 1.0 - std::exp(-1.0 / (releaseSeconds * sampleRate)) : 0.0) {
    if (sampleRate < 8000 || channels < 1 || channels > 8)
        throw std::invalid_argument("TruePeakLimiter: " + std::to_string(sampleRate) + " Hz with " +
                                    std::to_string(channels) + " channels is not a format it takes");
    if (!(ceilingDb <= 0) || mWindow < 1 || !(releaseSeconds > 0))
        throw std::invalid_argument(
            "TruePeakLimiter: the ceiling must be at most 0 dB, the look-ahead and release "
            "longer than a frame");
    // Kaiser-windowed sinc (cut off just under half the rate) at the points a quarter, a half and three quarters of
    // the way to the next frame, each phase passing a steady signal unchanged.
    constexpr double kCutoff = 0.97, kBeta = 9.0;
    auto bessel = [](double x) {
        double sum = 1, term = 1;
        for (int k = 1; k < 30; ++k) {
            term *= (x / (2 * k)) * (x / (2 * k));
            sum += term;
        }
        return sum;
    };
    for (int p = 0; p < kPhases; ++p) {
        const double d = double(p + 1) / (kPhases + 1);
        double taps[kTaps], dc = 0;
        for (int j = 0; j < kTaps; ++j) {
            const double t = d - double(j - kBefore);
            const double x = M_PI * kCutoff * t;
            const double r = t / (kAfter + 1);
            taps[j] = (x == 0 ? 1.0 : std::sin(x) / x) * bessel(kBeta * std::sqrt(std::max(0.0, 1 - r * r)));
            dc += taps[j];
        }
        float sum = 0;
        for (int j = 0; j < kTaps; ++j) {
            mFilter[p][j] = float(taps[j] / dc);
            sum += std::fabs(mFilter[p][j]);
        }
        mFilterGain = std::max(mFilterGain, sum);
    }
    mRingFrames = latency() + kTaps + 1;
    mSamples.assign(size_t(mRingFrames) * 2 * size_t(channels), 0.0f);
    mPeaks.assign(size_t(mRingFrames) * 2, 0.0f);
    mRecent.assign(size_t(mWindow), 1.0f);
    mRecentSum = mWindow;
}

double TruePeakLimiter::ceilingDb() const {
    return 20.0 * std::log10(double(mCeiling));
}

size_t TruePeakLimiter::Slot(int64_t frame) const {
    return size_t(((frame % mRingFrames) + mRingFrames) % mRingFrames);
}

const float* TruePeakLimiter::Samples(int64_t first, int channel) const {
    return &mSamples[size_t(channel) * 2 * size_t(mRingFrames) + Slot(first)];
}

float TruePeakLimiter::RequiredGain(int64_t m) const {
    const float* peaks = &mPeaks[Slot(m - kBefore)];
    const float reach = *std::max_element(peaks, peaks + kTaps);
    // The rebuilt signal cannot rise above the frames around it times the filter's gain: most frames need no more.
    if (reach * mFilterGain <= mCeiling)
        return 1.0f;
    float peak = 0;
    for (int c = 0; c < mChannels; ++c) {
        const float* x = Samples(m - kBefore, c);
        peak = std::max(peak, std::fabs(x[kBefore]));
        for (int p = 0; p < kPhases; ++p) {
            // Eight running sums, which the compiler can keep in one vector register.
            float sums[8] = {};
            for (int j = 0; j < kTaps; j += 8) {
                for (int k = 0; k < 8; ++k)
                    sums[k] += mFilter[p][j + k] * x[j + k];
            }
            float v = 0;
            for (float s : sums)
                v += s;
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak > mCeiling ? mCeiling / peak : 1.0f;
}

void TruePeakLimiter::Step(std::span<const float> frame, std::vector<float>& out) {
    const int64_t t = mFramesIn++;
    const size_t slot = Slot(t), ring = size_t(mRingFrames);
    float peak = 0;
    for (int c = 0; c < mChannels; ++c) {
        const size_t at = size_t(c) * 2 * ring + slot;
        mSamples[at] = mSamples[at + ring] = frame[size_t(c)];
        peak = std::max(peak, std::fabs(frame[size_t(c)]));
    }
    mPeaks[slot] = mPeaks[slot + ring] = peak;

    // The frame whose neighbours are all known now.
    const int64_t m = t - kAfter;
    if (m < 0)
        return;
    // The lowest gain that any frame of the window ahead needs...
    const float required = RequiredGain(m);
    while (!mMinimum.empty() && mMinimum.back().second >= required)
        mMinimum.pop_back();
    mMinimum.emplace_back(m, required);
    while (mMinimum.front().first < m - mWindow)
        mMinimum.pop_front();
    const float held = mMinimum.front().second;
    // ...reached at once when it falls and slowly when it rises...
    mReleased = held < mReleased ? held : mReleased + float(mRelease) * (held - mReleased);
    // ...and averaged over the window, so that it glides down and is at or under each frame's need at its frame.
    float& oldest = mRecent[size_t(m % mWindow)];
    mRecentSum += double(mReleased) - double(oldest);
    oldest = mReleased;
    const int64_t o = m - mWindow;
    if (o < 0)
        return;
    const float gain = std::min(1.0f, float(mRecentSum / mWindow));
    mLowestGain = std::min(mLowestGain, gain);
    for (int c = 0; c < mChannels; ++c)
        out.push_back(*Samples(o, c) * gain);
}

void TruePeakLimiter::Process(std::span<const float> in, std::vector<float>& out) {
    const size_t channels = size_t(mChannels);
    out.reserve(out.size() + in.size());
    for (size_t i = 0; i + channels <= in.size(); i += channels)
        Step(in.subspan(i, channels), out);
}

void TruePeakLimiter::Flush(std::vector<float>& out) {
    const std::vector<float> silence(size_t(mChannels), 0.0f);
    for (int i = 0; i < latency(); ++i)
        Step(silence, out);
}

}  // namespace audio
