/*
 * Renders one note of a voice into a mono buffer, sample by sample: an oscillator gives the raw
 * wave, an optional filter shapes it, and envelope, gain and tremolo set its loudness. SetOption
 * fills the voice's fields from text beforehand. Render is const and keeps its running state in
 * locals, so one voice can render many notes, and equal arguments on an unchanged voice give equal
 * samples. Phases are counted in cycles, not radians, throughout.
 */
#include "platform/audio/SynthVoice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace audio {

namespace {

constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

// Built on the first call and shared from then on. The extra last entry repeats the start of the
// cycle, so interpolation can read t[i + 1] in the final step.
const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / kTableSize));
        return t;
    }();
    return table;
}

// Sine of a phase given in cycles (any real value).
inline float Sin(const std::array<float, kTableSize + 1>& t, double phase) {
    // Subtracting the floor wraps negative phases as well: -0.25 becomes 0.75.
    double p = phase - std::floor(phase);
    double x = p * kTableSize;
    int i = static_cast<int>(x);
    float f = static_cast<float>(x - i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

// Rounds off a jump of the wave to reduce aliasing. `t` is the phase in 0..1 and `dt` its advance
// per sample. The result is nonzero only within one sample of the wrap: it rises from 0 to 1 just
// before it and from -1 to 0 just after. Add it for an upward jump of 2, subtract it for a
// downward one.
inline float PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.0f;
}

// A xorshift generator: repeatable for a given seed. A state of zero would yield zeros forever,
// hence the replacement by 1.
struct Rng {
    uint32_t s;
    explicit Rng(uint32_t seed) : s(seed * 2654435761u + 0x9E3779B9u) {
        if (s == 0)
            s = 1;
    }
    float Next() {  // -1..1
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(static_cast<int32_t>(s)) / 2147483648.0f;
    }
};

// Topology-preserving state-variable filter.
struct Svf {
    // ic1 and ic2 carry the signal from sample to sample. Set leaves them alone, so the cutoff can
    // move during a note without restarting the filter.
    double ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1.41;
    void Set(double fc, double rate, double q) {
        // The tangent below runs off to infinity at half the sample rate, so the cutoff stops at
        // 0.45 of it, 19845 Hz at 44100.
        fc = std::clamp(fc, 10.0, rate * 0.45);
        const double g = std::tan(std::numbers::pi * fc / rate);
        // k is the damping: a higher q means less of it and a stronger resonance.
        k = 1.0 / std::max(q, 0.1);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float Process(float x, SynthVoice::Filter mode) {
        // One step yields the band-pass v1 and the low-pass v2 together; the high-pass is what
        // remains of the input without them. The state must be updated after both are computed.
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (mode) {
            case SynthVoice::Filter::Lowpass:
                return static_cast<float>(v2);
            case SynthVoice::Filter::Highpass:
                return static_cast<float>(x - k * v1 - v2);
            case SynthVoice::Filter::Bandpass:
                return static_cast<float>(v1);
            case SynthVoice::Filter::None:
                break;
        }
        return x;
    }
};

}  // namespace

// Names must match exactly, in lower case. The sound-effect parser also uses the nullopt to
// recognise that a line does not start a layer.
std::optional<SynthVoice::Wave> SynthVoice::ParseWave(std::string_view name) {
    if (name == "sine")
        return Wave::Sine;
    if (name == "square")
        return Wave::Square;
    if (name == "triangle")
        return Wave::Triangle;
    if (name == "saw")
        return Wave::Saw;
    if (name == "noise")
        return Wave::Noise;
    if (name == "fm")
        return Wave::Fm;
    if (name == "pluck")
        return Wave::Pluck;
    if (name == "organ")
        return Wave::Organ;
    return std::nullopt;
}

// Returns false only for an unknown key, so the caller can word that error. A known key with a bad
// value throws instead.
bool SynthVoice::SetOption(const SynthSyntax& syntax, int line, std::string_view key, std::string_view value) {
    auto num = [&](float lo, float hi) {
        double v = syntax.Number(line, key, value);
        if (v < lo || v > hi)
            syntax.Fail(line, "option '" + std::string(key) + "' must lie in " + std::to_string(lo) + ".." +
                                  std::to_string(hi) + ", not " + std::string(value));
        return static_cast<float>(v);
    };
    // Replaces a wave set earlier, so "square wave=saw" plays a saw.
    if (key == "wave") {
        auto w = ParseWave(value);
        if (!w)
            syntax.Fail(line, "unknown wave '" + std::string(value) +
                                  "'; use sine, square, triangle, saw, noise, fm, pluck or organ");
        wave = *w;
    } else if (key == "duty")
        duty = num(0.01f, 0.99f);
    else if (key == "ratio")
        fmRatio = num(0.01f, 32.0f);
    else if (key == "index")
        fmIndex = num(0.0f, 50.0f);
    else if (key == "indexto")
        fmIndexEnd = num(0.0f, 50.0f);
    else if (key == "attack")
        attack = num(0.0f, 30.0f);
    else if (key == "decay")
        decay = num(0.0f, 30.0f);
    else if (key == "sustain")
        sustain = num(0.0f, 1.0f);
    else if (key == "release")
        release = num(0.0f, 30.0f);
    else if (key == "filter") {
        if (value == "lowpass")
            filter = Filter::Lowpass;
        else if (value == "highpass")
            filter = Filter::Highpass;
        else if (value == "bandpass")
            filter = Filter::Bandpass;
        else if (value == "none")
            filter = Filter::None;
        else
            syntax.Fail(line, "unknown filter '" + std::string(value) + "'; use lowpass, highpass, bandpass or none");
    } else if (key == "cutoff")
        cutoff = static_cast<float>(syntax.Frequency(line, key, value));
    else if (key == "cutoffto")
        cutoffEnd = static_cast<float>(syntax.Frequency(line, key, value));
    else if (key == "q")
        q = num(0.1f, 30.0f);
    else if (key == "vib")
        vibRate = num(0.0f, 40.0f);
    else if (key == "vibdepth")
        vibDepth = num(0.0f, 24.0f);
    else if (key == "vibdelay")
        vibDelay = num(0.0f, 10.0f);
    else if (key == "trem")
        tremRate = num(0.0f, 60.0f);
    else if (key == "tremdepth")
        tremDepth = num(0.0f, 1.0f);
    else if (key == "detune")
        detune = num(-100.0f, 100.0f);
    else if (key == "bright")
        brightness = num(0.0f, 1.0f);
    else if (key == "gain")
        gain = num(0.0f, 4.0f);
    else if (key == "pan")
        pan = num(-1.0f, 1.0f);
    else
        return false;
    return true;
}

// Replaces the contents of `out` with the held part, `gate` seconds long, and the release after
// it. A `freqEnd` of zero or less means no glide; with a glide `freq` must be positive, since the
// ratio divides by it.
void SynthVoice::Render(std::vector<float>& out, int sampleRate, double freq, double freqEnd, double gate,
                        float velocity, uint32_t seed) const {
    const double rate = sampleRate;
    const size_t gateFrames = static_cast<size_t>(std::max(0.0, gate) * rate);
    // A gate of 0.5 s and a release of 0.5 s at 44100 give 22050 + 22050 + 1 frames. The extra one
    // keeps `total` above zero for the divisions below.
    const size_t total = gateFrames + static_cast<size_t>(release * rate) + 1;
    out.assign(total, 0.0f);
    const auto& table = SineTable();
    Rng rng(seed);

    // Envelope segments in frames; a minimum attack and release keep note edges free of clicks.
    const double att = std::max<double>(attack, 0.001) * rate;
    const double dec = std::max<double>(decay, 0.0) * rate;
    const double rel = std::max<double>(release, 0.002) * rate;
    // The total-th root of the whole ratio, multiplied in once per sample, so equal times cover
    // equal musical intervals: 440 to 880 passes about 622 halfway. The target is reached at the
    // end of the release, not of the gate.
    const double glideRatio = freqEnd > 0 ? std::pow(freqEnd / freq, 1.0 / static_cast<double>(total)) : 1.0;
    // The index moves in a straight line, unlike pitch and cutoff; a negative end value keeps it
    // constant.
    const double indexStep = fmIndexEnd >= 0 ? (fmIndexEnd - fmIndex) / static_cast<double>(total) : 0.0;
    const double cutoffRatio =
        cutoffEnd > 0 ? std::pow(static_cast<double>(cutoffEnd) / cutoff, 1.0 / static_cast<double>(total)) : 1.0;
    const double detuneRatio = std::exp2(detune / 1200.0);

    Svf svf;
    double fc = cutoff;
    // Needed before the loop, which sets the filter again only when the cutoff moves.
    if (filter != Filter::None)
        svf.Set(fc, rate, q);

    // Plucked string: a noise-filled delay line with a damped averaging loop.
    std::vector<float> string;
    size_t stringPos = 0;
    if (wave == Wave::Pluck) {
        // The line holds one period, so its length is the pitch: 441 Hz at 44100 makes 100
        // samples. The 20 Hz floor bounds its size. Glide and vibrato change the phase step and so
        // do not affect a plucked note.
        const size_t len = std::max<size_t>(2, static_cast<size_t>(std::lround(rate / std::max(freq, 20.0))));
        string.resize(len);
        float lp = 0;
        // Brightness 1 passes the noise unchanged; 0 leaves a smoothing factor of 0.15 and a
        // duller pluck.
        const float b = 0.15f + 0.85f * brightness;
        for (float& s : string) {
            lp += b * (rng.Next() - lp);
            s = lp;
        }
        // The averaging loop barely damps a constant offset, so it is taken out before the string
        // starts.
        float mean = 0;
        for (float s : string)
            mean += s;
        mean /= static_cast<float>(len);
        for (float& s : string)
            s -= mean;
    }

    double f = freq, phase = 0, phase2 = 0, modPhase = 0, index = fmIndex;
    float level = 0, releaseFrom = 0;
    for (size_t i = 0; i < total; ++i) {
        // Envelope.
        const double t = static_cast<double>(i);
        // Linear attack, then a squared fall to the sustain level: halfway through the decay with
        // sustain 0.5 the level is 0.5 + 0.5 * 0.25 = 0.625. With no decay that branch is not
        // entered, so nothing divides by zero.
        if (i < gateFrames) {
            if (t < att)
                level = static_cast<float>(t / att);
            else if (t < att + dec) {
                double u = 1.0 - (t - att) / dec;
                level = static_cast<float>(sustain + (1.0 - sustain) * u * u);
            } else
                level = sustain;
            // Remembers where the gate ends, so a note let go during its attack or decay releases
            // from that level without a jump. A gate of zero frames leaves it at 0 and the note
            // silent.
            releaseFrom = level;
        } else {
            double u = 1.0 - (t - static_cast<double>(gateFrames)) / rel;
            level = u > 0 ? static_cast<float>(releaseFrom * u * u) : 0.0f;
        }

        // Vibrato bends a copy, so it does not build up in the gliding frequency. Depth is in
        // semitones to either side, and the swing starts from zero when the delay is over.
        double fi = f;
        if (vibDepth > 0 && vibRate > 0 && t >= vibDelay * rate)
            fi *= std::exp2(vibDepth / 12.0 * Sin(table, vibRate * (t / rate - vibDelay)));
        // Half a cycle per sample is the highest pitch the sample rate can carry.
        const double dt = std::min(fi / rate, 0.5);

        float v = 0;
        switch (wave) {
            case Wave::Sine:
                v = Sin(table, phase);
                break;
            case Wave::Square: {
                // Offset by the duty cycle's mean, so that narrow pulses carry no DC.
                auto sq = [&](double p) {
                    // Duty 0.25 gives levels 1.5 and -0.5, whose mean is 0.25 * 1.5 - 0.75 * 0.5 =
                    // 0.
                    float s = (p < duty ? 1.0f : -1.0f) - (2.0f * duty - 1.0f);
                    s += PolyBlep(p, dt);
                    // Shifts the phase so that the falling edge at `duty` lands on 0, where
                    // PolyBlep expects a jump.
                    double q2 = p + 1.0 - duty;
                    s -= PolyBlep(q2 - std::floor(q2), dt);
                    return s;
                };
                v = sq(phase);
                // Averaging the two oscillators keeps the level in the range of one.
                if (detune != 0)
                    v = 0.5f * (v + sq(phase2));
                break;
            }
            case Wave::Saw: {
                auto sw = [&](double p) { return static_cast<float>(2.0 * p - 1.0) - PolyBlep(p, dt); };
                v = sw(phase);
                if (detune != 0)
                    v = 0.5f * (v + sw(phase2));
                break;
            }
            case Wave::Triangle: {
                // Runs from -1 at phase 0 to 1 at 0.5 and back. It has corners but no jumps for
                // PolyBlep to smooth.
                auto tr = [](double p) { return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p); };
                v = tr(phase);
                if (detune != 0)
                    v = 0.5f * (v + tr(phase2));
                break;
            }
            case Wave::Noise:
                v = rng.Next();
                break;
            case Wave::Fm:
                // The index is a phase swing in radians, so it is divided by 2 pi to give cycles.
                v = Sin(table, phase + index * Sin(table, modPhase) / (2.0 * std::numbers::pi));
                break;
            case Wave::Organ:
                // The divisor is the sum of the four weights, which keeps the result within -1..1.
                v = (Sin(table, phase) + 0.5f * Sin(table, 2 * phase) + 0.3f * Sin(table, 3 * phase) +
                     0.15f * Sin(table, 4 * phase)) /
                    1.95f;
                break;
            case Wave::Pluck: {
                const size_t next = stringPos + 1 == string.size() ? 0 : stringPos + 1;
                v = string[stringPos];
                // Averaging neighbours damps high partials faster than low ones, and the two
                // weights sum to 0.997, so the string dies away. The old value must be read into v
                // first.
                string[stringPos] = 0.4985f * (string[stringPos] + string[next]);
                stringPos = next;
                break;
            }
        }

        if (filter != Filter::None) {
            // The coefficients need a tangent, so they are refreshed every 16 samples, while fc
            // itself moves on with each sample.
            if (cutoffRatio != 1.0 && (i & 15) == 0)
                svf.Set(fc, rate, q);
            v = svf.Process(v, filter);
            fc *= cutoffRatio;
        }
        float amp = level * gain * velocity;
        // The quarter-cycle offset starts the tremolo at full level; depth 0.4 then swings the
        // gain between 1 and 0.6.
        if (tremDepth > 0 && tremRate > 0)
            amp *= 1.0f - tremDepth * (0.5f - 0.5f * Sin(table, tremRate * t / rate + 0.25));
        out[i] = v * amp;

        phase += dt;
        // PolyBlep and the duty comparison rely on a phase wrapped to 0..1.
        phase -= std::floor(phase);
        if (detune != 0) {
            phase2 += dt * detuneRatio;
            phase2 -= std::floor(phase2);
        }
        // The modulator follows the carrier's step, vibrato and glide included, so their ratio
        // holds through the note.
        if (wave == Wave::Fm) {
            modPhase += dt * fmRatio;
            modPhase -= std::floor(modPhase);
            index += indexStep;
        }
        f *= glideRatio;
    }
}

}  // namespace audio
