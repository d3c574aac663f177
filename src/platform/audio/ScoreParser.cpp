/*
 * Turns the lines of a score text into a Score in one pass from top to bottom. Each line's first
 * word picks its handler, so whatever a line refers to must stand above it: instruments before
 * sections, chords before the parts that use degrees, sections before the play line that names
 * them. The helpers build one instrument, chord pattern or part each, and Parse stores the result
 * in the section opened last. Errors go through syntax.Fail, which must not return, since the code
 * after it dereferences the value just found missing.
 */
#include "platform/audio/ScoreParser.h"

#include <cmath>
#include <optional>
#include <string_view>

namespace audio {

namespace {

using DrumLayer = Score::DrumLayer;
using Instrument = Score::Instrument;
using Pitch = Score::Pitch;
using Event = Score::Event;
using Chord = Score::Chord;
using Part = Score::Part;

// Builds a struck sound: with a sustain of 0 nothing is held after the attack, so the decay alone
// shapes how the sound dies away.
SynthVoice Voice(SynthVoice::Wave wave, float decay, float gain) {
    SynthVoice v;
    v.wave = wave;
    v.attack = 0.001f;
    v.decay = decay;
    v.sustain = 0.0f;
    v.release = 0.01f;
    v.gain = gain;
    return v;
}

// Takes the voice by value and returns the changed copy, so calls can be nested around Voice.
SynthVoice Filtered(SynthVoice v, SynthVoice::Filter f, float cutoff, float q) {
    v.filter = f;
    v.cutoff = cutoff;
    v.q = q;
    return v;
}

// Returns a fresh set of layers on each call, which lets ParseInstrument scale them for one drum
// without touching another of the same kind. A new kind also has to be added to the list in
// ParseInstrument's error message.
std::optional<std::vector<DrumLayer>> DrumKit(std::string_view kind) {
    using W = SynthVoice::Wave;
    using F = SynthVoice::Filter;
    // An fEnd of -1 marks a layer without an end frequency. The offset delays a layer against the
    // start of the hit and is 0 unless given.
    auto layer = [](SynthVoice v, double f, double fEnd, double gate, double offset = 0) {
        return DrumLayer{v, f, fEnd, gate, offset};
    };
    if (kind == "kick")
        return std::vector<DrumLayer>{
            layer(Voice(W::Sine, 0.28f, 1.0f), 140, 42, 0.3),
            layer(Filtered(Voice(W::Noise, 0.012f, 0.25f), F::Lowpass, 2500, 0.7f), 1, -1, 0.015)};
    if (kind == "snare")
        return std::vector<DrumLayer>{
            layer(Filtered(Voice(W::Noise, 0.16f, 0.8f), F::Bandpass, 2200, 0.6f), 1, -1, 0.18),
            layer(Voice(W::Triangle, 0.07f, 0.55f), 200, 150, 0.08)};
    if (kind == "hat")
        return std::vector<DrumLayer>{
            layer(Filtered(Voice(W::Noise, 0.035f, 0.7f), F::Highpass, 7500, 0.7f), 1, -1, 0.04)};
    if (kind == "openhat")
        return std::vector<DrumLayer>{
            layer(Filtered(Voice(W::Noise, 0.3f, 0.6f), F::Highpass, 6500, 0.7f), 1, -1, 0.3)};
    if (kind == "clap") {
        // A clap is three noises in a row: bursts at 0 and 0.011, then the longer tail at 0.022.
        // Each burst has a gate of 0.012, so it just overlaps what follows.
        auto burst = Filtered(Voice(W::Noise, 0.012f, 0.7f), F::Bandpass, 1300, 1.2f);
        auto tail = Filtered(Voice(W::Noise, 0.12f, 0.6f), F::Bandpass, 1300, 1.0f);
        return std::vector<DrumLayer>{layer(burst, 1, -1, 0.012), layer(burst, 1, -1, 0.012, 0.011),
                                      layer(tail, 1, -1, 0.14, 0.022)};
    }
    if (kind == "tom")
        return std::vector<DrumLayer>{
            layer(Voice(W::Sine, 0.3f, 1.0f), 190, 110, 0.32),
            layer(Filtered(Voice(W::Noise, 0.03f, 0.15f), F::Lowpass, 3000, 0.7f), 1, -1, 0.03)};
    if (kind == "shaker") {
        auto v = Filtered(Voice(W::Noise, 0.05f, 0.6f), F::Bandpass, 6500, 1.2f);
        // Replaces the 0.001 attack set by Voice, so the shaker swells in rather than clicks.
        v.attack = 0.012f;
        return std::vector<DrumLayer>{layer(v, 1, -1, 0.07)};
    }
    if (kind == "block")
        return std::vector<DrumLayer>{layer(Voice(W::Sine, 0.05f, 0.9f), 1050, 1000, 0.06),
                                      layer(Voice(W::Triangle, 0.02f, 0.3f), 2100, -1, 0.02)};
    // Two square waves about a fifth apart (845 / 562 is roughly 1.5) pass through the same band,
    // which gives the clanging tone.
    if (kind == "cowbell")
        return std::vector<DrumLayer>{
            layer(Filtered(Voice(W::Square, 0.22f, 0.45f), F::Bandpass, 900, 1.5f), 562, -1, 0.25),
            layer(Filtered(Voice(W::Square, 0.22f, 0.45f), F::Bandpass, 900, 1.5f), 845, -1, 0.25)};
    if (kind == "conga")
        return std::vector<DrumLayer>{
            layer(Voice(W::Sine, 0.2f, 1.0f), 240, 205, 0.22),
            layer(Filtered(Voice(W::Noise, 0.01f, 0.2f), F::Bandpass, 1800, 1.0f), 1, -1, 0.01)};
    if (kind == "bongo")
        return std::vector<DrumLayer>{
            layer(Voice(W::Sine, 0.12f, 1.0f), 380, 330, 0.14),
            layer(Filtered(Voice(W::Noise, 0.008f, 0.2f), F::Bandpass, 3000, 1.0f), 1, -1, 0.008)};
    if (kind == "rim")
        return std::vector<DrumLayer>{
            layer(Voice(W::Triangle, 0.02f, 0.7f), 1700, -1, 0.02),
            layer(Filtered(Voice(W::Noise, 0.015f, 0.5f), F::Bandpass, 3500, 1.2f), 1, -1, 0.015)};
    return std::nullopt;
}

// Reads a root letter, an optional # or b and a quality, which must match one of the listed names
// exactly. Anything else gives nullopt, and the caller reports it. The beat stays 0 until
// ParseChords sets it.
std::optional<Chord> ParseChord(std::string_view name) {
    if (name.empty())
        return std::nullopt;
    // Semitones above C for the letters a to g, so the first entry is A = 9 and the third is C =
    // 0.
    static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};
    // Setting this bit turns an ASCII capital into its small letter, so 'am' and 'Am' are the same
    // chord. Only the first letter is treated this way; the quality is case-sensitive.
    const char letter = static_cast<char>(name[0] | 0x20);
    if (letter < 'a' || letter > 'g')
        return std::nullopt;
    Chord c;
    c.root = kSemis[letter - 'a'];
    size_t i = 1;
    if (i < name.size() && name[i] == '#')
        ++c.root, ++i;
    else if (i < name.size() && name[i] == 'b')
        --c.root, ++i;
    // Wraps the root back into 0..11 after the accidental: Cb is -1 and becomes 11, B# is 12 and
    // becomes 0.
    c.root = (c.root + 12) % 12;
    const std::string_view q = name.substr(i);
    // All four tones are filled for every quality, triads included, so a 7th can be looked up in
    // any chord. Sus chords put the 2nd or 4th in the place of the 3rd (sus4 has 5 instead of 4),
    // and sixth chords keep their 6th, 9 semitones, in the slot of the 7th.
    if (q == "")
        c.tones = {0, 4, 7, 11};
    else if (q == "m")
        c.tones = {0, 3, 7, 10};
    else if (q == "7")
        c.tones = {0, 4, 7, 10};
    else if (q == "maj7")
        c.tones = {0, 4, 7, 11};
    else if (q == "m7")
        c.tones = {0, 3, 7, 10};
    else if (q == "dim")
        c.tones = {0, 3, 6, 9};
    else if (q == "aug")
        c.tones = {0, 4, 8, 10};
    else if (q == "sus2")
        c.tones = {0, 2, 7, 10};
    else if (q == "sus4")
        c.tones = {0, 5, 7, 10};
    else if (q == "6")
        c.tones = {0, 4, 7, 9};
    else if (q == "m6")
        c.tones = {0, 3, 7, 9};
    else
        return std::nullopt;
    return c;
}

// Parses the name and options that follow "instrument" or "drum".
Instrument ParseInstrument(const SynthSyntax& syntax, const SynthSyntax::Line& line, bool drum) {
    if (line.words.size() < 3)
        syntax.Fail(line.number, drum ? "a drum needs a name and a kind: 'drum kick kick gain=0.5'"
                                      : "an instrument needs a name and a wave: 'instrument lead square'");
    Instrument inst;
    inst.name = line.words[1];
    inst.drum = drum;
    // Drum options are collected here and applied once after the loop, so their order on the line
    // does not matter and a repeated option counts once, with its last value.
    double pitch = 0, decay = 1;
    float gain = 1, pan = 0;
    if (drum) {
        auto kit = DrumKit(line.words[2]);
        if (!kit)
            syntax.Fail(line.number, "unknown drum kind '" + line.words[2] +
                                         "'; use kick, snare, hat, openhat, clap, tom, shaker, block, cowbell, "
                                         "conga, bongo or rim");
        inst.layers = std::move(*kit);
    } else {
        auto wave = SynthVoice::ParseWave(line.words[2]);
        if (!wave)
            syntax.Fail(line.number, "unknown wave '" + line.words[2] +
                                         "'; use sine, square, triangle, saw, noise, fm, pluck or organ");
        inst.voice.wave = *wave;
    }
    // The first three words are the keyword, the name and the kind or wave; options start at the
    // fourth.
    for (size_t i = 3; i < line.words.size(); ++i) {
        auto opt = SynthSyntax::SplitOption(line.words[i]);
        if (!opt)
            syntax.Fail(line.number, "expected key=value, found '" + line.words[i] + "'");
        const auto& [key, value] = *opt;
        if (drum) {
            const double v = syntax.Number(line.number, key, value);
            // The range is part of each condition, so a known key with a bad value falls through
            // to the same error as an unknown key. A decay of exactly 0 is refused too.
            if (key == "pitch" && v >= -24 && v <= 24)
                pitch = v;
            else if (key == "decay" && v > 0 && v <= 4)
                decay = v;
            else if (key == "gain" && v >= 0 && v <= 4)
                gain = static_cast<float>(v);
            else if (key == "pan" && v >= -1 && v <= 1)
                pan = static_cast<float>(v);
            else
                syntax.Fail(line.number, "drum option '" + key +
                                             "' is unknown or out of range (pitch -24..24, decay 0..4, gain 0..4, "
                                             "pan -1..1)");
        } else if (key == "octave") {
            const double v = syntax.Number(line.number, key, value);
            if (v < 0 || v > 8)
                syntax.Fail(line.number, "octave must lie in 0..8");
            // A fraction is cut off: 4.7 gives octave 4.
            inst.octave = static_cast<int>(v);
        } else if (key == "legato") {
            const double v = syntax.Number(line.number, key, value);
            if (v <= 0 || v > 1.5)
                syntax.Fail(line.number, "legato must lie in 0..1.5");
            inst.legato = v;
        } else if (!inst.voice.SetOption(syntax, line.number, key, value)) {
            // Reached when the key is neither octave nor legato and the voice does not know it
            // either.
            syntax.Fail(line.number, "unknown option '" + key + "'");
        }
    }
    if (drum) {
        // Pitch is in semitones, so 12 doubles the frequencies: a kick then falls from 280 to 84
        // instead of from 140 to 42.
        const double ratio = std::exp2(pitch / 12.0);
        for (DrumLayer& l : inst.layers) {
            l.freq *= ratio;
            // Leaves the -1 marker alone; scaling is only meant for a real end frequency.
            if (l.freqEnd > 0)
                l.freqEnd *= ratio;
            l.voice.decay = static_cast<float>(l.voice.decay * decay);
            // The gate stretches with the decay, otherwise a longer decay would be cut short. The
            // offsets between layers stay as they are.
            l.gate *= decay;
            l.voice.gain *= gain;
        }
        // Pan is kept once on the instrument's own voice, not on the layers.
        inst.voice.pan = pan;
    }
    return inst;
}

// Reads one pattern of chords and repeats it until the section is full. With a meter of 4, 'chords
// C G' in a 16-beat section gives chords at beats 0, 4, 8 and 12.
std::vector<Chord> ParseChords(const SynthSyntax& syntax, const SynthSyntax::Line& line, double sectionBeats,
                               double meter) {
    std::vector<Chord> pattern;
    double beat = 0;
    for (size_t i = 1; i < line.words.size(); ++i) {
        const std::string& w = line.words[i];
        // Bar lines are for the reader's eye; they are not checked against the beats.
        if (w == "|")
            continue;
        const size_t colon = w.find(':');
        // Without a colon the count is npos, and substr then takes the whole word.
        auto chord = ParseChord(std::string_view(w).substr(0, colon));
        if (!chord)
            syntax.Fail(line.number, "unknown chord '" + w + "'; write C, Am, G7, Fmaj7, Bdim, Dsus4, ...");
        // A chord without a length takes one bar. Unlike in ParsePart, a length given to one chord
        // does not carry over to the next.
        double beats = meter;
        if (colon != std::string::npos) {
            auto v = SynthSyntax::ParseNumber(std::string_view(w).substr(colon + 1));
            if (!v || *v < 0.25 || *v > 64)
                syntax.Fail(line.number, "chord '" + w + "' needs 0.25 to 64 beats");
            beats = *v;
        }
        // Only the start is stored; the length shows solely in where the next chord begins.
        chord->beat = beat;
        pattern.push_back(*chord);
        beat += beats;
    }
    if (pattern.empty())
        syntax.Fail(line.number, "'chords' needs at least one chord");
    // The small tolerance keeps rounding in sums of fractional beats from rejecting a pattern that
    // fits exactly.
    if (beat > sectionBeats + 1e-9)
        syntax.Fail(line.number, "the chords run longer than the section");
    std::vector<Chord> laid;
    // Ends because the pattern is not empty and each chord lasts at least 0.25 beats, so beat is
    // above 0. The last round may be cut: 'C:4 G:2' in 16 beats starts rounds at 0, 6 and 12, and
    // the final G, due at 16, is dropped.
    for (double start = 0; start < sectionBeats - 1e-9; start += beat)
        for (Chord c : pattern) {
            c.beat += start;
            if (c.beat < sectionBeats - 1e-9)
                laid.push_back(c);
        }
    return laid;
}

// Turns one line into timed events, with beat as the running position from the start of the
// section. Drums are read character by character, other instruments word by word. The part is laid
// down once here, not repeated to fill the section.
Part ParsePart(const SynthSyntax& syntax, const SynthSyntax::Line& line, const Instrument& inst, size_t index,
               double sectionBeats, bool haveChords) {
    Part part;
    part.instrument = index;
    double beat = 0;
    if (inst.drum) {
        for (size_t i = 1; i < line.words.size(); ++i)
            for (char ch : line.words[i]) {
                // Each other character is a step of a quarter beat, so 16 of them make 4 beats.
                // Spaces and bars only group the steps.
                if (ch == '|')
                    continue;
                float velocity = 0;
                if (ch == 'x')
                    velocity = 0.8f;
                else if (ch == 'X')
                    velocity = 1.0f;
                else if (ch == 'o')
                    velocity = 0.5f;
                else if (ch != '.' && ch != '-')
                    syntax.Fail(line.number, std::string("unknown drum step '") + ch + "'; use x, X, o, . or -");
                // A silent step adds no event but still moves the beat on. Drum events carry no
                // pitches.
                if (velocity > 0)
                    part.events.push_back(Event{beat, 0.25, {}, velocity});
                beat += 0.25;
            }
    } else {
        // A length holds until the next one is given: 'C4:0.5 D4 E4:2' lasts 0.5, 0.5 and 2 beats.
        // Lengths on rests and holds carry on in the same way.
        double dur = 1;
        for (size_t i = 1; i < line.words.size(); ++i) {
            const std::string& w = line.words[i];
            if (w == "|")
                continue;
            const size_t colon = w.find(':');
            std::string_view head = std::string_view(w).substr(0, colon);
            if (colon != std::string::npos) {
                auto v = SynthSyntax::ParseNumber(std::string_view(w).substr(colon + 1));
                if (!v || *v < 1.0 / 32 || *v > 64)
                    syntax.Fail(line.number, "note '" + w + "' needs a beat count from 1/32 to 64");
                dur = *v;
            }
            float velocity = 0.8f;
            // The accent belongs to the part before the colon, as in 'C4!:2', and applies to this
            // note alone.
            if (!head.empty() && head.back() == '!') {
                velocity = 1.0f;
                head.remove_suffix(1);
            }
            if (head == "r") {
                beat += dur;
                continue;
            }
            if (head == "_") {
                // A hold lengthens the last event only if that event reaches the current beat. 'C4
                // _:2' makes one note of 3 beats, while in 'C4 r _' the note ended a beat earlier,
                // so the hold passes as silence, as it does at the start of a part.
                if (!part.events.empty() && part.events.back().beat + part.events.back().beats >= beat - 1e-9)
                    part.events.back().beats += dur;
                beat += dur;
                continue;
            }
            Event ev{beat, dur, {}, velocity};
            // Degrees are checked against the chords known when this line is read, so a chords
            // line further down does not help.
            auto chordTone = [&](std::string_view t) {
                if (!haveChords)
                    syntax.Fail(line.number,
                                "chord degree '" + std::string(t) + "' needs a 'chords' line earlier in the section");
            };
            // The star is short for 1+3+5 and leaves the 7th out.
            if (head == "*") {
                chordTone(head);
                for (int d : {1, 3, 5})
                    ev.pitches.push_back(Pitch{true, d, 0});
            } else {
                size_t pos = 0;
                // Splits at each plus: 'C4+E4' gives C4, then E4. Because of the <=, an empty
                // piece, as after a trailing plus, is still handed to ParseNoteName instead of
                // being silently skipped.
                while (pos <= head.size()) {
                    size_t plus = head.find('+', pos);
                    if (plus == std::string_view::npos)
                        plus = head.size();
                    std::string_view t = head.substr(pos, plus - pos);
                    Pitch p;
                    if (!t.empty() && t[0] >= '0' && t[0] <= '9') {
                        chordTone(t);
                        size_t k = 0;
                        int d = 0;
                        while (k < t.size() && t[k] >= '0' && t[k] <= '9')
                            d = d * 10 + (t[k++] - '0');
                        // Marks after the number move the tone by octaves and add up: 5'' is two
                        // up, 3, is one down.
                        int shift = 0;
                        for (; k < t.size(); ++k) {
                            if (t[k] == '\'')
                                ++shift;
                            else if (t[k] == ',')
                                --shift;
                            else
                                syntax.Fail(line.number, "bad chord degree '" + std::string(t) + "'");
                        }
                        if (d < 1 || d > 22)
                            syntax.Fail(line.number, "chord degree '" + std::string(t) + "' must be 1..22");
                        // The degree is stored unresolved, since which note it means depends on
                        // the chord at that beat.
                        p = Pitch{true, d, shift};
                    } else {
                        auto n = SynthSyntax::ParseNoteName(t);
                        if (!n)
                            syntax.Fail(line.number, "unknown note '" + std::string(t) +
                                                         "'; write C4, F#5, Bb3, a chord degree, r (rest) or _ (hold)");
                        p = Pitch{false, *n, 0};
                    }
                    ev.pitches.push_back(p);
                    pos = plus + 1;
                }
            }
            part.events.push_back(ev);
            beat += dur;
        }
    }
    // Every step or note takes some time, so this catches a line that holds nothing but bars after
    // the name.
    if (beat <= 0)
        syntax.Fail(line.number, "the part '" + inst.name + "' is empty");
    if (beat > sectionBeats + 1e-9)
        syntax.Fail(line.number, "the part '" + inst.name + "' lasts " + std::to_string(beat) +
                                     " beats, longer than its section of " + std::to_string(sectionBeats));
    // Includes silence at the end: 'x...' has a length of 1 beat although its only event lasts
    // 0.25.
    part.length = beat;
    return part;
}

}  // namespace

