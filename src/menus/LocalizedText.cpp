/*
 * Keeps a menu text in step with the current language by listening to the localisation event only
 * between OnEnable and OnDisable.
 */
#include "menus/LocalizedText.h"

#include "menus/MenuSettings.h"
#include "platform/localization/LocalizationManager.h"

void LocalizedText::SetTerm(std::string aTerm) {
    m_Term = std::move(aTerm);
    Relocalize();
}

void LocalizedText::Relocalize() {
    SetRichText(!MenuSettings::AsianFontRequired());
    if (!m_Term.empty())
        SetText(localization::LocalizationManager::GetTranslation(m_Term));
}

void LocalizedText::OnEnable() {
    ui::RichText::OnEnable();
    // The flag keeps a repeated enable from subscribing twice.
    if (!mListening) {
        mListener = localization::LocalizationManager::OnLocalizeEvent().AddListener([this] { Relocalize(); }, this);
        mListening = true;
    }
    // Catches up with a language change that came while the text was not listening.
    Relocalize();
}

void LocalizedText::OnDisable() {
    if (mListening) {
        localization::LocalizationManager::OnLocalizeEvent().RemoveListener(mListener);
        mListening = false;
    }
    ui::RichText::OnDisable();
}
