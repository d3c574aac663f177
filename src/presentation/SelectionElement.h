#pragma once
// The frame drawn around the sticker or bubble selected in the panel editor: it follows the framed element's
// position and grows with its size and scale.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

class SelectionElement : public engine::Behaviour {
public:
    static constexpr float MARGIN = 20;

    engine::Ref<ui::RectTransform> destinationElement;
    engine::Ref<ui::RectTransform> rectTransform;
    engine::Ref<ui::Button> m_RotateButton;

    void Awake() override;
    void Update() override;
    void RemapReferences(engine::ReferenceMap& map) override;
};
