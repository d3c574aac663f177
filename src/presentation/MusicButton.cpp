/*
 * Keeps a music entry's preview flag, animator bool and indicator in step; the animator and the
 * indicator may each be absent.
 */
#include "presentation/MusicButton.h"

#include "platform/engine/ReferenceMap.h"

void MusicButton::SetPreview(bool value) {
    mPreviewing = value;
    if (previewAnimator)
        previewAnimator->SetBool("Preview", value);
    if (m_PreviewIndicator)
        m_PreviewIndicator->SetActive(value);
}

void MusicButton::RemapReferences(engine::ReferenceMap& map) {
    map(m_Label);
    map(previewAnimator);
    map(m_PreviewIndicator);
    engine::Component::RemapReferences(map);
}
