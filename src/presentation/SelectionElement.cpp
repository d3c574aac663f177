/*
 * Each frame, copies the position of the destination element to its own rectangle and resizes
 * itself around it; without a destination the frame stays as it was.
 */
#include "presentation/SelectionElement.h"

#include "platform/engine/ReferenceMap.h"

void SelectionElement::Awake() {
    if (!rectTransform)
        rectTransform = dynamic_cast<ui::RectTransform*>(transform());
}

void SelectionElement::Update() {
    if (!destinationElement || !rectTransform)
        return;
    ui::RectTransform* target = destinationElement.get();
    rectTransform->SetPosition(target->position());
    const engine::Vector3 scale = target->localScale();
    const engine::Rect r = target->rect();
    // The margin is scaled along with the element: 100 by 60 at scale 2 gives a frame of 240 by
    // 160.
    rectTransform->SetSizeDelta({(r.width + MARGIN) * scale.x, (r.height + MARGIN) * scale.y});
}

void SelectionElement::RemapReferences(engine::ReferenceMap& map) {
    map(destinationElement);
    map(rectTransform);
    map(m_RotateButton);
    engine::Behaviour::RemapReferences(map);
}
