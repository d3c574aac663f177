/*
 * Splits score and effect text into numbered lines of words, and turns single words into numbers,
 * notes and frequencies. The constructor does all the splitting, so callers walk ready lines and
 * hand a line's number back with each value they ask for. The Parse functions answer bad text with
 * an empty optional; Number and Frequency build on them and turn that into an Error with file and
 * line.
 */
#include "platform/audio/SynthSyntax.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace audio {

SynthSyntax::SynthSyntax(std::string fileName, std::string_view text) : mFileName(std::move(fileName)) {
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        ++number;
        // '#' starts a comment at the start of a line or after a space; elsewhere it is a sharp (F#4).
        for (size_t h = line.find('#'); h != std::string_view::npos; h = line.find('#', h + 1)) {
            if (h == 0 || std::isspace(static_cast<unsigned char>(line[h - 1]))) {
                line = line.substr(0, h);
                break;
            }
        }
        Line parsed{number, {}};
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
                ++i;
            size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                ++i;
            if (i > start)
                parsed.words.emplace_back(line.substr(start, i - start));
        }
        // Blank and comment-only lines are counted but not stored, so numbers match the text and
        // each stored line has a words[0].
        if (!parsed.words.empty())
            mLines.push_back(std::move(parsed));
        if (end == text.size())
            break;
        pos = end + 1;
    }
}

// Never returns, which Number and Frequency rely on when they dereference their result right after
// calling it.
void SynthSyntax::Fail(int line, const std::string& message) const {
    throw Error(mFileName + ":" + std::to_string(line) + ": " + message);
}

// Options left out keep the value echo already has. Feedback must stay below 0.95, so each repeat
// is quieter than the one before.
void SynthSyntax::ReadEcho(const Line& line, Echo& echo) const {
    for (size_t i = 1; i < line.words.size(); ++i) {
        auto opt = SplitOption(line.words[i]);
        if (!opt)
            Fail(line.number, "expected key=value, found '" + line.words[i] + "'");
        double v = Number(line.number, opt->first, opt->second);
        if (opt->first == "delay" && v > 0 && v <= 2)
            echo.delay = v;
        else if (opt->first == "feedback" && v >= 0 && v < 0.95)
            echo.feedback = v;
        else if (opt->first == "mix" && v >= 0 && v <= 1)
            echo.mix = v;
        else
            Fail(line.number, "echo option '" + opt->first +
                                  "' is unknown or out of range (delay 0..2 s, feedback 0..0.95, mix 0..1)");
    }
}

double SynthSyntax::OneNumber(const Line& line, double lo, double hi) const {
    const std::string& head = line.words[0];
    if (line.words.size() != 2)
        Fail(line.number, "'" + head + "' takes one number");
    double v = Number(line.number, head, line.words[1]);
    if (v < lo || v > hi)
        Fail(line.number, "'" + head + "' must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

// Accepts a plain number or one fraction: 3/8 gives 0.375. In 1/2/3 the second part is 2/3, which
// is no plain number, so the whole text fails.
std::optional<double> SynthSyntax::ParseNumber(std::string_view text) {
    auto parse = [](std::string_view t) -> std::optional<double> {
        if (t.empty())
            return std::nullopt;
        // from_chars does not accept a leading plus sign.
        if (t.front() == '+')
            t.remove_prefix(1);
        double v = 0;
        auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // The whole text must be used up, so 12x fails. The finite check refuses inf, which
        // from_chars does accept.
        if (ec != std::errc() || ptr != t.data() + t.size() || !std::isfinite(v))
            return std::nullopt;
        return v;
    };
    if (size_t slash = text.find('/'); slash != std::string_view::npos) {
        auto a = parse(text.substr(0, slash));
        auto b = parse(text.substr(slash + 1));
        if (!a || !b || *b == 0)
            return std::nullopt;
        return *a / *b;
    }
    return parse(text);
}

std::optional<int> SynthSyntax::ParseNoteName(std::string_view text) {
    if (text.size() < 2)
        return std::nullopt;
    // Counted from C, where a new octave begins, so a and b have the highest values.
    static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    if (letter < 'a' || letter > 'g')
        return std::nullopt;
    int semi = kSemis[letter - 'a'];
    size_t i = 1;
    if (text[i] == '#') {
        ++semi;
        ++i;
    } else if (text[i] == 'b' && i + 1 < text.size()) {
        --semi;
        ++i;
    }
    std::string_view octave = text.substr(i);
    int oct = 0;
    auto [ptr, ec] = std::from_chars(octave.data(), octave.data() + octave.size(), oct);
    if (octave.empty() || ec != std::errc() || ptr != octave.data() + octave.size() || oct < -1 || oct > 9)
        return std::nullopt;
    // F#4 gives 60 + 6 = 66. The result is not held to 0..127: B9 gives 131.
    return (oct + 1) * 12 + semi;
}

// Note names are tried first; they start with a letter, so plain digits such as 440 fall through
// to Hz. Zero and negative numbers are refused.
std::optional<double> SynthSyntax::ParseFrequency(std::string_view text) {
    if (auto n = ParseNoteName(text))
        return MidiToHz(*n);
    auto v = ParseNumber(text);
    if (v && *v > 0)
        return v;
    return std::nullopt;
}

double SynthSyntax::MidiToHz(double note) {
    // Note 69 is 440 Hz and 12 notes double it, so 81 gives 880.
    return 440.0 * std::exp2((note - 69.0) / 12.0);
}

std::optional<std::pair<std::string, std::string>> SynthSyntax::SplitOption(std::string_view word) {
    // Only the first = splits, so a value may contain more of them. The key cannot be empty but
    // the value can, which leaves its check to whoever reads it.
    size_t eq = word.find('=');
    if (eq == std::string_view::npos || eq == 0)
        return std::nullopt;
    return std::pair<std::string, std::string>{std::string(word.substr(0, eq)), std::string(word.substr(eq + 1))};
}

double SynthSyntax::Number(int line, std::string_view key, std::string_view value) const {
    auto v = ParseNumber(value);
    if (!v)
        Fail(line, "option '" + std::string(key) + "' needs a number, not '" + std::string(value) + "'");
    return *v;
}

double SynthSyntax::Frequency(int line, std::string_view key, std::string_view value) const {
    auto v = ParseFrequency(value);
    if (!v)
        Fail(line, "option '" + std::string(key) + "' needs a frequency in Hz or a note name such as A4, not '" +
                       std::string(value) + "'");
    return *v;
}

}  // namespace audio
