// The app's loudness meter against FFmpeg's ebur128 filter, and the true-peak limiter judged by that filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/ClipDecoder.h"
#include "platform/audio/LoudnessMeter.h"
#include "platform/audio/SampleBuffer.h"
#include "platform/audio/TruePeakLimiter.h"
#include "support/Ebur128.h"

namespace {

using audio::LoudnessMeter;
using audio::TruePeakLimiter;

constexpr int kRate = 48000;

// A test signal and what it stands for.
struct Signal {
    std::string what;
    std::vector<float> samples;
};

// Interleaved stereo, `seconds` long, each frame's two samples from `f(time)`.
std::vector<float> Stereo(double seconds, const std::function<float(double)>& f) {
    std::vector<float> v(size_t(seconds * kRate) * 2);
    for (size_t i = 0; i < v.size() / 2; ++i)
        v[2 * i] = v[2 * i + 1] = f(double(i) / kRate);
    return v;
}

float Sine(double t, double hz, double dbfs) {
    return float(std::pow(10.0, dbfs / 20) * std::sin(2 * std::numbers::pi * hz * t));
}

// Deterministic noise in -1..1.
float Noise(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    return float(int32_t(seed)) / 2147483648.0f;
}

double Measure(const std::vector<float>& samples) {
    LoudnessMeter meter(kRate, 2);
    meter.Add(samples);
    return meter.Integrated();
}

std::vector<float> Limit(TruePeakLimiter& limiter, const std::vector<float>& in) {
    std::vector<float> out;
    for (size_t i = 0; i < in.size(); i += 960)  // in blocks of 20 ms, as the mixer hands them over
        limiter.Process(std::span<const float>(in).subspan(i, std::min<size_t>(960, in.size() - i)), out);
    limiter.Flush(out);
    return out;
}

TEST(LoudnessMeter, AgreesWithFfmpegsMeter) {
    uint32_t seed = 7;
    const std::vector<Signal> cases = {
        // The standard's own check: a 1 kHz tone at -23 dBFS in both channels is -23 LUFS.
        {"tone", Stereo(10, [](double t) { return Sine(t, 1000, -23); })},
        {"low and high tones", Stereo(10, [](double t) { return Sine(t, 60, -12) + Sine(t, 8000, -20); })},
        // Loud and very soft halves: the relative gate leaves the soft one out.
        {"gated", Stereo(20, [](double t) { return Sine(t, 1000, t < 10 ? -20 : -45); })},
        // Short bursts of noise in silence: only the blocks over the absolute gate count.
        {"bursts", Stereo(12, [&](double t) { return std::fmod(t, 2.0) < 0.3 ? 0.3f * Noise(seed) : 0.0f; })},
    };
    for (const Signal& c : cases) {
        const ebur128::Reading judge = ebur128::Measure(c.samples, kRate, 2);
        ASSERT_TRUE(judge.error.empty()) << judge.error;
        EXPECT_NEAR(Measure(c.samples), judge.integrated, 0.1) << c.what;
    }
    EXPECT_NEAR(Measure(cases[0].samples), -23.0, 0.05);
}

TEST(LoudnessMeter, AMusicTrackMeasuresAsFfmpegMeasuresIt) {
    // A real track of the app, at the rate its synthesizer makes it.
    std::string error;
    auto clip = audio::ClipDecoder::DecodeFile(std::filesystem::path(QCM_CONTENT_DIR) / "music/Adventure.score", error);
    ASSERT_TRUE(clip) << error;
    std::vector<float> samples(clip->sampleCount());
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = clip->Sample(i);
    const ebur128::Reading judge = ebur128::Measure(samples, clip->sampleRate(), clip->channels());
    ASSERT_TRUE(judge.error.empty()) << judge.error;
    EXPECT_NEAR(audio::ClipLoudness::Measure(*clip, clip->channels()).integrated, judge.integrated, 0.1);
}

TEST(LoudnessMeter, AClipShorterThanABlockStillHasALoudness) {
    // 0.2 s of a -20 dBFS tone, padded with silence to the 400 ms block: half its power.
    auto clip = std::make_shared<audio::SampleBuffer>(size_t(kRate / 5), 1, kRate);
    for (size_t i = 0; i < clip->frames(); ++i)
        clip->samples()[i] = Sine(double(i) / kRate, 1000, -20);
    const audio::ClipLoudness mono = audio::ClipLoudness::Measure(*clip, 1);
    EXPECT_NEAR(mono.maxMomentary, -20 - 3.01 - 3.01, 0.1);
    // Played into both channels of a stereo output it counts twice.
    EXPECT_NEAR(audio::ClipLoudness::Measure(*clip, 2).maxMomentary, mono.maxMomentary + 3.01, 0.05);
    EXPECT_NEAR(mono.peak, std::pow(10.0, -1.0), 1e-3);
}

TEST(TruePeakLimiter, HoldsTruePeaksUnderTheCeilingAsFfmpegMeasuresThem) {
    uint32_t seed = 3;
    const std::vector<Signal> cases = {
        // A quarter of the rate, sampled between its crests: the samples are 3 dB under the true peak of +3 dBTP.
        // (It starts after a moment of silence, as recordings do: FFmpeg's meter overstates a stream's first frames.)
        {"peaks between samples", Stereo(2,
                                         [](double t) {
                                             const double w = 2 * std::numbers::pi * kRate / 4;
                                             return t < 0.1 ? 0.0f : float(1.41 * std::sin(w * t + 0.785));
                                         })},
        // Panel sounds far too loud over a music bed: bangs of noise and a tone 9 dB over full scale.
        {"bangs over music", Stereo(6,
                                    [&](double t) {
                                        const double bang = std::fmod(t, 1.5);
                                        float v = Sine(t, 220, -20);
                                        if (bang < 0.05)
                                            v += 2.5f * Noise(seed);
                                        else if (bang < 0.6)
                                            v += Sine(t, 330, 9) * float(1 - bang);
                                        return v;
                                    })},
    };
    for (const Signal& c : cases) {
        const ebur128::Reading before = ebur128::Measure(c.samples, kRate, 2);
        ASSERT_GT(before.truePeak, 1.0) << c.what;
        TruePeakLimiter limiter(kRate, 2, -2.0);
        const std::vector<float> out = Limit(limiter, c.samples);
        ASSERT_EQ(out.size(), c.samples.size()) << c.what << ": every frame comes out";
        const ebur128::Reading after = ebur128::Measure(out, kRate, 2);
        EXPECT_LE(after.truePeak, -2.0 + 0.1) << c.what;
    }
}

TEST(TruePeakLimiter, ASoftSignalPassesUntouchedOnlyLater) {
    const std::vector<float> in = Stereo(1, [](double t) { return Sine(t, 440, -6); });
    TruePeakLimiter limiter(kRate, 2, -1.0);
    const std::vector<float> out = Limit(limiter, in);
    EXPECT_EQ(out, in);
    EXPECT_EQ(limiter.lowestGain(), 1.0f);
    // The output runs the look-ahead behind: the first block gives back that much less than it takes.
    TruePeakLimiter fresh(kRate, 2, -1.0);
    std::vector<float> first;
    fresh.Process(std::span<const float>(in).first(2000), first);
    EXPECT_EQ(first.size(), 2000 - 2 * size_t(fresh.latency()));
}

TEST(TruePeakLimiter, ALoudToneComesOutTheSameToneSofterNotClipped) {
    // A steady tone 6 dB over the ceiling: once the gain has settled the output is the tone scaled, with none of the
    // flattened crests of a clipper.
    const std::vector<float> in = Stereo(1, [](double t) { return Sine(t, 440, 5); });
    TruePeakLimiter limiter(kRate, 2, -1.0);
    const std::vector<float> out = Limit(limiter, in);
    const size_t from = 2 * size_t(kRate / 2), to = 2 * size_t(kRate * 9 / 10);
    const float gain = out[from + 2 * 27] / in[from + 2 * 27];  // near a crest of the 440 Hz tone
    double error = 0, level = 0;
    for (size_t i = from; i < to; ++i) {
        error = std::max(error, double(std::fabs(out[i] - gain * in[i])));
        level = std::max(level, double(std::fabs(out[i])));
    }
    EXPECT_NEAR(20 * std::log10(level), -1.0, 0.1);
    EXPECT_LT(error, 1e-3 * level);
}

}  // namespace
