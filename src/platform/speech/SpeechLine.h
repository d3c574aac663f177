#pragma once
// One line to speak: its words, the language that reads them ("en", "fr", "ko"; any other is read in English) and
// the voice.
#include <string>

#include "platform/speech/Voice.h"

namespace speech {

struct SpeechLine {
    std::string text;
    std::string language = "en";
    Voice voice = Voice::Speech;

    bool operator==(const SpeechLine&) const = default;
};

}  // namespace speech
