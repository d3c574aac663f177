#pragma once
// How long a child needs to read the words under a part of a page: a fifth of a second for every single space
// in every text (hidden texts included), so "Look out!" adds 0.2 s and a double space counts twice. When the words
// are read aloud, a panel's pause lasts at least as long as its voice, and a moment more.
#include <string_view>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/speech/SpeechLine.h"

namespace ReadingTime {

constexpr float SECONDS_PER_SPACE = 0.2f;
// The pause after a panel's voice has spoken.
constexpr float AFTER_SPEECH = 0.3f;

float ForText(std::string_view text);
float Under(engine::Transform* root);
// The pause of a panel whose words take `reading` seconds to read and `spoken` seconds to say (0: said by no voice).
float WithSpeech(float reading, double spoken);
// What the voice says of the bubbles under `root` (hidden ones included, as in the reading time), in the app's
// language: the narration first, then the speech and thought bubbles as they stand on the panel.
std::vector<speech::SpeechLine> Lines(engine::Transform* root);

}  // namespace ReadingTime
