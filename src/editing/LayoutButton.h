#pragma once
// Carried by every layout tile of the layout editor: the layout the tile stands for and, on page tiles, the
// remove button (shown only for pages that may be removed).
#include "comic/EComicLayouts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "widgets/SmartButton.h"

class LayoutButton : public engine::Behaviour {
public:
    engine::Ref<SmartButton> m_RemoveButton;
    EComicLayouts layout = EComicLayouts::Layout1;

    void RemapReferences(engine::ReferenceMap& map) override;
};
