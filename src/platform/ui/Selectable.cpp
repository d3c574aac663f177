/*
 * Keeps a control's pointer and selection flags and turns them into one state that tints its
 * target graphic. Event handlers and setters change a flag and then call EvaluateAndTransition,
 * which asks currentSelectionState which colour wins. Selection itself goes through the event
 * system, and OnSelect and OnDeselect record the outcome. Canvas groups send no event here, so
 * Update polls them.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace ui {

void Selectable::SetInteractable(bool value) {
    if (m_Interactable == value)
        return;
    m_Interactable = value;
    // A control switched off while held or selected must let go of both, or it would show as
    // pressed or selected when switched on again.
    if (!value) {
        mPointerDown = false;
        if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject()) {
            es->SetSelectedGameObject(nullptr);
        }
    }
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const {
    return m_Interactable && CanvasGroup::GroupsAllowInteraction(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic = g;
    EvaluateAndTransition();
}

// The order of the tests is the priority: disabled, pressed, selected, highlighted, normal. A
// selected control under the pointer therefore shows the selected colour and not the highlighted
// one.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (mPointerDown)
        return SelectionState::Pressed;
    if (mHasSelection)
        return SelectionState::Selected;
    if (mPointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select() {
    auto* es = EventSystem::current();
    // A call made while the event system is already changing the selection is dropped, so handlers
    // of that change cannot start another one.
    if (!es || es->alreadySelecting())
        return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    if (IsInteractable())
        Select();
    // Set even when the control is not interactable. The disabled state outranks it, so the tint
    // does not show the press.
    mPointerDown = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left)
        return;
    mPointerDown = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    mPointerInside = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    mPointerInside = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    mHasSelection = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    mHasSelection = false;
    EvaluateAndTransition();
}

void Selectable::Awake() {
    // A graphic assigned beforehand wins; otherwise one on the same object is used.
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Stored before tinting so that the first Update compares against the state the tint was based
    // on.
    mGroupsAllow = CanvasGroup::GroupsAllowInteraction(gameObject());
    EvaluateAndTransition();
}

void Selectable::OnDisable() {
    // A disabled control may not get the matching up, exit or deselect event, so the flags are
    // cleared here and it starts neutral when enabled again.
    mPointerDown = false;
    mPointerInside = false;
    mHasSelection = false;
    if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint)
        g->SetTint(engine::Color::white());
}

void Selectable::Update() {
    // Canvas groups above may change at any time; the tint follows them.
    if (transition != Transition::ColorTint || !targetGraphic)
        return;
    bool allow = CanvasGroup::GroupsAllowInteraction(gameObject());
    // Only a change leads to a new tint, which keeps the poll cheap on frames where nothing
    // happens.
    if (allow != mGroupsAllow) {
        mGroupsAllow = allow;
        EvaluateAndTransition();
    }
}

void Selectable::EvaluateAndTransition() {
    if (transition != Transition::ColorTint)
        return;
    Graphic* g = targetGraphic.get();
    if (!g)
        return;
    engine::Color c;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            c = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    g->SetTint(c * colors.colorMultiplier);
}

}  // namespace ui
