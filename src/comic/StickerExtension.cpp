/*
 * Copies any sticker through its ISticker getters into an independent Sticker, replacing the fresh
 * identifier.
 */
#include "comic/StickerExtension.h"

Sticker StickerExtension::GetEditableCopy(const ISticker& aSticker) {
    Sticker copy;
    copy.m_Id = aSticker.ID();
    copy.m_Name = aSticker.Name();
    copy.m_StickerImage = aSticker.StickerImage();
    copy.m_Thumbnail = aSticker.Thumbnail();
    copy.m_Type = aSticker.Type();
    // Other ISticker implementations leave the flag at its default, true.
    if (const auto* concrete = dynamic_cast<const Sticker*>(&aSticker))
        copy.m_ShowInUI = concrete->m_ShowInUI;
    return copy;
}