Score ScoreParser::Parse(const SynthSyntax& syntax) {
    Score score;
    // Points into score.sections, whose growth can move the elements, so it is set again right
    // after each push_back. It is null while no section is open.
    Score::Section* current = nullptr;

    // Returns an index rather than a pointer, because indexes stay valid while the list grows.
    auto findInstrument = [&](const std::string& name) -> std::optional<size_t> {
        for (size_t i = 0; i < score.instruments.size(); ++i)
            if (score.instruments[i].name == name)
                return i;
        return std::nullopt;
    };
    for (const auto& line : syntax.lines()) {
        // Relies on every line having at least one word.
        const std::string& head = line.words[0];
        if (head == "tempo")
            score.tempo = syntax.OneNumber(line, 30, 300);
        else if (head == "meter")
            score.meter = syntax.OneNumber(line, 1, 16);
        else if (head == "gain")
            score.gain = syntax.OneNumber(line, 0.01, 1);
        else if (head == "echo")
            syntax.ReadEcho(line, score.echo);
        else if (head == "instrument" || head == "drum") {
            if (!score.sections.empty())
                syntax.Fail(line.number, "declare instruments before the first section");
            Score::Instrument inst = ParseInstrument(syntax, line, head == "drum");
            // 'chords' is refused because inside a section that word starts the chord line, not a
            // part.
            if (inst.name == "chords" || findInstrument(inst.name))
                syntax.Fail(line.number, "the name '" + inst.name + "' is already taken");
            score.instruments.push_back(std::move(inst));
        } else if (head == "section") {
            if (line.words.size() != 3)
                syntax.Fail(line.number, "a section needs a name and a bar count: 'section A 4'");
            auto bars = SynthSyntax::ParseNumber(line.words[2]);
            if (!bars || *bars < 1 || *bars > 256 || *bars != std::floor(*bars))
                syntax.Fail(line.number, "the bar count must be a whole number 1..256");
            for (const Score::Section& s : score.sections)
                if (s.name == line.words[1])
                    syntax.Fail(line.number, "section '" + line.words[1] + "' exists already");
            // The beats are fixed with the meter in force here: 4 bars at meter 3 are 12 beats,
            // and a later meter line does not change them.
            score.sections.push_back(Score::Section{line.words[1], line.number, *bars * score.meter, {}, {}});
            current = &score.sections.back();
        } else if (head == "chords") {
            if (!current)
                syntax.Fail(line.number, "'chords' belongs inside a section");
            // A second chords line replaces the first; it does not extend it.
            current->chords = ParseChords(syntax, line, current->beats, score.meter);
        } else if (head == "play") {
            for (size_t i = 1; i < line.words.size(); ++i) {
                // The section count serves as the mark for not found. Names are unique, so the
                // search can run on without a break.
                size_t found = score.sections.size();
                for (size_t s = 0; s < score.sections.size(); ++s)
                    if (score.sections[s].name == line.words[i])
                        found = s;
                if (found == score.sections.size())
                    syntax.Fail(line.number, "no section named '" + line.words[i] + "'");
                // Play lines add to the order, and a section may appear often: 'play A B A'
                // appends 0, 1, 0 if A and B were declared first.
                score.order.emplace_back(found, line.number);
            }
            // Closes the section, so a part or chords line after play needs a new section line.
            current = nullptr;
        } else if (auto idx = findInstrument(head)) {
            if (!current)
                syntax.Fail(line.number, "the part '" + head + "' belongs inside a section");
            // Whether chords exist is decided at this moment, which is why they must come before
            // the part.
            current->parts.push_back(
                ParsePart(syntax, line, score.instruments[*idx], *idx, current->beats, !current->chords.empty()));
        } else {
            syntax.Fail(line.number, "unknown line '" + head +
                                         "'; expected tempo, meter, gain, echo, instrument, drum, section, chords, "
                                         "play or the name of an instrument");
        }
    }
    if (score.order.empty())
        syntax.Fail(syntax.lines().empty() ? 1 : syntax.lines().back().number,
                    "the score plays nothing; end it with a line such as 'play A B'");
    return score;
}

}  // namespace audio
