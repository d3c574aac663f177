/*
 * Shows a translated term on the banner's text and hides the banner again after a delay.
 */
#include "camera/MessageBanner.h"

#include "platform/engine/GameObject.h"
#include "platform/localization/LocalizationManager.h"

void MessageBanner::Show(const std::string& term) {
    mTerm = term;
    if (m_Text)
        m_Text->SetText(localization::LocalizationManager::GetTranslation(term));
    gameObject()->SetActive(true);
    // A Hide left pending by an earlier message would cut this one short: shown 3 seconds later,
    // it would vanish after 1.
    CancelInvoke("Hide");
    Invoke("Hide", kShowSeconds, [this] { Hide(); });
}

void MessageBanner::Hide() {
    mTerm.clear();
    gameObject()->SetActive(false);
}
