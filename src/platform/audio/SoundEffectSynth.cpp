/*
 * Renders effect text into a short stereo clip in two stages. Reading comes first: wave lines
 * become layers, while length, gain and echo lines set values used only after the loop, so their
 * place in the text does not matter. The clip length is then settled, since the buffer must exist
 * before copies are added to it. Echo, offset removal, edge fades and normalising follow in that
 * order, each working on the result of the one before.
 */
#include "platform/audio/SoundEffectSynth.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/audio/NormalisedStereo.h"
#include "platform/audio/SynthVoice.h"

namespace audio {

namespace {

// One wave line of the text, with the values used for options it leaves out. A `to` of -1 means no
// glide and cannot clash with a real target, because Frequency returns only values above 0.
struct Layer {
    SynthVoice voice;
    double at = 0, dur = 0.2, freq = 440, to = -1, every = 0.1, step = 0, fade = 1;
    int repeat = 1;
    uint32_t seed = 1;
    std::vector<double> notes;
};

// Samples past the end are dropped, not wrapped, so a given length can cut notes short.
void AddPanned(std::vector<float>& stereo, size_t start, const std::vector<float>& mono, float pan) {
    const float gl = std::min(1.0f, 1.0f - pan), gr = std::min(1.0f, 1.0f + pan);
    const size_t frames = stereo.size() / 2;
    for (size_t i = 0; i < mono.size() && start + i < frames; ++i) {
        stereo[2 * (start + i)] += mono[i] * gl;
        stereo[2 * (start + i) + 1] += mono[i] * gr;
    }
}

}  // namespace

SampleBuffer SoundEffectSynth::Render(std::string_view text, const std::string& fileName) {
    SynthSyntax syntax(fileName, text);
    std::vector<Layer> layers;
    double noteSeconds = 0;
    SynthSyntax::Echo echo;
    std::optional<double> length;
    double peak = 1.0;

    for (const auto& line : syntax.lines()) {
        const std::string& head = line.words[0];
        if (head == "length") {
            length = syntax.OneNumber(line, 0.01, kMaxSeconds);
            continue;
        }
        if (head == "gain") {
            peak = syntax.OneNumber(line, 0.01, 1.0);
            continue;
        }
        if (head == "echo") {
            syntax.ReadEcho(line, echo);
            continue;
        }
        auto wave = SynthVoice::ParseWave(head);
        if (!wave)
            syntax.Fail(line.number, "unknown line '" + head +
                                         "'; a layer starts with a wave (sine, square, triangle, saw, noise, fm, "
                                         "pluck, organ), other lines with length, gain or echo");
        Layer layer;
        layer.voice.wave = *wave;
        // The default seed follows the layer's position, so inserting a wave line changes the
        // default seeds of the layers below it.
        layer.seed = static_cast<uint32_t>(layers.size() + 1);
        for (size_t i = 1; i < line.words.size(); ++i) {
            auto opt = SynthSyntax::SplitOption(line.words[i]);
            if (!opt)
                syntax.Fail(line.number, "expected key=value, found '" + line.words[i] + "'");
            // Plain references, not a structured binding: the lambda below captures them.
            const std::string& key = opt->first;
            const std::string& value = opt->second;
            // Called only in the branch of a matching key, so values such as note lists are never
            // read as a number here.
            auto num = [&](double lo, double hi) {
                double v = syntax.Number(line.number, key, value);
                if (v < lo || v > hi)
                    syntax.Fail(line.number,
                                "option '" + key + "' must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
                return v;
            };
            if (key == "at")
                layer.at = num(0, kMaxSeconds);
            else if (key == "dur")
                layer.dur = num(0, kMaxSeconds);
            else if (key == "freq")
                layer.freq = syntax.Frequency(line.number, key, value);
            else if (key == "to")
                layer.to = syntax.Frequency(line.number, key, value);
            else if (key == "every")
                layer.every = num(0, kMaxSeconds);
            else if (key == "repeat")
                layer.repeat = static_cast<int>(num(1, 64));
            else if (key == "step")
                layer.step = num(-48, 48);
            else if (key == "fade")
                layer.fade = num(0, 2);
            else if (key == "seed")
                layer.seed = static_cast<uint32_t>(num(0, 1e9));
            else if (key == "notes") {
                size_t pos = 0;
                // The <= lets the empty piece after a trailing comma reach Frequency, which
                // rejects it. For E6,G6 the pieces start at 0 and 3, then pos becomes 6, past the
                // size of 5.
                while (pos <= value.size()) {
                    size_t comma = value.find(',', pos);
                    if (comma == std::string::npos)
                        comma = value.size();
                    layer.notes.push_back(syntax.Frequency(line.number, key, value.substr(pos, comma - pos)));
                    pos = comma + 1;
                }
            } else if (!layer.voice.SetOption(syntax, line.number, key, value)) {
                syntax.Fail(line.number, "unknown option '" + key + "'");
            }
        }
        // A repeat left at 1 grows to play each listed note once. A larger repeat stands: 5 copies
        // of 3 notes play notes 0, 1, 2, 0, 1.
        if (!layer.notes.empty() && layer.repeat == 1)
            layer.repeat = static_cast<int>(layer.notes.size());
        // The limit on the repeat option does not cover a long note list, which can raise repeat
        // above 64.
        if (layer.repeat > 64)
            syntax.Fail(line.number, "a layer plays at most 64 notes");
        // Bounds the rendering work of the whole effect, however many layers it has.
        noteSeconds += layer.repeat * layer.dur;
        if (noteSeconds > kMaxNoteSeconds) {
            syntax.Fail(line.number, "the effect's notes add up to more than " +
                                         std::to_string(static_cast<int>(kMaxNoteSeconds)) +
                                         " s; an effect is a short sound");
        }
        layers.push_back(std::move(layer));
    }
    if (layers.empty())
        syntax.Fail(1, "the effect has no layers; add a line such as 'sine freq=A4 dur=0.2'");

    // Length: the end of the last note (plus an echo tail) unless given.
    double end = 0;
    // The last copy starts after repeat - 1 gaps: at 0.14 with 3 copies 0.06 apart, that is 0.26.
    for (const Layer& l : layers)
        end = std::max(end, l.at + (l.repeat - 1) * l.every + l.voice.Length(l.dur));
    // Time for the repeats to fall to a hundredth, capped at 1.5 s. Delay 0.09 and feedback 0.3
    // need about 3.8 repeats, or 0.34 s.
    if (echo.delay > 0 && echo.feedback > 0 && echo.mix > 0)
        end += std::min(1.5, echo.delay * std::log(0.01) / std::log(std::max(echo.feedback, 0.01)));
    double seconds = std::min(length.value_or(end + 0.01), kMaxSeconds);
    const size_t frames = static_cast<size_t>(seconds * kSynthSampleRate);

    std::vector<float> mix(frames * 2, 0.0f);
    std::vector<float> note;
    for (const Layer& l : layers) {
        float copyGain = 1.0f;
        for (int r = 0; r < l.repeat; ++r) {
            const double base = l.notes.empty() ? l.freq : l.notes[static_cast<size_t>(r) % l.notes.size()];
            // Applied to the glide target as well, so start and target move together. A step of 2
            // raises copy 3 by 6 semitones, a factor of about 1.41.
            const double shift = std::exp2(l.step * r / 12.0);
            const double f0 = base * shift;
            const double f1 = l.to > 0 ? l.to * shift : -1;
            l.voice.Render(note, kSynthSampleRate, f0, f1, l.dur, copyGain, l.seed + static_cast<uint32_t>(r) * 7919u);
            AddPanned(mix, static_cast<size_t>((l.at + r * l.every) * kSynthSampleRate), note, l.voice.pan);
            // The first copy keeps full gain; a fade of 0.5 gives 1, 0.5, 0.25.
            copyGain *= static_cast<float>(l.fade);
        }
    }

    if (echo.delay > 0 && echo.mix > 0) {
        // Doubling after the cast keeps d even, so left samples feed left and right feed right.
        const size_t d = static_cast<size_t>(echo.delay * kSynthSampleRate) * 2;
        // Repeats of the dry sound, each `feedback` times quieter than the one before.
        std::vector<float> wet(mix.size(), 0.0f);
        // Ascending order matters: wet[i - d] must already hold its own repeats for the feedback
        // to build up.
        for (size_t i = d; i < mix.size(); ++i)
            wet[i] = mix[i - d] + static_cast<float>(echo.feedback) * wet[i - d];
        for (size_t i = 0; i < mix.size(); ++i)
            mix[i] += static_cast<float>(echo.mix) * wet[i];
    }

    // Remove any offset (DC blocker, ~10 Hz), fade the edges, then bring the peak to the requested level.
    for (int c = 0; c < 2; ++c) {
        // Each channel has its own state. x1 must take the input before mix[i] is overwritten. A
        // constant input gives differences of 0, so the output decays by r per sample.
        float x1 = 0, y1 = 0;
        const float r = 0.9986f;
        for (size_t i = static_cast<size_t>(c); i < mix.size(); i += 2) {
            const float y = mix[i] - x1 + r * y1;
            x1 = mix[i];
            y1 = y;
            mix[i] = y;
        }
    }
    // In a clip shorter than a fade, the fade shrinks to the clip, which keeps the indices below
    // in range.
    const size_t fadeIn = std::min(frames, static_cast<size_t>(0.003 * kSynthSampleRate));
    const size_t fadeOut = std::min(frames, static_cast<size_t>(0.02 * kSynthSampleRate));
    for (size_t i = 0; i < fadeIn; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fadeIn);
        mix[2 * i] *= g;
        mix[2 * i + 1] *= g;
    }
    for (size_t i = 0; i < fadeOut; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(fadeOut);
        // Counts back from the end, so i = 0 silences the very last frame.
        mix[2 * (frames - 1 - i)] *= g;
        mix[2 * (frames - 1 - i) + 1] *= g;
    }
    // Whatever offset the edges and short bursts leave is removed last.
    return NormalisedStereo(std::move(mix), kSynthSampleRate, kSynthPeakCeiling * static_cast<float>(peak));
}

}  // namespace audio
