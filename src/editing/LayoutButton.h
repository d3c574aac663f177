#pragma once
// Carried by every layout tile of the layout editor: the layout the tile stands for and, on page tiles, the
// remove button (shown only for pages that may be removed).
#include "comic/EComicLayouts.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"
#include "widgets/SmartButton.h"

class LayoutButton : public engine::Behaviour {
public:
    LayoutButton() = default;
    LayoutButton(const LayoutButton& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<LayoutButton, engine::Behaviour>(&LayoutButton::m_RemoveButton, &LayoutButton::layout);
    }

    engine::Ref<SmartButton> m_RemoveButton;
    EComicLayouts layout = EComicLayouts::Layout1;
};
