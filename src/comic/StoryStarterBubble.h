#pragma once
// A speech, thought or narration bubble that a story starter places on a panel. Positions are panel-relative
// (0..1 across the panel's picture, origin bottom-left, y up); the template builder turns them into UI units.
#include <string>

#include "platform/engine/Vector2.h"
#include "platform/localization/LocalizationManager.h"

struct StoryStarterBubble {
    int type = 0;      // 0 speech, 1 thought, 2 narration (the values of the bubble view's type)
    std::string text;  // the words in English
    std::string term;  // localisation term of the words ("CONTENT/STORY/<story>/<page>/<panel>/<bubble>")
    engine::Vector2 position{0.5f, 0.5f};
    float scale = 1;
    float rotation = 0;  // degrees
    int tail = 2;        // which of the four tail positions (0..3)

    // The words in the current language (English when untranslated or without a term).
    std::string LocalizedText() const {
        std::string out;
        if (!term.empty() && localization::LocalizationManager::TryGetTranslation(term, out))
            return out;
        return text;
    }
};
