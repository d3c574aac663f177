#pragma once
// The shared text rules of the synthesis formats (sound effects and music scores): lines of words, '#'
// comments (at the start of a line or after a space), key=value options, numbers and note names. Errors are thrown as
// SynthSyntax::Error carrying the file name and line number, so that a bad file is reported where it is wrong.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace audio {

class SynthSyntax {
public:
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct Line {
        int number = 0;  // 1-based
        std::vector<std::string> words;
    };

    SynthSyntax(std::string fileName, std::string_view text);

    const std::vector<Line>& lines() const { return mLines; }
    const std::string& fileName() const { return mFileName; }

    // Throws an Error "<file>:<line>: <message>".
    [[noreturn]] void Fail(int line, const std::string& message) const;

    // A number with an optional "/" fraction ("0.5", "-3", "1/3"); nullopt when the text is none.
    static std::optional<double> ParseNumber(std::string_view text);
    // A MIDI note number from a name such as "C4", "f#3", "Bb5" (octave -1..9), or nullopt.
    static std::optional<int> ParseNoteName(std::string_view text);
    // A frequency in Hz from a number or a note name, or nullopt.
    static std::optional<double> ParseFrequency(std::string_view text);
    static double MidiToHz(double note);
    // Splits "key=value"; nullopt when there is no '='.
    static std::optional<std::pair<std::string, std::string>> SplitOption(std::string_view word);

    // An echo's settings, as both formats write them: "echo delay=0.3 feedback=0.3 mix=0.2".
    struct Echo {
        double delay = 0, feedback = 0, mix = 0;
    };
    // Reads the options of an "echo" line into `echo`; fails at an unknown or out-of-range option.
    void ReadEcho(const Line& line, Echo& echo) const;
    // The one number that follows a line's first word; fails unless it lies in lo..hi.
    double OneNumber(const Line& line, double lo, double hi) const;

    // The number, or a failure naming the option.
    double Number(int line, std::string_view key, std::string_view value) const;
    double Frequency(int line, std::string_view key, std::string_view value) const;

private:
    std::string mFileName;
    std::vector<Line> mLines;
};

}  // namespace audio
