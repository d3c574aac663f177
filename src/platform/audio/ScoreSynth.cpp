/*
 * Turns score text into one looping stereo mix. The parsed score is first measured in beats, which
 * fixes the buffer length before any sound is made. Sections are then walked in play order, and
 * each pitch or drum hit gets a mono note from a per-call cache, added at its sample position.
 * Writes wrap at the buffer end and the echo reads around it, so the end runs on into the start.
 * Echo and then normalising come last because each needs the finished mix.
 */
#include "platform/audio/ScoreSynth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/audio/NormalisedStereo.h"
#include "platform/audio/ScoreParser.h"
#include "platform/audio/SynthSyntax.h"

namespace audio {

namespace {

using Chord = Score::Chord;

// Semitones above the chord root of a chord degree: 1 3 5 7 are chord tones, 2 4 6 steps of the scale, and
// 8 and up repeat them an octave higher.
int DegreeSemitones(const Chord& c, int degree) {
    // Degrees count from 1, so 1 is taken off before dividing to keep 7 in the lower octave.
    // Degree 10 gives octave 1 and base 3, so the result is tones[1] + 12.
    const int octave = (degree - 1) / 7;
    const int base = (degree - 1) % 7 + 1;
    int semis = 0;
    switch (base) {
        case 1:
            semis = c.tones[0];
            break;
        case 2:
            semis = 2;
            break;
        case 3:
            semis = c.tones[1];
            break;
        case 4:
            semis = 5;
            break;
        case 5:
            semis = c.tones[2];
            break;
        case 6:
            semis = 9;
            break;
        case 7:
            semis = c.tones[3];
            break;
    }
    return semis + 12 * octave;
}

// Needs frames above 0. A tail longer than the loop keeps going round and adds onto itself. Pan
// only lowers the far side: -0.2 gives left 1.0 and right 0.8.
void AddCircular(std::vector<float>& stereo, size_t frames, size_t start, const std::vector<float>& mono, float pan) {
    const float gl = std::min(1.0f, 1.0f - pan), gr = std::min(1.0f, 1.0f + pan);
    size_t pos = start % frames;
    for (float s : mono) {
        stereo[2 * pos] += s * gl;
        stereo[2 * pos + 1] += s * gr;
        if (++pos == frames)
            pos = 0;
    }
}

}  // namespace

SampleBuffer ScoreSynth::Render(std::string_view text, const std::string& fileName) {
    SynthSyntax syntax(fileName, text);
    const Score score = ScoreParser::Parse(syntax);
    const double secondsPerBeat = 60.0 / score.tempo;
    double totalBeats = 0;
    for (auto [s, line] : score.order)
        totalBeats += score.sections[s].beats;
    // Checked before the mix is allocated. A total above the limit means order has an entry, so
    // back() is valid.
    if (totalBeats * secondsPerBeat > kMaxSeconds)
        syntax.Fail(score.order.back().second,
                    "the score lasts longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s");
    const size_t frames =
        std::max<size_t>(1, static_cast<size_t>(std::llround(totalBeats * secondsPerBeat * kSynthSampleRate)));
    std::vector<float> mix(frames * 2, 0.0f);

    // Rendered notes are reused: drums and repeated notes cost one render each.
    std::map<std::tuple<size_t, int, long, int>, std::vector<float>> cache;
    std::vector<float> layerBuf;
    auto rendered = [&](size_t instIndex, int midi, double gate, float velocity) -> const std::vector<float>& {
        // The gate is compared in whole samples and velocity in hundredths, so notes that differ
        // by less share the first one's render.
        const auto key =
            std::make_tuple(instIndex, midi, std::lround(gate * kSynthSampleRate), static_cast<int>(velocity * 100));
        auto it = cache.find(key);
        if (it != cache.end())
            return it->second;
        const Score::Instrument& inst = score.instruments[instIndex];
        std::vector<float> note;
        if (inst.drum) {
            for (const Score::DrumLayer& l : inst.layers) {
                l.voice.Render(layerBuf, kSynthSampleRate, l.freq, l.freqEnd, l.gate, velocity, 17);
                const size_t off = static_cast<size_t>(l.offset * kSynthSampleRate);
                if (note.size() < off + layerBuf.size())
                    note.resize(off + layerBuf.size(), 0.0f);
                for (size_t i = 0; i < layerBuf.size(); ++i)
                    note[off + i] += layerBuf[i];
            }
        } else {
            inst.voice.Render(note, kSynthSampleRate, SynthSyntax::MidiToHz(midi), -1, gate, velocity,
                              static_cast<uint32_t>(midi));
        }
        // Inserting into a map does not move its elements, so references handed out earlier stay
        // valid.
        return cache.emplace(key, std::move(note)).first->second;
    };

    double sectionStart = 0;
    for (auto [s, line] : score.order) {
        const Score::Section& sec = score.sections[s];
        for (const Score::Part& part : sec.parts) {
            const Score::Instrument& inst = score.instruments[part.instrument];
            // Needs a part.length above 0 to end. A 4-beat part in a 6-beat section starts at 0
            // and 4, and the second pass stops at its beat 2. The break below relies on events
            // being in order of beat; 1e-9 absorbs rounding.
            for (double rep = 0; rep < sec.beats - 1e-9; rep += part.length) {
                for (const Score::Event& ev : part.events) {
                    const double beat = rep + ev.beat;
                    if (beat >= sec.beats - 1e-9)
                        break;
                    const size_t start =
                        static_cast<size_t>(std::llround((sectionStart + beat) * secondsPerBeat * kSynthSampleRate));
                    if (inst.drum) {
                        // Drum layers ignore pitch and gate, so passing 0 for both lets hits of
                        // one velocity share a cache entry.
                        AddCircular(mix, frames, start, rendered(part.instrument, 0, 0, ev.velocity), inst.voice.pan);
                        continue;
                    }
                    // A note is cut at the section end, then scaled by legato: 1 beat at tempo 120
                    // with legato 0.8 holds 0.4 s.
                    const double beats = std::min(ev.beats, sec.beats - beat);
                    const double gate = beats * secondsPerBeat * inst.legato;
                    const Chord* chord = nullptr;
                    // The last match wins, so chords must be listed in order of beat.
                    for (const Chord& c : sec.chords)
                        if (c.beat <= beat + 1e-9)
                            chord = &c;
                    for (const Score::Pitch& p : ev.pitches) {
                        int midi = p.value;
                        if (p.degree) {
                            if (!chord)
                                syntax.Fail(sec.line, "a chord degree is played before the section's first chord");
                            // With octave 2, root 9 and tones[2] of 7, degree 5 without a shift
                            // gives 36 + 9 + 7 = 52.
                            midi =
                                12 * (inst.octave + 1) + chord->root + DegreeSemitones(*chord, p.value) + 12 * p.shift;
                        }
                        midi = std::clamp(midi, 0, 127);
                        AddCircular(mix, frames, start, rendered(part.instrument, midi, gate, ev.velocity),
                                    inst.voice.pan);
                    }
                }
            }
        }
        sectionStart += sec.beats;
    }

    // A feedback echo that wraps around the loop: two passes bring the wrapped repeats into the start.
    if (score.echo.delay > 0 && score.echo.mix > 0) {
        const size_t d = std::max<size_t>(1, static_cast<size_t>(score.echo.delay * kSynthSampleRate)) % frames;
        std::vector<float> wet(mix.size(), 0.0f);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < frames; ++i) {
                // Adding frames first keeps the unsigned subtraction from going below zero: with
                // 10 frames and a delay of 3, frame 0 reads frame 7.
                const size_t j = (i + frames - d) % frames;
                for (int c = 0; c < 2; ++c)
                    wet[2 * i + c] = mix[2 * j + c] + static_cast<float>(score.echo.feedback) * wet[2 * j + c];
            }
        for (size_t i = 0; i < mix.size(); ++i)
            mix[i] += static_cast<float>(score.echo.mix) * wet[i];
    }

    return NormalisedStereo(std::move(mix), kSynthSampleRate, kSynthPeakCeiling * static_cast<float>(score.gain));
}

}  // namespace audio
