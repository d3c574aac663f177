#pragma once
// Routes UI events to configured callbacks: a list of entries, each an event type with its callback. The
// entry list may be changed from inside a callback; the change applies from the next event.
#include <list>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/ui/EventHandlers.h"

namespace ui {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    Drag,
    Drop,
    Select,
    Deselect,
    InitializePotentialDrag,
    BeginDrag,
    EndDrag,
    Submit,
    UpdateSelected
};

class EventTrigger : public engine::Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public ISubmitHandler {
public:
    EventTrigger() = default;
    EventTrigger(const EventTrigger& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() { return engine::Fields<EventTrigger, engine::Behaviour>(&EventTrigger::triggers); }

    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        engine::Event<BaseEventData*> callback;
        void RemapReferences(const engine::ReferenceMap& map) { map(callback); }
    };

    // A list, so that entries keep their runtime listeners while others are added or removed.
    std::list<Entry> triggers;

    // Adds an entry for the event type and returns its callback to add listeners to.
    engine::Event<BaseEventData*>& Add(EventTriggerType type);

    void OnPointerEnter(PointerEventData& d) override { Fire(EventTriggerType::PointerEnter, d); }
    void OnPointerExit(PointerEventData& d) override { Fire(EventTriggerType::PointerExit, d); }
    void OnPointerDown(PointerEventData& d) override { Fire(EventTriggerType::PointerDown, d); }
    void OnPointerUp(PointerEventData& d) override { Fire(EventTriggerType::PointerUp, d); }
    void OnPointerClick(PointerEventData& d) override { Fire(EventTriggerType::PointerClick, d); }
    void OnInitializePotentialDrag(PointerEventData& d) override { Fire(EventTriggerType::InitializePotentialDrag, d); }
    void OnBeginDrag(PointerEventData& d) override { Fire(EventTriggerType::BeginDrag, d); }
    void OnDrag(PointerEventData& d) override { Fire(EventTriggerType::Drag, d); }
    void OnEndDrag(PointerEventData& d) override { Fire(EventTriggerType::EndDrag, d); }
    void OnDrop(PointerEventData& d) override { Fire(EventTriggerType::Drop, d); }
    void OnSelect(BaseEventData& d) override { Fire(EventTriggerType::Select, d); }
    void OnDeselect(BaseEventData& d) override { Fire(EventTriggerType::Deselect, d); }
    void OnSubmit(BaseEventData& d) override { Fire(EventTriggerType::Submit, d); }

private:
    void Fire(EventTriggerType type, BaseEventData& data);
};

}  // namespace ui
