/*
 * Turns Ctrl with a fresh Y or Z press into one undo or redo request, and switches a button
 * between tappable and greyed. Neither method keeps state of its own.
 */
#include "editing/UndoButtons.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "widgets/SmartButton.h"

namespace {

constexpr float kGreyedAlpha = 0.35f;

}  // namespace

UndoButtons::Request UndoButtons::KeysPressed() {
    using engine::Input;
    using engine::KeyCode;
    if (!Input::GetKey(KeyCode::LeftControl) && !Input::GetKey(KeyCode::RightControl))
        return Request::None;
    // Y is tested before Z, so both going down in one frame means Redo.
    if (Input::GetKeyDown(KeyCode::Y))
        return Request::Redo;
    if (!Input::GetKeyDown(KeyCode::Z))
        return Request::None;
    const bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
    return shift ? Request::Redo : Request::Undo;
}

void UndoButtons::Show(SmartButton* button, bool usable) {
    // An unchanged state returns at once, so repeated calls are cheap; the alpha changes only
    // together with the interactable flag.
    if (!button || button->interactable() == usable)
        return;
    button->SetInteractable(usable);
    auto* group = button->GetComponent<ui::CanvasGroup>();
    if (!group)
        group = button->gameObject()->AddComponent<ui::CanvasGroup>();
    group->alpha = usable ? 1.0f : kGreyedAlpha;
}
