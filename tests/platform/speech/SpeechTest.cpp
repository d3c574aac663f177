// The voice that reads comics aloud: eSpeak NG really speaks (longer words, longer clips), in English, French and
// Korean, a thought softer and slower; lines are made once on the worker and come late while it is held; text the
// voice would choke on is cleaned or skipped, never a hang.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/LoudnessMeter.h"
#include "platform/speech/SpeechService.h"
#include "platform/speech/SpeechSynthesizer.h"
#include "platform/speech/SpokenText.h"

namespace {

using speech::SpeechLine;
using speech::SpeechService;
using speech::Voice;

// Drives the real synthesizer through the one shared SpeechService, and checks the text cleaning
// on its own first. Most speech tests go through Say, which blocks until the worker has the clip
// and gives null when nothing can be spoken. The service and its cache live on from test to test,
// so counts are compared with a value read beforehand, and a test that holds the worker must let
// it go again. Lengths and loudness are checked as ranges or against each other, not as exact
// samples.
constexpr int kRate = 48000;

double Loudness(const audio::SampleBuffer& clip) {
    return audio::ClipLoudness::Measure(clip, 1).integrated;
}

TEST(SpokenText, KeepsWhatAVoiceCanSay) {
    // Runs of one letter shrink to three, blanks collapse to one space, and emoji and malformed
    // UTF-8 are dropped. Text with only punctuation left becomes empty, which is how a line is
    // known to have nothing to say.
    const struct {
        const char* text;
        const char* spoken;
    } cases[] = {
        {"Look out!", "Look out!"},
        {"  Hello \t\n  robot  ", "Hello robot"},
        {"Nooooooo!", "Nooo!"},
        {"I \xF0\x9F\x98\x80 love \xE2\x9D\xA4\xEF\xB8\x8F cake", "I love cake"},
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", ""},
        {"?!... ---", ""},
        {"", ""},
        {"bad \xFF\xC3 bytes", "bad bytes"},
        {"\xC0\xAF overlong", "overlong"},
        {"Caf\xC3\xA9 \xEB\x84\xA4", "Caf\xC3\xA9 \xEB\x84\xA4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(speech::SpokenText::Clean(c.text), c.spoken) << c.text;
    EXPECT_EQ(speech::SpokenText::Clean(std::string(120, 'a')), "aaa");
    // However long the input, the cleaned text stays within 300 bytes.
    EXPECT_LE(speech::SpokenText::Clean(std::string(2000, 'x') + " " + std::string(2000, 'y')).size(), 300u);
}

class Speech : public ::testing::Test {
protected:
    SpeechService& service = SpeechService::Shared();
    // A fatal failure in SetUp skips the test body, so no test waits on a voice that never
    // started.
    void SetUp() override { ASSERT_TRUE(service.available()) << service.error(); }
    // Runs even when an ASSERT leaves a test early, so the shared worker is not left held for the
    // next test.
    void TearDown() override { service.SetHeld(false); }
    SpeechService::Clip Say(const std::string& text, const char* language = "en", Voice voice = Voice::Speech) {
        return service.Wait({text, language, voice}, kRate);
    }
};

TEST_F(Speech, LongerWordsSpeakLongerAtAChildsPace) {
    const SpeechService::Clip one = Say("Hello");
    const SpeechService::Clip four = Say("Hello there my friend");
    const SpeechService::Clip twelve = Say("Look, my robot can fly over the big red house today with me");
    ASSERT_TRUE(one && four && twelve);
    EXPECT_EQ(twelve->sampleRate(), kRate);
    EXPECT_EQ(twelve->channels(), 1);
    EXPECT_LT(one->lengthSeconds(), four->lengthSeconds());
    EXPECT_LT(four->lengthSeconds(), twelve->lengthSeconds());
    // About 150 words a minute: twelve words in about five seconds.
    EXPECT_GT(twelve->lengthSeconds(), 12 * 60.0 / 190);
    // The two bounds are 12 * 60 / 190, about 3.8 seconds, and 12 * 60 / 120, exactly 6 seconds.
    EXPECT_LT(twelve->lengthSeconds(), 12 * 60.0 / 120);
    EXPECT_NEAR(Loudness(*twelve), speech::SpeechSynthesizer::LINE_LOUDNESS, 1.0);
}

TEST_F(Speech, SpeaksEachLanguageAndAThoughtSofterAndSlower) {
    const struct {
        const char* language;
        const char* text;
    } lines[] = {
        {"en", "My dragon is hungry"},
        {"fr", "Mon dragon a faim"},
        {"fr-FR", "Bonjour les amis"},
        {"ko", "\xEB\x82\xB4 \xEB\xA1\x9C\xEB\xB4\x87\xEC\x9D\xB4 \xEB\x82\xA0\xEC\x95\x84\xEC\x9A\x94"},
    };
    for (const auto& line : lines) {
        const SpeechService::Clip clip = Say(line.text, line.language);
        ASSERT_TRUE(clip) << line.language;
        EXPECT_GT(clip->lengthSeconds(), 0.5) << line.language;
    }
    const SpeechService::Clip spoken = Say("I wonder where my cat went");
    const SpeechService::Clip thought = Say("I wonder where my cat went", "en", Voice::Thought);
    ASSERT_TRUE(spoken && thought);
    // The words are the same in both clips, so the difference in length comes from the voice
    // alone.
    EXPECT_GT(thought->lengthSeconds(), spoken->lengthSeconds() * 1.05);
    EXPECT_LT(Loudness(*thought), Loudness(*spoken) - 3.0);
}

TEST_F(Speech, MakesALineOnceAndLetsTheMainThreadGoOnWhileItIsMade) {
    // No other test may say these words at this rate: the shared cache would have the clip
    // already, and it would be ready while the worker is held.
    const SpeechLine line{"The castle has a secret door", "en", Voice::Speech};
    // Held before Prepare, otherwise the worker could finish the line before Find looks and the
    // check would depend on timing.
    service.SetHeld(true);
    service.Prepare(line, kRate);
    EXPECT_FALSE(service.Find(line, kRate).ready);
    // Read while the line is still waiting. A rise of exactly one after Wait shows that Prepare
    // and Wait shared one piece of work.
    const size_t before = service.synthesized();
    service.SetHeld(false);
    const SpeechService::Clip clip = service.Wait(line, kRate);
    ASSERT_TRUE(clip);
    EXPECT_EQ(service.synthesized(), before + 1);
    // Asked again, in any way, it comes from the cache; its words cleaned the same way are the same line.
    service.Prepare(line, kRate);
    EXPECT_EQ(service.Find({"  The castle   has a secret door ", "en", Voice::Speech}, kRate).clip, clip);
    EXPECT_EQ(service.Wait(line, kRate), clip);
    EXPECT_EQ(service.synthesized(), before + 1);
    // Another rate or voice is another line.
    EXPECT_NE(service.Wait(line, 44100), clip);
    // Only the request at 44100 was new; the repeats above added nothing.
    EXPECT_EQ(service.synthesized(), before + 2);
}

TEST_F(Speech, ASecondSynthesizerIsRefusedRatherThanLeftToHang) {
    // Speaking first makes sure the service's own synthesizer is in use when the second one is
    // tried.
    ASSERT_TRUE(Say("Hello"));
    EXPECT_THROW(speech::SpeechSynthesizer(), std::logic_error);
    EXPECT_TRUE(Say("Hello again")) << "the service's own goes on";
}

// A case speaks when something sayable survives the cleaning: "$%&*#@ 42" still has its number,
// while three emoji leave nothing.
TEST_F(Speech, TextTheVoiceWouldChokeOnIsSpokenAsWellAsItCanOrSkipped) {
    const struct {
        std::string text;
        bool speaks;
    } cases[] = {
        {"\xF0\x9F\x98\x80\xF0\x9F\xA6\x96\xF0\x9F\x9A\x80", false},
        {"!!! ??? ...", false},
        {"\xE2\x98\x85\xE2\x99\xA5\xE2\x86\x92", false},
        {std::string(120, 'a'), true},
        {"Wow \xF0\x9F\x98\x80 a rocket \xF0\x9F\x9A\x80!", true},
        {"$%&*#@ 42", true},
        {std::string(300, 'w') + " " + std::string(300, 'z'), true},
        {"\xFF\xFE\xFD", false},
    };
    for (const auto& c : cases) {
        const SpeechService::Clip clip = Say(c.text);
        // Getting here at all shows that Wait returned; a skipped line is a null clip, not an
        // error.
        EXPECT_EQ(clip != nullptr, c.speaks) << c.text;
        if (clip) {
            EXPECT_LE(clip->lengthSeconds(), speech::SpeechSynthesizer::MAX_LINE_SECONDS + 0.1) << c.text;
        }
    }
}

}  // namespace
