#pragma once
// Renders a music score (.score text) into a seamlessly looping stereo clip.
//
//     tempo 120                                  # beats per minute
//     meter 4                                    # beats per bar
//     instrument lead square duty=0.25 decay=0.2 sustain=0.5 octave=5 legato=0.8 gain=0.3 pan=-0.2
//     instrument bass triangle octave=2 gain=0.5
//     drum kick kick gain=0.6                    # kinds: kick snare hat openhat clap tom shaker block
//                                                #        cowbell conga bongo rim
//     echo delay=0.375 feedback=0.3 mix=0.2
//     section A 4                                # a section of 4 bars
//       chords C G Am F                          # one chord a bar, or C:2 (beats)
//       lead e5:1 g5 c6:2 | b5:0.5 a5 g5:3 ...   # notes with beats (kept until changed); r rests;
//                                                # _ holds the previous note; c4+e4 a chord; g5! an accent
//       bass 1:1 5 8 5                           # chord degrees (1 3 5 7 8 ...), ' and , shift octaves;
//                                                # * is the chord's triad
//       kick x...x...x...x...                    # drum steps of a quarter beat: x hit, X accent, o soft
//     play A A B A
//
// A part shorter than its section repeats to fill it. Note tails and echoes that run past the end wrap
// around to the beginning, so the clip loops without a seam.
#include <string>
#include <string_view>

#include "platform/audio/SampleBuffer.h"

namespace audio {

class ScoreSynth {
public:
    static constexpr double kMaxSeconds = 300.0;

    // Throws SynthSyntax::Error naming `fileName` and the line of the first mistake.
    static SampleBuffer Render(std::string_view text, const std::string& fileName);
};

}  // namespace audio
