#pragma once
// A music score as its text describes it: the instruments, the sections with their chords and parts, and the order
// in which the sections play. ScoreParser reads it from a .score text and ScoreSynth renders it.
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/SynthSyntax.h"
#include "platform/audio/SynthVoice.h"

namespace audio {

struct Score {
    struct DrumLayer {
        SynthVoice voice;
        double freq = 100, freqEnd = -1, gate = 0.01, offset = 0;
    };

    struct Instrument {
        std::string name;
        bool drum = false;
        SynthVoice voice;
        int octave = 4;
        double legato = 0.9;
        std::vector<DrumLayer> layers;
    };

    struct Pitch {
        bool degree = false;
        int value = 60;  // MIDI note, or chord degree
        int shift = 0;   // octaves
    };

    struct Event {
        double beat = 0, beats = 1;
        std::vector<Pitch> pitches;
        float velocity = 0.8f;
    };

    struct Chord {
        double beat = 0;
        int root = 0;                // pitch class
        std::array<int, 4> tones{};  // semitones of the 1st, 3rd, 5th and 7th
    };

    struct Part {
        size_t instrument = 0;
        std::vector<Event> events;
        double length = 0;  // beats before it repeats
    };

    struct Section {
        std::string name;
        int line = 0;
        double beats = 0;
        std::vector<Chord> chords;  // laid out over the whole section
        std::vector<Part> parts;
    };

    double tempo = 120, meter = 4, gain = 1;
    SynthSyntax::Echo echo;
    std::vector<Instrument> instruments;
    std::vector<Section> sections;
    std::vector<std::pair<size_t, int>> order;  // section index, line
};

}  // namespace audio
