#pragma once
// Measures loudness the way broadcasters and video sites do (ITU-R BS.1770, EBU R 128): the signal is K-weighted
// (a high shelf for the head and a low cut), its power is taken over blocks of 400 ms every 100 ms, and the
// integrated loudness is the mean power of the blocks that pass an absolute gate at -70 LUFS and a relative gate
// 10 LU under the mean of those. Every channel counts with weight 1 (left, right or mono).
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace audio {

class SampleBuffer;

class LoudnessMeter {
public:
    // Loudness, in LUFS, of a power; -inf for none.
    static double Lufs(double power);
    // The power of a loudness.
    static double Power(double lufs);

    // Throws std::invalid_argument for a rate under 8000 Hz or a channel count outside 1..8.
    LoudnessMeter(int sampleRate, int channels);

    // Takes the next interleaved frames.
    void Add(std::span<const float> samples);
    // Ends the measurement with a last block that is padded with silence to 400 ms, so that a sound shorter than a
    // block has a loudness too; nothing more may be added after it.
    void Pad();

    // Gated mean loudness of everything added; -inf when no block passes the gates.
    double Integrated() const;
    // Loudness of the loudest block.
    double MaxMomentary() const;
    // K-weighted energy of everything added (power times seconds).
    double Energy() const { return mEnergy; }
    size_t blocks() const { return mBlocks.size(); }

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
    };
    struct State {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    static double Run(const Biquad& f, State& s, double x);
    void EndQuarter();

    int mRate;
    int mChannels;
    Biquad mShelf{}, mHighPass{};
    std::vector<State> mShelfState, mHighPassState;
    size_t mQuarterFrames;  // frames of 100 ms
    size_t mFramesInQuarter = 0;
    double mQuarterSum = 0;
    double mQuarters[4] = {};  // the last four 100 ms powers
    size_t mQuartersSeen = 0;
    double mEnergy = 0;
    std::vector<double> mBlocks;  // power of each 400 ms block
};

// How loud a clip sounds when the mixer plays it into `outputChannels` channels (a mono clip fills both of a stereo
// output): its integrated loudness, its loudest block (a clip shorter than a block counts as padded with silence),
// its energy and its largest sample, at full volume; and the energy and largest sample of each 10 ms, which tell
// how much of the clip a limiter would take off at a given gain.
struct ClipLoudness {
    struct Moment {
        float energy;
        float peak;
    };
    double integrated = -HUGE_VAL;
    double maxMomentary = -HUGE_VAL;
    double energy = 0;
    double peak = 0;
    std::vector<Moment> moments;

    // The energy left at `gain` when a limiter holds the peaks under `ceiling`.
    double EnergyUnder(double gain, double ceiling) const;

    static ClipLoudness Measure(const SampleBuffer& clip, int outputChannels);
};

}  // namespace audio
