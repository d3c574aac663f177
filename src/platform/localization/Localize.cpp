/*
 * Fetches the text for m_Term and pushes it to the targets on the game object, then to the
 * callback. OnEnable subscribes to the language event and OnDisable unsubscribes, with mListening
 * preventing a second subscription.
 */
#include "platform/localization/Localize.h"

#include "platform/engine/GameObject.h"
#include "platform/localization/ILocalizeTarget.h"
#include "platform/localization/LocalizationManager.h"

namespace localization {

void Localize::SetTerm(std::string aTerm) {
    m_Term = std::move(aTerm);
    if (isActiveAndEnabled())
        OnLocalize();
}

void Localize::OnLocalize() {
    // An empty term leaves the shown text alone.
    if (m_Term.empty())
        return;
    mText = LocalizationManager::GetTranslation(m_Term);
    if (engine::GameObject* go = gameObject())
        for (ILocalizeTarget* target : go->GetComponents<ILocalizeTarget>())
            target->SetLocalizedText(mText);
    if (onLocalized)
        onLocalized(mText);
}

void Localize::OnEnable() {
    if (!mListening) {
        // The listener captures this, so it must be removed before the object goes away.
        mListener = LocalizationManager::OnLocalizeEvent().AddListener([this] { OnLocalize(); }, this);
        mListening = true;
    }
    // Catches up with language changes missed while disabled.
    OnLocalize();
}

void Localize::OnDisable() {
    if (mListening) {
        LocalizationManager::OnLocalizeEvent().RemoveListener(mListener);
        mListening = false;
    }
}

}  // namespace localization
