#include "editing/LocalizedLabel.h"

#include "platform/localization/LocalizationManager.h"
#include "platform/ui/TextBase.h"

void LocalizedLabel::Awake() {
    if (auto* text = GetComponent<ui::TextBase>())
        text->SetText(localization::LocalizationManager::GetTranslation(m_Term));
}
