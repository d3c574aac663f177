#pragma once
// One synthesizer voice: an oscillator (sine, square, triangle, saw, noise, FM, plucked string, organ) with
// an ADSR envelope, pitch glide, vibrato, tremolo and a resonant filter. It renders single notes; the
// sound-effect and score formats build everything from notes of such voices.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/audio/SynthSyntax.h"

namespace audio {

class SynthVoice {
public:
    enum class Wave { Sine, Square, Triangle, Saw, Noise, Fm, Pluck, Organ };
    enum class Filter { None, Lowpass, Highpass, Bandpass };

    Wave wave = Wave::Sine;
    float duty = 0.5f;         // square: share of the period spent high
    float fmRatio = 2.0f;      // FM: modulator frequency / carrier frequency
    float fmIndex = 1.5f;      // FM: modulation depth at the note's start ...
    float fmIndexEnd = -1.0f;  // ... and at its end (negative: constant)
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.08f;  // seconds, level 0..1
    Filter filter = Filter::None;
    float cutoff = 2000.0f, cutoffEnd = -1.0f, q = 0.707f;   // Hz (sweeping to cutoffEnd when positive)
    float vibRate = 0.0f, vibDepth = 0.0f, vibDelay = 0.0f;  // Hz, semitones, seconds
    float tremRate = 0.0f, tremDepth = 0.0f;                 // Hz, 0..1
    float detune = 0.0f;                                     // cents of a second, detuned oscillator (0: none)
    float brightness = 0.6f;                                 // plucked string: 0 dull .. 1 bright
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right

    static std::optional<Wave> ParseWave(std::string_view name);

    // Applies one key=value option. Returns false for an unknown key; a bad value fails through `syntax`.
    bool SetOption(const SynthSyntax& syntax, int line, std::string_view key, std::string_view value);

    // The note's full length: the gate plus the release tail.
    double Length(double gate) const { return gate + release; }

    // Renders one note of `gate` seconds at `freq` Hz (gliding exponentially to `freqEnd` over the whole
    // note when it is positive) into `out`, which is resized to the note's length in frames. Noise and
    // plucked strings take their randomness from `seed`.
    void Render(std::vector<float>& out, int sampleRate, double freq, double freqEnd, double gate, float velocity,
                uint32_t seed) const;
};

}  // namespace audio
