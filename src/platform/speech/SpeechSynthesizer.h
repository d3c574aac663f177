#pragma once
// eSpeak NG as a library: a line of words in, a mono clip at the asked rate out, resampled once, its silent ends cut
// off and brought to one loudness (a thought a little softer). The voice is made for children: a brighter voice,
// a little higher than eSpeak's own, at about 150 words a minute (a thought slower, about 130).
//
// eSpeak NG keeps its state in globals and is not thread-safe: one synthesizer is made in a process at most (eSpeak
// NG started again after it stopped hangs), and it is used from the thread that made it (SpeechService's worker).
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/audio/SampleBuffer.h"
#include "platform/speech/Voice.h"

namespace speech {

class SpeechSynthesizer {
public:
    // Every line is brought to this loudness (in LUFS, as one channel), a thought to THOUGHT_GAIN of it.
    static constexpr double LINE_LOUDNESS = -20.0;
    static constexpr float THOUGHT_GAIN = 0.6f;
    // A line is cut (and faded out) when it would speak longer than this, or its synthesis take longer.
    static constexpr double MAX_LINE_SECONDS = 20.0;
    static constexpr std::chrono::milliseconds MAX_SYNTHESIS_TIME{2000};

    // How eSpeak NG speaks a language in a voice.
    struct VoiceSettings {
        std::string name;  // eSpeak NG's voice and variant ("en+f3")
        int rate;          // eSpeak NG's speed setting: its "words a minute" count pauses short, 115 speaks about 150
        int pitch;         // base pitch, 0..100 (eSpeak's own is 50)
        int range;         // pitch range, 0..100
        float gain;
    };
    // English, French or Korean ("en", "fr-FR", "ko"); any other language is read in English.
    static VoiceSettings Settings(std::string_view language, Voice voice);

    // Starts eSpeak NG; when it cannot (its data is missing), ok() is false and error() says why. Throws
    // std::logic_error when a synthesizer has been made in this process before.
    SpeechSynthesizer();
    ~SpeechSynthesizer();
    SpeechSynthesizer(const SpeechSynthesizer&) = delete;
    SpeechSynthesizer& operator=(const SpeechSynthesizer&) = delete;

    bool ok() const { return mOk; }
    const std::string& error() const { return mError; }
    // eSpeak NG's version ("1.51").
    static std::string LibraryVersion();

    // The spoken `text` (cleaned already, see SpokenText) at `sampleRate`: 16-bit mono; nullptr when the voice
    // makes no sound of it or eSpeak NG is not running.
    std::shared_ptr<audio::SampleBuffer> Synthesize(std::string_view text, std::string_view language, Voice voice,
                                                    int sampleRate);

private:
    bool Select(const VoiceSettings& settings);

    bool mOk = false;
    std::string mError;
    std::string mVoice;  // the eSpeak NG voice chosen last
    int mRate = 0;       // eSpeak NG's output rate
};

}  // namespace speech
