#pragma once
// A selectable that raises `onClick` when it is clicked with the primary button (or submitted) while active
// and interactable.
#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace ui {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Button() = default;
    Button(const Button& other) : Selectable(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() { return engine::Fields<Button, Selectable>(&Button::onClick); }

    engine::Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();
};

}  // namespace ui
