/*
 * Filters interleaved samples through two biquads per channel and sums their squares into steps of
 * 100 ms, the quarters; the last four quarters make one block, so blocks overlap. Add may be
 * called with pieces of any size because filter states and the open quarter carry over. Pad closes
 * the measurement, and Integrated and MaxMomentary then read the list of blocks.
 * ClipLoudness::Measure runs a whole clip through a meter this way and also notes energy and peak
 * for each 10 ms, which EnergyUnder uses later.
 */
#include "platform/audio/LoudnessMeter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/audio/SampleBuffer.h"

namespace audio {

namespace {

constexpr double kAbsoluteGate = -70.0;
constexpr double kRelativeGate = -10.0;

}  // namespace

// The inverse of Power: a power of 1 is -0.691 LUFS and a power of 0.1 is -10.691.
double LoudnessMeter::Lufs(double power) {
    return power > 0 ? -0.691 + 10.0 * std::log10(power) : -std::numeric_limits<double>::infinity();
}

double LoudnessMeter::Power(double lufs) {
    return std::pow(10.0, (lufs + 0.691) / 10.0);
}

LoudnessMeter::LoudnessMeter(int sampleRate, int channels)
    : mRate(sampleRate),
      mChannels(channels),
      mShelfState(size_t(std::max(channels, 0))),
      mHighPassState(size_t(std::max(channels, 0))),
      mQuarterFrames(size_t(std::max(sampleRate, 0)) / 10) {
    // The initializers above run before these checks, so they clamp negative arguments to 0
    // instead of turning them into huge sizes. From 8000 Hz up a quarter has at least 800 frames.
    if (sampleRate < 8000)
        throw std::invalid_argument("LoudnessMeter: a rate of " + std::to_string(sampleRate) + " Hz is too low");
    if (channels < 1 || channels > 8)
        throw std::invalid_argument("LoudnessMeter: " + std::to_string(channels) + " channels are not supported");
    // The two K-weighting stages of BS.1770, designed for this rate (at 48 kHz they are the standard's own).
    double k = std::tan(M_PI * 1681.974450955533 / sampleRate);
    const double q = 0.7071752369554196, vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    mShelf = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
              2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    k = std::tan(M_PI * 38.13547087602444 / sampleRate);
    const double qh = 0.5003270373238773;
    a0 = 1.0 + k / qh + k * k;
    mHighPass = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / qh + k * k) / a0};
}

