#pragma once
// One sticker of the sticker library. A new sticker gets a fresh random identifier.
#include <string>

#include "comic/ISticker.h"

class Sticker : public ISticker {
public:
    std::string m_Id;
    std::string m_Name;          // shown on the sticker's button and used as the name of a placed sticker
    std::string m_StickerImage;  // resource path of the picture drawn on the panel
    std::string m_Thumbnail;     // resource path of the picture on the button
    bool m_ShowInUI = true;
    EStickerList m_Type = EStickerList::Not_Set;

    Sticker();

    const std::string& ID() const override { return m_Id; }
    const std::string& Name() const override { return m_Name; }
    const std::string& StickerImage() const override { return m_StickerImage; }
    const std::string& Thumbnail() const override { return m_Thumbnail; }
    EStickerList Type() const override { return m_Type; }
    bool ShowInUI() const { return m_ShowInUI; }

    // The text form of a new random (version 4) globally unique identifier.
    static std::string NewGuid();
};
