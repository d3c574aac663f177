#pragma once
// Base of the controls a child can use: an interactable flag (also switched off by canvas groups above)
// and a colour tint of its target graphic for the normal, highlighted, pressed, selected and disabled states.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"

namespace ui {

class Selectable : public engine::Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Selectable() = default;
    Selectable(const Selectable& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<Selectable, engine::Behaviour>(&Selectable::transition, &Selectable::colors,
                                                             &Selectable::targetGraphic, &Selectable::m_Interactable);
    }

    bool interactable() const { return m_Interactable; }
    void SetInteractable(bool value);
    // Interactable, and allowed by every canvas group above.
    bool IsInteractable() const;
    bool IsActive() const { return isActiveAndEnabled(); }

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    engine::Ref<Graphic> targetGraphic;
    Graphic* GetTargetGraphic() const { return targetGraphic.get(); }
    void SetTargetGraphic(Graphic* g);

    SelectionState currentSelectionState() const;
    // Selects this object in the event system.
    virtual void Select();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Applies the tint of the current state.
    void EvaluateAndTransition();
    bool isPointerDown() const { return mPointerDown; }

    bool m_Interactable = true;

private:
    bool mPointerDown = false;
    bool mPointerInside = false;
    bool mHasSelection = false;
    bool mGroupsAllow = true;
};

}  // namespace ui
