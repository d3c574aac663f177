#pragma once
// Renders a sound-effect description (.sfx text) into a clip. The text lists layers, one per line: a wave
// name followed by key=value options; a few other lines set the whole effect:
//
//     # A rising robot chirp with a short echo
//     gain 0.9                      # peak level, as a share of the loudest level we allow
//     echo delay=0.09 feedback=0.3 mix=0.25
//     square freq=C5 to=C6 dur=0.12 duty=0.25 decay=0.05 sustain=0.5 release=0.04
//     sine at=0.14 notes=E6,G6,C7 every=0.06 dur=0.05 release=0.03 gain=0.6
//
// Layer options: at (start, s), dur (held time, s), freq (Hz or note), to (glide target), notes (a comma
// list played one after another), repeat and every (copies and their spacing, s), step (semitones added
// per copy), fade (gain factor per copy), seed, and every option of a synth voice (envelope, filter, FM,
// vibrato, tremolo, detune, gain, pan). The result is stereo, normalised to the requested peak, with
// silent edges.
#include <string>
#include <string_view>

#include "platform/audio/SampleBuffer.h"

namespace audio {

class SoundEffectSynth {
public:
    static constexpr double kMaxSeconds = 10.0;
    // The most note time all layers together may render (repeats included).
    static constexpr double kMaxNoteSeconds = 60.0;

    // Throws SynthSyntax::Error naming `fileName` and the line of the first mistake.
    static SampleBuffer Render(std::string_view text, const std::string& fileName);
};

}  // namespace audio
