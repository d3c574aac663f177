/*
 * A picture change needs both an icon and a picture, and a click with an empty sound name stays
 * silent.
 */
#include "widgets/SmartButton.h"

#include "platform/engine/ReferenceMap.h"
#include "sound/SoundManager.h"

void SmartButton::SetIconSprite(graphics::Sprite* aSprite) {
    if (m_Icon && aSprite)
        m_Icon->SetSprite(aSprite);
}

void SmartButton::OnClick() {
    if (!m_SoundId.empty())
        SoundManager::Instance()->PlaySound(m_SoundId);
}
