/*
 * Writes localised text into the text component beside it, and ties an existing text to a term.
 */
#include "widgets/LocalizedText.h"

#include "platform/engine/GameObject.h"
#include "platform/localization/Localize.h"
#include "platform/ui/TextBase.h"

namespace widgets {

void LocalizedText::SetLocalizedText(const std::string& aText) {
    if (auto* text = GetComponent<ui::TextBase>())
        text->SetText(aText);
}

ui::TextBase* LocalizedText::On(ui::TextBase* text, const std::string& term) {
    engine::GameObject* go = text->gameObject();
    // Added first, so it is already on the object when the term is set.
    go->AddComponent<LocalizedText>();
    go->AddComponent<localization::Localize>()->SetTerm(term);
    return text;
}

}  // namespace widgets
