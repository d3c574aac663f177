#pragma once
// Reads a music score's text (the format ScoreSynth.h describes) into a Score, checking every line.
#include "platform/audio/Score.h"
#include "platform/audio/SynthSyntax.h"

namespace audio {

class ScoreParser {
public:
    // Throws SynthSyntax::Error naming the file and the line of the first mistake.
    static Score Parse(const SynthSyntax& syntax);
};

}  // namespace audio
