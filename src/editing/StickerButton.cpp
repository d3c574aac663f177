/*
 * Fills a sticker toggle's picture and name from its own sticker copy in Start, and switches its
 * look between locked and unlocked.
 */
#include "editing/StickerButton.h"

#include "platform/engine/ReferenceMap.h"
#include "presentation/ContentSprite.h"

void StickerButton::SetLocked(bool locked) {
    if (m_Lock)
        m_Lock->SetActive(locked);
    if (m_Icon)
        m_Icon->SetColor(locked ? engine::Color(0.55f, 0.55f, 0.6f, 0.6f) : engine::Color::white());
}

void StickerButton::Start() {
    // The full sticker image stands in when the sticker has no thumbnail.
    if (m_Icon)
        m_Icon->SetSprite(ContentSprite(sticker.Thumbnail().empty() ? sticker.StickerImage() : sticker.Thumbnail()));
    if (m_Text)
        m_Text->SetText(sticker.Name());
}

void StickerButton::RemapReferences(engine::ReferenceMap& map) {
    map(m_Icon);
    map(m_Text);
    map(m_Lock);
    engine::Behaviour::RemapReferences(map);
}
