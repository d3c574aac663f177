/*
 * Estimates how long the texts below an object take to read and collects the lines a voice should
 * say for them. Under sums ForText over the texts, and WithSpeech sets that sum against the length
 * of the spoken lines. A null root gives 0 seconds and no lines.
 */
#include "presentation/ReadingTime.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/TextBase.h"
#include "presentation/SpeechElement.h"

namespace ReadingTime {

// Only the character ' ' counts: a line break adds nothing, and a single word gives 0.
float ForText(std::string_view text) {
    return static_cast<float>(std::count(text.begin(), text.end(), ' ')) * SECONDS_PER_SPACE;
}

float Under(engine::Transform* root) {
    float seconds = 0;
    if (!root)
        return seconds;
    for (ui::TextBase* text : root->gameObject()->GetComponentsInChildren<ui::TextBase>(true))
        seconds += ForText(text->text());
    return seconds;
}

// With 1.0 s of reading, 2.0 s of speech gives 2.3 s, while 0.5 s of speech gives 0.8 s and the
// 1.0 s stands.
float WithSpeech(float reading, double spoken) {
    return spoken > 0 ? std::max(reading, float(spoken) + AFTER_SPEECH) : reading;
}

std::vector<speech::SpeechLine> Lines(engine::Transform* root) {
    std::vector<speech::SpeechLine> lines;
    if (!root)
        return lines;
    const std::string& language = localization::LocalizationManager::CurrentLanguageCode();
    const std::vector<SpeechElement*> bubbles = root->gameObject()->GetComponentsInChildren<SpeechElement>(true);
    // Each bubble passes the test below in exactly one of the two rounds, so none is lost or
    // doubled.
    for (const bool narration : {true, false}) {
        for (const SpeechElement* bubble : bubbles) {
            if ((bubble->type == SpeechElement::Type::Narration) != narration)
                continue;
            const speech::Voice voice =
                bubble->type == SpeechElement::Type::Thought ? speech::Voice::Thought : speech::Voice::Speech;
            lines.push_back({bubble->text(), language, voice});
        }
    }
    return lines;
}

}  // namespace ReadingTime
