#pragma once
// A selectable that raises `onClick` when it is clicked with the primary button (or submitted) while active
// and interactable.
#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace ui {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    engine::Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void RemapReferences(engine::ReferenceMap& map) override;

private:
    void Press();
};

}  // namespace ui
