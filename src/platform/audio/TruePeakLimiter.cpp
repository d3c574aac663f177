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
    const size_t ring = size_t(latency() + kTaps + 1);
    mHistory.assign(ring * size_t(channels), 0.0f);
    mPeaks.assign(ring, 0.0f);
    mRecent.assign(size_t(mWindow), 1.0f);
    mRecentSum = mWindow;
}

double TruePeakLimiter::ceilingDb() const {
    return 20.0 * std::log10(double(mCeiling));
}

float TruePeakLimiter::Input(int64_t frame, int channel) const {
    if (frame < 0)
        return 0.0f;
    const size_t ring = mPeaks.size();
    return mHistory[size_t(frame % int64_t(ring)) * size_t(mChannels) + size_t(channel)];
}

float TruePeakLimiter::RequiredGain(int64_t m) const {
    const size_t ring = mPeaks.size();
    float reach = 0;
    for (int64_t f = std::max<int64_t>(0, m - kBefore); f <= m + kAfter; ++f)
        reach = std::max(reach, mPeaks[size_t(f % int64_t(ring))]);
    // The rebuilt signal cannot rise above the frames around it times the filter's gain: most frames need no more.
    if (reach * mFilterGain <= mCeiling)
        return 1.0f;
    float peak = 0;
    for (int c = 0; c < mChannels; ++c) {
        peak = std::max(peak, std::fabs(Input(m, c)));
        for (int p = 0; p < kPhases; ++p) {
            float v = 0;
            for (int j = 0; j < kTaps; ++j)
                v += mFilter[p][j] * Input(m - kBefore + j, c);
            peak = std::max(peak, std::fabs(v));
        }
    }
    return peak > mCeiling ? mCeiling / peak : 1.0f;
}

void TruePeakLimiter::Step(std::span<const float> frame, std::vector<float>& out) {
    const size_t ring = mPeaks.size();
    const int64_t t = mFramesIn++;
    float* slot = &mHistory[size_t(t % int64_t(ring)) * size_t(mChannels)];
    float peak = 0;
    for (int c = 0; c < mChannels; ++c) {
        slot[c] = frame[size_t(c)];
        peak = std::max(peak, std::fabs(slot[c]));
    }
    mPeaks[size_t(t % int64_t(ring))] = peak;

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
        out.push_back(Input(o, c) * gain);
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
