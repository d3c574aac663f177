/*
 * Tests the sound texts from end to end: short effect and score texts are rendered, and the
 * resulting samples are measured for pitch, loudness, length and peak. Pitch and Rms do the
 * measuring on the left channel only, over time windows chosen to miss attacks and releases where
 * a steady tone is wanted. ErrorOf turns a rejected text into its message, so that the table of
 * mistakes can check file, line and wording. The final test damages valid texts at random and
 * sends them through ClipDecoder, where a failure must come back as an error string and not as an
 * exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "platform/audio/ClipDecoder.h"
#include "platform/audio/NormalisedStereo.h"
#include "platform/audio/ScoreSynth.h"
#include "platform/audio/SoundEffectSynth.h"
#include "platform/audio/SynthSyntax.h"

using audio::SampleBuffer;
using audio::ScoreSynth;
using audio::SoundEffectSynth;
using audio::SynthSyntax;

namespace {

// Pitch of the left channel between two times, from its zero crossings.
double Pitch(const SampleBuffer& b, double from, double to) {
    // Times become frame indices by truncation. The window must lie inside the clip, since frames
    // up to e - 1 are read without a check.
    const size_t a = static_cast<size_t>(from * b.sampleRate()), e = static_cast<size_t>(to * b.sampleRate());
    int crossings = 0;
    // Starts one frame into the window because each step compares a frame with the one before it.
    for (size_t i = a + 1; i < e; ++i)
        crossings += (b.frame(i - 1)[0] < 0) != (b.frame(i)[0] < 0);
    // A tone crosses zero twice in each cycle. 440 Hz over 0.2 s gives about 176 crossings, and
    // 176 / 2 / 0.2 is 440 again. The count is whole, so a short window is coarse: over 0.1 s one
    // crossing more or less moves the result by 5 Hz.
    return crossings / 2.0 / (to - from);
}

// Root mean square of the left channel. The window must hold at least one frame, because the frame
// count is the divisor.
double Rms(const SampleBuffer& b, double from, double to) {
    const size_t a = static_cast<size_t>(from * b.sampleRate()), e = static_cast<size_t>(to * b.sampleRate());
    double s = 0;
    for (size_t i = a; i < e; ++i)
        s += double(b.frame(i)[0]) * b.frame(i)[0];
    return std::sqrt(s / double(e - a));
}

// The rendered clip is thrown away, as only the message matters. Just the syntax error is caught;
// an exception of another type leaves this function and fails the calling test.
std::string ErrorOf(bool score, const std::string& text) {
    try {
        if (score)
            ScoreSynth::Render(text, "x.score");
        else
            SoundEffectSynth::Render(text, "x.sfx");
    } catch (const SynthSyntax::Error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(SynthSyntax, NotesAndNumbers) {
    // The expected values follow equal temperament around A4 = 440 Hz. C4 lies nine semitones
    // below, 440 * 2^(-9/12) = 261.63, F#5 nine above, and Bb3 eleven below. The lower-case f
    // shows that the letter's case does not matter.
    EXPECT_NEAR(*SynthSyntax::ParseFrequency("A4"), 440.0, 1e-9);
    EXPECT_NEAR(*SynthSyntax::ParseFrequency("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(*SynthSyntax::ParseFrequency("f#5"), 739.989, 1e-2);
    EXPECT_NEAR(*SynthSyntax::ParseFrequency("Bb3"), 233.082, 1e-2);
    EXPECT_NEAR(*SynthSyntax::ParseFrequency("123.5"), 123.5, 1e-9);
    EXPECT_NEAR(*SynthSyntax::ParseNumber("1/3"), 1.0 / 3, 1e-12);
    // 0 and -5 are numbers but not usable frequencies. 1/0 and nan must be refused here, before a
    // value that is not finite can reach an oscillator.
    for (const char* bad : {"H4", "C", "C10", "b", "-5", "0", "1/0", "nan", "3x", ""})
        EXPECT_FALSE(SynthSyntax::ParseFrequency(bad)) << bad;
}

struct BadText {
    bool score;
    const char* text;
    const char* where;  // "file:line:"
    const char* says;
};

class SynthErrors : public ::testing::TestWithParam<BadText> {};

// Mistakes are reported with the file, the line and what is wrong.
TEST_P(SynthErrors, NameFileLineAndProblem) {
    const auto p = GetParam();
    const std::string e = ErrorOf(p.score, p.text);
    EXPECT_NE(e.find(p.where), std::string::npos) << e;
    EXPECT_NE(e.find(p.says), std::string::npos) << e;
}

// The 60 s limit adds up the layers' lengths, not the clip's: 64 repeats of 10 s all start at 0,
// yet they count as 640 s. In the score cases 'a c4:5' asks for five beats in a bar of four, and
// the degree in 'a 1:1' has no chord to refer to.
INSTANTIATE_TEST_SUITE_P(
    Cases, SynthErrors,
    ::testing::Values(
        BadText{false, "# c\nsine freq=A4\nsqare freq=A4\n", "x.sfx:3:", "unknown line 'sqare'"},
        BadText{false, "sine freq=A9x\n", "x.sfx:1:", "needs a frequency"},
        BadText{false, "\n\nsine dur=0.1 wobble=3\n", "x.sfx:3:", "unknown option 'wobble'"},
        BadText{false, "sine sustain=2\n", "x.sfx:1:", "must lie in"},
        BadText{false, "sine freq\n", "x.sfx:1:", "expected key=value"},
        BadText{false, "# nothing\n", "x.sfx:1:", "no layers"},
        BadText{false, "sine repeat=64 every=0 dur=10\nsine dur=0.5\n", "x.sfx:1:", "add up to more than 60 s"},
        BadText{true, "instrument a sine\nsection A 1\n  a c4:5\nplay A\n", "x.score:3:", "longer than its section"},
        BadText{true, "instrument a sine\nsection A 1\n  a 1:1\nplay A\n", "x.score:3:", "needs a 'chords' line"},
        BadText{true, "instrument a sine\nsection A 1\n  chords Cx\n", "x.score:3:", "unknown chord 'Cx'"},
        BadText{true, "drum k boom\n", "x.score:1:", "unknown drum kind 'boom'"},
        BadText{true, "instrument a sine\nsection A 1\n  b c4\n", "x.score:3:", "unknown line 'b'"},
        BadText{true, "instrument a sine\nsection A 1\n  a c4:4\nplay B\n", "x.score:4:", "no section named 'B'"},
        BadText{true, "instrument a sine\nsection A 1\n  a c4:4\n", "x.score:3:", "plays nothing"},
        BadText{true, "tempo 1000\n", "x.score:1:", "must lie in"}));

TEST(SoundEffectSynth, LayersPlayAtTheirTimesAndPitches) {
    const auto b = SoundEffectSynth::Render(
        "sine freq=A4 dur=0.3 attack=0.005 sustain=1 release=0.01\n"
        "square at=0.5 freq=A5 dur=0.3 attack=0.005 sustain=1 release=0.01\n",
        "t.sfx");
    EXPECT_EQ(b.channels(), 2);
    // The second layer starts at 0.5 s and lasts 0.3 s, which makes 0.8 s. The accepted range of
    // 0.81 to 0.83 s therefore requires a little tail after it.
    EXPECT_NEAR(b.lengthSeconds(), 0.82, 0.01);
    EXPECT_NEAR(Pitch(b, 0.05, 0.25), 440, 10);
    EXPECT_NEAR(Pitch(b, 0.55, 0.75), 880, 15);
    EXPECT_LT(Rms(b, 0.35, 0.45), 1e-3);  // the gap between the layers is silent
    EXPECT_NEAR(b.Peak(), audio::kSynthPeakCeiling, 1e-4);
}

TEST(SoundEffectSynth, GlidesRepeatsAndGain) {
    const auto b = SoundEffectSynth::Render("gain 0.5\nsine freq=200 to=800 dur=1 sustain=1 release=0.01\n", "g.sfx");
    // The window centres lie at 0.1 and 0.9 s of a one-second glide. A glide even in hertz would
    // be at 260 and 740 there, one even in semitones at about 230 and 696, so the limits accept
    // both shapes but not a constant pitch.
    EXPECT_LT(Pitch(b, 0.05, 0.15), 300);
    EXPECT_GT(Pitch(b, 0.85, 0.95), 650);
    // The gain has to act on top of the peak normalisation; applied before it, the scaling would
    // cancel it and the peak would be the full ceiling.
    EXPECT_NEAR(b.Peak(), 0.5f * audio::kSynthPeakCeiling, 1e-4);
    const auto r = SoundEffectSynth::Render("sine notes=C5,E5,G5 every=0.2 dur=0.15 sustain=1 release=0.01\n", "r.sfx");
    // The three notes start at 0, 0.2 and 0.4 s, so these windows fall on the first (C5) and the
    // last (G5). Within 0.12 s one miscounted crossing is worth about 4 Hz, hence the wide
    // tolerances.
    EXPECT_NEAR(Pitch(r, 0.02, 0.14), 523.25, 12);
    EXPECT_NEAR(Pitch(r, 0.42, 0.54), 783.99, 15);
}

// The synthesizers' last step: offsets removed per channel, the peak brought to the level; an empty or silent mix
// comes back as it is rather than divided by zero.
TEST(NormalisedStereo, RemovesOffsetsAndSetsThePeak) {
    // The samples alternate left and right. Left 0.5, 0.7, 0.3 has the mean 0.5 and becomes 0,
    // 0.2, -0.2; right has the mean 0 and stays. The peak is then 0.2, so a factor of 4 brings it
    // to 0.8.
    const auto b = audio::NormalisedStereo({0.5f, -0.1f, 0.7f, -0.1f, 0.3f, 0.2f}, 44100, 0.8f);
    ASSERT_EQ(b.frames(), 3u);
    EXPECT_NEAR(b.frame(0)[0] + b.frame(1)[0] + b.frame(2)[0], 0.0f, 1e-6);
    EXPECT_NEAR(b.frame(0)[1] + b.frame(1)[1] + b.frame(2)[1], 0.0f, 1e-6);
    EXPECT_NEAR(b.Peak(), 0.8f, 1e-6);
    EXPECT_TRUE(audio::NormalisedStereo({}, 44100, 0.8f).empty());
    // A constant signal is nothing but offset: removing 0.25 leaves zeros, and there is no peak
    // left to scale by.
    const auto silent = audio::NormalisedStereo({0.25f, 0.25f, 0.25f, 0.25f}, 44100, 0.8f);
    for (float v : silent.samples())
        EXPECT_EQ(v, 0.0f);
}

struct DegreeCase {
    const char* chord;
    const char* token;
    double hz;
};

class ScoreDegrees : public ::testing::TestWithParam<DegreeCase> {};

// Chord degrees follow the chord of the moment, in the instrument's octave.
TEST_P(ScoreDegrees, PlayTheChordTone) {
    const auto p = GetParam();
    // At tempo 60 a beat lasts one second, so the four-beat note fills a four-second bar. The
    // pitch window from 0.5 to 3.5 s stays clear of both ends.
    const std::string text =
        std::string("tempo 60\ninstrument s sine attack=0.01 sustain=1 release=0.01 octave=4 legato=1\n") +
        "section A 1\n  chords " + p.chord + "\n  s " + p.token + ":4\nplay A\n";
    const auto b = ScoreSynth::Render(text, "d.score");
    EXPECT_NEAR(Pitch(b, 0.5, 3.5), p.hz, p.hz * 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreDegrees,
                         ::testing::Values(DegreeCase{"C", "1", 261.63}, DegreeCase{"G", "5", 587.33},
                                           DegreeCase{"Am", "3", 523.25}, DegreeCase{"F", "8", 698.46},
                                           DegreeCase{"D7", "7", 523.25}, DegreeCase{"C", "1'", 523.25},
                                           DegreeCase{"E", "3,", 207.65}, DegreeCase{"Bb", "1", 466.16}));

TEST(ScoreSynth, PartsRepeatToFillTheirSectionAndSectionsPlayInOrder) {
    const auto b = ScoreSynth::Render(
        "tempo 120\n"
        "instrument s sine attack=0.005 sustain=1 release=0.01 legato=1\n"
        "section A 1\n  s a4:1\n"
        "section B 1\n  s a5:2\n"
        "play A B A\n",
        "o.score");
    EXPECT_NEAR(b.lengthSeconds(), 6.0, 1e-3);  // three bars of two seconds
    EXPECT_NEAR(Pitch(b, 0.1, 1.9), 440, 5);    // A's one-beat part, played four times
    // B's two-beat part is played twice in the bar from 2 to 4 s. The second A then starts at 4 s,
    // so the play line may name a section again.
    EXPECT_NEAR(Pitch(b, 2.1, 3.9), 880, 8);
    EXPECT_NEAR(Pitch(b, 4.1, 5.9), 440, 5);
}

TEST(ScoreSynth, TailsWrapAroundSoTheLoopHasNoSeam) {
    // A long note at the very end: its release rings on at the start of the clip.
    const auto b = ScoreSynth::Render(
        "tempo 120\ninstrument s sine attack=0.005 sustain=1 release=0.5 legato=1\n"
        "section A 1\n  s r:3 a4:1\nplay A\n",
        "w.score");
    // A beat lasts 0.5 s, so the rest fills the first 1.5 s and the note ends with the clip at 2
    // s. Sound in the first 0.1 s can only be the release carried over from the end.
    EXPECT_GT(Rms(b, 0.0, 0.1), 0.1);
    // The half-second release is over by 0.5 s and the note starts at 1.5 s, so this window lies
    // in the rest.
    EXPECT_LT(Rms(b, 1.0, 1.4), 1e-3);
    // No jump at the loop point larger than the signal's own steps.
    const size_t n = b.frames();
    // The largest step between neighbouring frames is the yardstick for the step from the last
    // frame back to the first, which is what a looping player produces.
    float maxStep = 0;
    for (size_t i = 1; i < n; ++i)
        maxStep = std::max(maxStep, std::fabs(b.frame(i)[0] - b.frame(i - 1)[0]));
    EXPECT_LE(std::fabs(b.frame(0)[0] - b.frame(n - 1)[0]), maxStep * 1.01f);
}

TEST(ScoreSynth, DrumsAndEchoRender) {
    const auto b = ScoreSynth::Render(
        "tempo 120\ndrum k kick\ndrum h hat gain=0.5\necho delay=0.25 feedback=0.3 mix=0.3\n"
        "section A 1\n  k x...x...x...x...\n  h ..x...x...x...x.\nplay A\n",
        "k.score");
    EXPECT_NEAR(b.Peak(), audio::kSynthPeakCeiling, 1e-4);
    // Four pattern characters make a beat of 0.5 s. Kicks fall on 0 and 0.5 s and the hat on 0.25
    // s, so the second window holds only what is ringing on.
    EXPECT_GT(Rms(b, 0.0, 0.1), Rms(b, 0.3, 0.45));  // a kick on the beat, quieter between
}

// Damaged texts are either rendered or rejected with a syntax error; nothing else escapes and nothing crashes.
TEST(SynthRobustness, MangledTextsRenderOrFailCleanly) {
    // The two texts use many line kinds and options, so that a random edit can land in many parts
    // of the parser and the renderers.
    const std::string effect =
        "gain 0.8\necho delay=0.05 feedback=0.3 mix=0.2\n"
        "fm freq=A5 to=C6 ratio=3.5 index=2 indexto=0.2 dur=0.05 repeat=3 every=0.05 step=2 fade=0.9\n"
        "noise at=0.1 dur=0.1 filter=bandpass cutoff=2000 cutoffto=500 q=2 trem=20 tremdepth=0.5\n"
        "pluck notes=C5,E5 every=0.1 dur=0.1 bright=0.5 vib=5 vibdepth=0.3 detune=5 pan=-0.5\n";
    const std::string score =
        "tempo 240\nmeter 2\ninstrument a square duty=0.3 octave=4 legato=0.8\ndrum k kick pitch=2\n"
        "echo delay=0.1 feedback=0.2 mix=0.1\nsection A 1\n  chords Am:1 G7:1\n  a 1:0.5 3' 5, * _ r c5+e5!:0.5\n"
        "  k x.X.o...\nplay A A\n";
    // Made of characters the syntax itself uses, which keeps many damaged texts close to valid
    // ones instead of failing at the first odd character.
    const std::string alphabet = " =:.,'+_|!#x-/0123456789abcdefgrACG\n";
    // The fixed seed makes a failing round repeat; the standard defines this generator's output,
    // so the texts are the same on each platform.
    std::mt19937 rng(1234);
    int rendered = 0;
    for (int round = 0; round < 600; ++round) {
        // One round in four uses the score: 150 of the 600, against 450 effects.
        const bool isScore = round % 4 == 0;
        std::string text = isScore ? score : effect;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            const size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    text[at] = alphabet[rng() % alphabet.size()];
                    break;
                case 1:
                    // The position is inside the text, so erase cannot throw; a length reaching
                    // past the end is cut to what is there.
                    text.erase(at, 1 + rng() % 6);
                    break;
                default:
                    text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                    break;
            }
            // The next edit takes a remainder by the text's size, so the text must never be empty.
            if (text.empty())
                text.push_back('#');
        }
        std::string error;
        const std::string name = isScore ? "m.score" : "m.sfx";
        auto clip = audio::ClipDecoder::Decode(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()), name, error);
        if (clip) {
            ++rendered;
            // Even when the damage hits a gain or an echo setting, the clip must stay within full
            // scale.
            EXPECT_LE(clip->Peak(), 1.0f) << text;
        } else {
            // rfind with position 0 matches only at the very start, so the message has to begin
            // with the file's name.
            EXPECT_EQ(error.rfind(name, 0), 0u) << error;
        }
    }
    EXPECT_GT(rendered, 0);  // some damaged texts are still valid and exercise the renderers
}