double LoudnessMeter::Run(const Biquad& f, State& s, double x) {
    // The coefficients are already divided by a0, so y needs no scaling.
    const double y = f.b0 * x + f.b1 * s.x1 + f.b2 * s.x2 - f.a1 * s.y1 - f.a2 * s.y2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

void LoudnessMeter::Add(std::span<const float> samples) {
    const size_t channels = size_t(mChannels);
    // An incomplete frame at the end is dropped: five stereo samples count as two frames.
    for (size_t i = 0; i + channels <= samples.size(); i += channels) {
        double sum = 0;
        for (size_t c = 0; c < channels; ++c) {
            const double y = Run(mHighPass, mHighPassState[c], Run(mShelf, mShelfState[c], samples[i + c]));
            sum += y * y;
        }
        mQuarterSum += sum;
        // Counts every frame, with no gate and without waiting for the quarter to be full.
        mEnergy += sum / mRate;
        if (++mFramesInQuarter == mQuarterFrames)
            EndQuarter();
    }
}

void LoudnessMeter::EndQuarter() {
    // A ring of four: the fifth quarter overwrites the first. Dividing by the full length makes a
    // quarter closed early by Pad count its missing frames as silence.
    mQuarters[mQuartersSeen % 4] = mQuarterSum / double(mQuarterFrames);
    ++mQuartersSeen;
    mQuarterSum = 0;
    mFramesInQuarter = 0;
    if (mQuartersSeen >= 4)
        mBlocks.push_back((mQuarters[0] + mQuarters[1] + mQuarters[2] + mQuarters[3]) / 4.0);
}

void LoudnessMeter::Pad() {
    // A sound of 250 ms has two full quarters and a half one; the half one is closed as the third
    // and a silent fourth completes the only block.
    if (mFramesInQuarter > 0)
        EndQuarter();
    while (mQuartersSeen < 4)
        EndQuarter();
}

double LoudnessMeter::Integrated() const {
    auto gatedMean = [&](double gate) {
        const double threshold = Power(gate);
        double sum = 0;
        size_t n = 0;
        for (double p : mBlocks) {
            if (p > threshold) {
                sum += p;
                ++n;
            }
        }
        return n ? sum / double(n) : 0.0;
    };
    const double ungated = gatedMean(kAbsoluteGate);
    if (ungated <= 0)
        return -std::numeric_limits<double>::infinity();
    // The second gate lies 10 LU under the first mean: a mean of -20 LUFS drops blocks at or under
    // -30. A mean of -65 would give -75, so the absolute gate of -70 stays in force.
    return Lufs(gatedMean(std::max(kAbsoluteGate, Lufs(ungated) + kRelativeGate)));
}

double LoudnessMeter::MaxMomentary() const {
    const double loudest = mBlocks.empty() ? 0.0 : *std::max_element(mBlocks.begin(), mBlocks.end());
    return Lufs(loudest);
}

ClipLoudness ClipLoudness::Measure(const SampleBuffer& clip, int outputChannels) {
    outputChannels = outputChannels == 1 ? 1 : 2;
    LoudnessMeter meter(std::max(clip.sampleRate(), 8000), outputChannels);
    float peak = 0;
    const size_t inChannels = size_t(clip.channels()), frames = clip.frames();
    std::vector<float> block;
    ClipLoudness out;
    // 10 ms of frames, 480 at 48000 Hz; at least 1, or the loop would never advance at a very low
    // rate.
    const size_t kFrames = std::max<size_t>(1, size_t(clip.sampleRate()) / 100);
    for (size_t start = 0; start < frames; start += kFrames) {
        const size_t n = std::min(kFrames, frames - start);
        block.clear();
        // The mixer's own rule: a mono clip fills every output channel, a stereo one is averaged into mono.
        for (size_t f = start; f < start + n; ++f) {
            const float l = clip.Sample(f * inChannels);
            const float r = inChannels >= 2 ? clip.Sample(f * inChannels + 1) : l;
            if (outputChannels == 1) {
                block.push_back(inChannels >= 2 ? 0.5f * (l + r) : l);
            } else {
                block.push_back(l);
                block.push_back(r);
            }
        }
        float blockPeak = 0;
        for (float v : block)
            blockPeak = std::max(blockPeak, std::fabs(v));
        peak = std::max(peak, blockPeak);
        const double before = meter.Energy();
        meter.Add(block);
        // The difference in running energy is this moment's share, so the moments add up to the
        // clip's total.
        out.moments.push_back({float(meter.Energy() - before), blockPeak});
    }
    meter.Pad();
    out.integrated = meter.Integrated();
    out.maxMomentary = meter.MaxMomentary();
    out.energy = meter.Energy();
    out.peak = peak;
    return out;
}

double ClipLoudness::EnergyUnder(double gain, double ceiling) const {
    // A limiter lowers the gain a little before a peak and lets it recover over about a tenth of a second after.
    constexpr size_t kAhead = 1, kBehind = 10;
    double sum = 0;
    for (size_t i = 0; i < moments.size(); ++i) {
        float loudest = 0;
        for (size_t k = i >= kBehind ? i - kBehind : 0; k <= std::min(moments.size() - 1, i + kAhead); ++k)
            loudest = std::max(loudest, moments[k].peak);
        // With gain 2, ceiling 1 and a loudest peak of 0.8, the product 1.6 is too high, so the
        // gain becomes 1 / 0.8 = 1.25 and the energy is scaled by 1.5625. Neighbouring moments in
        // the window are lowered too, even when their own peaks would fit.
        const double g = loudest * gain > ceiling ? ceiling / loudest : gain;
        sum += double(moments[i].energy) * g * g;
    }
    return sum;
}

}  // namespace audio
