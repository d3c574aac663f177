/*
 * Looks up a term's translation when the object awakes and writes it into the text beside it; On
 * attaches such a label to a text.
 */
#include "editing/LocalizedLabel.h"

#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/TextBase.h"

void LocalizedLabel::Awake() {
    if (auto* text = GetComponent<ui::TextBase>())
        text->SetText(localization::LocalizationManager::GetTranslation(m_Term));
}

ui::TextBase* LocalizedLabel::On(ui::TextBase* text, const std::string& term) {
    text->gameObject()->AddComponent<LocalizedLabel>()->m_Term = term;
    return text;
}
