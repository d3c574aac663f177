/*
 * Keeps whatever state value it is given, but shows the padlock only for exactly 1.
 */
#include "presentation/ComicButton.h"

#include "platform/engine/ReferenceMap.h"

void ComicButton::SetState(int value) {
    mState = value;
    if (m_Lock)
        m_Lock->SetActive(value == 1);
}

void ComicButton::RemapReferences(engine::ReferenceMap& map) {
    map(comicCover);
    map(FTUE);
    map(m_Lock);
    map(m_Title);
    engine::Component::RemapReferences(map);
}
