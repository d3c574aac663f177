/*
 * Carries a toggle's state to its animator for every change, and to sound and listeners for clicks
 * alone. On a click the base class sets the value first, so the animator is already up to date
 * when the sound plays and `onUserValueChanged` is raised.
 */
#include "widgets/SmartToggle.h"

#include "platform/animation/Animator.h"
#include "platform/engine/ReferenceMap.h"
#include "sound/SoundManager.h"

void SmartToggle::SetIconSprite(graphics::Sprite* aSprite) {
    if (m_Icon && aSprite)
        m_Icon->SetSprite(aSprite);
}

void SmartToggle::OnEnable() {
    // The animator may have started afresh while the toggle was away.
    if (auto* animator = GetComponent<animation::Animator>())
        animator->SetBool(m_ToggleStateName, isOn());
    BaseSmartToggle<EButtonId>::OnEnable();
}

void SmartToggle::OnValueChanged(bool aIsOn) {
    if (auto* animator = GetComponent<animation::Animator>())
        animator->SetBool(m_ToggleStateName, aIsOn);
}

void SmartToggle::OnUserValueChanged(bool aIsOn) {
    if (!m_SoundId.empty())
        SoundManager::Instance()->PlaySound(m_SoundId);
    onUserValueChanged.Invoke(aIsOn);
}
