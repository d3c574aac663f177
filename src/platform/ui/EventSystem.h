#pragma once
// Turns the frame's input into UI events. Every touch is a pointer (its finger id is the pointer id); when no
// finger is down the mouse is pointer 0 (left button; right and middle are pointers -2 and -3). Each frame
// the pointer's object is found by a raycast, then enter and exit, down, up, click, begin drag, drag, end
// drag and drop go to the handler components, bubbling to the nearest ancestor that handles them.
// The event system also keeps the selected object and sends it per-frame update events; keys then go to the
// focus manager on the same object (FocusManager), or without one Enter submits the selected object.
#include <map>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RaycastResult.h"

namespace ui {

class EventSystem : public engine::Behaviour {
public:
    EventSystem() = default;
    EventSystem(const EventSystem& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<EventSystem, engine::Behaviour>(&EventSystem::pixelDragThreshold,
                                                              &EventSystem::sendNavigationEvents);
    }

    // The enabled event system, or nullptr.
    static EventSystem* current();

    int pixelDragThreshold = 10;
    bool sendNavigationEvents = true;

    engine::GameObject* currentSelectedGameObject() const { return mSelected.get(); }
    bool alreadySelecting() const { return mSelecting; }
    // Deselects the old object and selects the new one (nullptr deselects).
    void SetSelectedGameObject(engine::GameObject* selected);

    // The graphics under a screen point, top-most first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // Whether the pointer (any pointer when -1) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The pointer's current state, or nullptr when it is not tracked.
    const PointerEventData* GetPointerEventData(int pointerId) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Reads engine::Input and sends this frame's events (Update calls it).
    void Process();

private:
    void ProcessInput();
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        bool seen = false;
        bool isTouch = false;
        std::vector<engine::Ref<engine::GameObject>> hovered;
    };
    // Touches are keyed by finger id, mouse buttons apart from them (the left button still reports id 0).
    Pointer& GetPointer(int key, int pointerId, bool& created);
    void ProcessPointer(Pointer& p, engine::Vector2 position, bool pressedNow, bool releasedNow, bool otherButton);
    void ProcessPress(Pointer& p, engine::GameObject* currentOver);
    void ProcessRelease(Pointer& p, engine::GameObject* currentOver, bool exitAfter);
    void ProcessDrag(Pointer& p);
    void HandlePointerExitAndEnter(Pointer& p, engine::GameObject* newEnter);
    void DeselectIfSelectionChanged(engine::GameObject* currentOver);

    std::map<int, Pointer> mPointers;
    engine::Ref<engine::GameObject> mSelected;
    bool mSelecting = false;
    bool mProcessing = false;    // handlers are running: the pointer map must stay put
    bool mClearPending = false;  // disabled while processing: drop the pointers afterwards
    bool mMouseButtons[3] = {false, false, false};
};

}  // namespace ui
