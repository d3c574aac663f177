/*
 * Turns one stored state into both looks: an optional animator gets the number, and the badge
 * shows only for 1.
 */
#include "presentation/ComicCoverButton.h"

#include "platform/engine/ReferenceMap.h"

void ComicCoverButton::SetState(int value) {
    mState = value;
    if (animator)
        animator->SetInteger("State", value);
    if (m_DraftBadge)
        m_DraftBadge->SetActive(value == 1);
}

void ComicCoverButton::RemapReferences(engine::ReferenceMap& map) {
    map(image);
    map(animator);
    map(m_DraftBadge);
    engine::Component::RemapReferences(map);
}
