/*
 * Turns the frame's touches and mouse state into pointer, drag, selection and submit events for UI
 * objects. Update runs Process on the current system alone; ProcessInput then feeds each finger
 * and mouse button through ProcessPointer, which raycasts and passes on to press, release, hover
 * and drag steps. What a gesture has to remember between frames lives in its Pointer entry in
 * mPointers. Handlers run in the middle of all this and may disable or destroy the system, so the
 * map is not cleared while processing and ProcessInput checks `stop` after dispatching.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/engine/Input.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/GraphicRaycaster.h"

namespace ui {

namespace {

// Enabled systems in the order they were enabled, the last being the current one. The reset hook,
// registered once, empties the list so that nothing carries over into the next world.
std::vector<engine::Ref<EventSystem>>& Systems() {
    static std::vector<engine::Ref<EventSystem>> list;
    static bool hooked = (engine::World::AddResetHook([] { list.clear(); }), true);
    (void)hooked;
    return list;
}

// Pointer ids reported for the left, right and middle buttons. None is -1, which
// IsPointerOverGameObject takes to mean any pointer.
constexpr int kMouseIds[3] = {0, -2, -3};
constexpr int kMouseKeyBase = 1 << 30;  // map keys of the mouse buttons, apart from every finger id

// The nearest object that is an ancestor of both, where an object counts as its own ancestor: for
// a parent and its child the result is the parent. Objects in separate trees give nullptr.
engine::GameObject* FindCommonRoot(engine::GameObject* a, engine::GameObject* b) {
    if (!a || !b)
        return nullptr;
    for (engine::Transform* t = a->transform(); t; t = t->parent()) {
        for (engine::Transform* u = b->transform(); u; u = u->parent()) {
            if (t == u)
                return t->gameObject();
        }
    }
    return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
    auto& list = Systems();
    // References to destroyed systems are dropped first, so the last entry left is a live one.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
    return list.empty() ? nullptr : list.back().get();
}

void EventSystem::OnEnable() {
    auto& list = Systems();
    engine::Ref<EventSystem> self(this);
    if (std::find(list.begin(), list.end(), self) == list.end())
        list.push_back(self);
}

void EventSystem::OnDisable() {
    auto& list = Systems();
    list.erase(std::remove(list.begin(), list.end(), engine::Ref<EventSystem>(this)), list.end());
    // Pointers in flight end without further events.
    if (mProcessing) {
        mClearPending = true;
    } else {
        mPointers.clear();
    }
}

void EventSystem::SetSelectedGameObject(engine::GameObject* selected) {
    // A nested change would run between the two halves of the one in progress and then be
    // overwritten by it, so it is refused.
    if (mSelecting) {
        engine::Debug::LogError(
            "EventSystem::SetSelectedGameObject was called from an OnSelect or OnDeselect "
            "handler; select the object after the handler returns");
        return;
    }
    if (selected == mSelected.get())
        return;
    mSelecting = true;
    BaseEventData data;
    engine::GameObject* old = mSelected.get();
    ExecuteEvents::Execute<IDeselectHandler, BaseEventData>(old, data, &IDeselectHandler::OnDeselect, "deselect");
    // The switch falls between the two events: OnDeselect still sees the old object as selected,
    // OnSelect already sees the new one.
    mSelected = selected;
    ExecuteEvents::Execute<ISelectHandler, BaseEventData>(selected, data, &ISelectHandler::OnSelect, "select");
    mSelecting = false;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
    GraphicRaycaster::RaycastAll(eventData.position, results);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [key, p] : mPointers) {
        if ((pointerId == -1 || p.data.pointerId == pointerId) && p.data.pointerEnter)
            return true;
    }
    return false;
}

const PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
    for (const auto& [key, p] : mPointers) {
        if (p.data.pointerId == pointerId)
            return &p.data;
    }
    return nullptr;
}

// Finds or makes the entry for `key`. `created` tells the caller to set the starting position, as
// a new entry has no earlier one to measure movement from.
EventSystem::Pointer& EventSystem::GetPointer(int key, int pointerId, bool& created) {
    auto it = mPointers.find(key);
    created = it == mPointers.end();
    if (created) {
        it = mPointers.emplace(key, Pointer{}).first;
        it->second.data.pointerId = pointerId;
    }
    return it->second;
}

void EventSystem::Update() {
    if (current() != this)
        return;
    Process();
}

void EventSystem::Process() {
    // A handler that calls back into Process gets nothing done, which keeps the pointer loops
    // below from being run inside themselves.
    if (mProcessing)
        return;
    engine::Ref<EventSystem> self(this);
    mProcessing = true;
    ProcessInput();
    if (!self)
        return;  // destroyed by a handler; its memory lives until the frame ends
    mProcessing = false;
    if (mClearPending) {
        mClearPending = false;
        mPointers.clear();
    }
}

void EventSystem::ProcessInput() {
    engine::Ref<EventSystem> self(this);
    // Asked after dispatching, as a handler may have destroyed or disabled this system. `self` is
    // tested first so that a destroyed system is not asked for its state.
    auto stop = [&] { return !self || !isActiveAndEnabled(); };
    for (auto& [id, p] : mPointers)
        p.seen = false;

    const auto& touches = engine::Input::touches();
    // A pressed touch that is no longer reported still counts, so the mouse stays out of the frame
    // in which that finger is released below.
    bool touchActive = !touches.empty() || std::any_of(mPointers.begin(), mPointers.end(), [](const auto& e) {
        return e.second.isTouch && e.second.pressed;
    });
    for (const engine::Touch& t : touches) {
        bool created;
        Pointer& p = GetPointer(t.fingerId, t.fingerId, created);
        p.seen = true;
        p.isTouch = true;
        p.data.button = PointerEventData::InputButton::Left;
        // A finger first met in a later phase, its Began having been missed, is pressed now. One
        // first met as Ended or Canceled gets neither press nor release.
        bool began = t.phase == engine::TouchPhase::Began ||
                     (!p.pressed && t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled);
        bool ended = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
        // Starting at the touch's own position makes the first delta zero instead of a jump from
        // the default position.
        if (created)
            p.data.position = t.position;
        ProcessPointer(p, t.position, began && !p.pressed, ended && p.pressed, false);
        if (stop())
            return;
    }
    if (!touchActive) {
        engine::Vector2 mouse = engine::Input::mousePosition();
        for (int b = 0; b < 3; ++b) {
            bool held = engine::Input::GetMouseButton(b);
            // Press and release are found by comparing with the state stored in the last frame
            // that handled the mouse, so a held button gives one press.
            bool down = held && !mMouseButtons[b];
            bool up = !held && mMouseButtons[b];
            mMouseButtons[b] = held;
            // The left button's pointer also carries hover; the others exist only while pressed.
            if (b != 0 && !held && !up)
                continue;
            bool created;
            Pointer& p = GetPointer(kMouseKeyBase + b, kMouseIds[b], created);
            p.seen = true;
            p.isTouch = false;
            p.data.button = static_cast<PointerEventData::InputButton>(b);
            if (created)
                p.data.position = mouse;
            ProcessPointer(p, mouse, down, up, b != 0);
            if (stop())
                return;
        }
    }
    // Fingers that vanished without an end phase are released where they were last seen.
    for (auto& [id, p] : mPointers) {
        if (p.seen || !p.pressed)
            continue;
        ProcessPointer(p, p.data.position, false, true, false);
        if (stop())
            return;
    }
    // Entries go once they are neither reported nor pressed. A finger that ended this frame was
    // still seen and stays until the next; one released by the loop above goes at once.
    for (auto it = mPointers.begin(); it != mPointers.end();) {
        if (!it->second.seen && !it->second.pressed) {
            it = mPointers.erase(it);
        } else {
            ++it;
        }
    }

    // The selected object gets its update before the keys are handled. If its handler marks the
    // event used, Enter submits nothing, and a focus manager is told through `keysUsed`.
    bool keysUsed = false;
    if (engine::GameObject* sel = mSelected.get()) {
        BaseEventData data;
        ExecuteEvents::Execute<IUpdateSelectedHandler, BaseEventData>(
            sel, data, &IUpdateSelectedHandler::OnUpdateSelected, "update-selected");
        if (stop())
            return;
        keysUsed = data.used();
    }
    if (!sendNavigationEvents)
        return;
    // With a focus manager beside it, the keys move and press the focus; without one, Enter submits the selection.
    if (auto* focus = GetComponent<FocusManager>(); focus && focus->isActiveAndEnabled()) {
        focus->Navigate(keysUsed);
    } else if (mSelected && engine::Input::GetKeyDown(engine::KeyCode::Return) && !keysUsed) {
        BaseEventData submit;
        ExecuteEvents::Execute<ISubmitHandler, BaseEventData>(mSelected.get(), submit, &ISubmitHandler::OnSubmit,
                                                              "submit");
    }
}

void EventSystem::ProcessPointer(Pointer& p, engine::Vector2 position, bool pressedNow, bool releasedNow,
                                 bool otherButton) {
    PointerEventData& d = p.data;
    d.Reset();
    // The delta has to be taken before the stored position is overwritten: from (10, 10) to (13,
    // 14) it is (3, 4).
    d.delta = position - d.position;
    d.position = position;
    std::vector<RaycastResult> hits;
    GraphicRaycaster::RaycastAll(position, hits);
    d.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    engine::GameObject* currentOver = d.pointerCurrentRaycast.gameObject.get();
    bool isTouch = p.isTouch;

    if (pressedNow) {
        p.pressed = true;
        ProcessPress(p, currentOver);
    }
    if (releasedNow) {
        p.pressed = false;
        ProcessRelease(p, currentOver, isTouch);
        // ProcessRelease has already settled hover and ended the drag, so the steps below must not
        // run again for this pointer.
        return;
    }
    // Hover: the mouse's left pointer always, touches and other buttons only while pressed.
    if (!otherButton && (p.pressed || !isTouch))
        HandlePointerExitAndEnter(p, currentOver);
    if (p.pressed)
        ProcessDrag(p);
}

// Clears the selection when the press lands on something other than the selected object, unless an
// ISelectionKeeper is found there. It selects nothing new; that is left to whoever handles the
// press.
void EventSystem::DeselectIfSelectionChanged(engine::GameObject* currentOver) {
    if (ExecuteEvents::GetEventHandler<ISelectionKeeper>(currentOver))
        return;
    engine::GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOver);
    if (handler != mSelected.get())
        SetSelectedGameObject(nullptr);
}

void EventSystem::ProcessPress(Pointer& p, engine::GameObject* currentOver) {
    PointerEventData& d = p.data;
    d.eligibleForClick = true;
    // The movement that brought the pointer here is not part of the press, so the press handlers
    // see no delta.
    d.delta = {};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // Runs before pointer-down, so a selection made by a pointer-down handler is not cleared again
    // by the same press.
    DeselectIfSelectionChanged(currentOver);
    if (d.pointerEnter.get() != currentOver)
        HandlePointerExitAndEnter(p, currentOver);

    engine::GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler, PointerEventData>(
        currentOver, d, &IPointerDownHandler::OnPointerDown, "pointer-down");
    // When no object handles pointer-down, the click handler becomes the press target, so
    // ProcessRelease can still match it and send the click.
    if (!pressed)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOver);
    float now = engine::Time::unscaledTime();
    if (pressed && pressed == d.lastPress.get()) {
        // Measured from press to press on the same object: presses at 1.00 and 1.25 seconds count
        // 1 and 2, and another at 1.60 starts again at 1, as 0.35 is not below 0.3.
        d.clickCount = now - d.clickTime < 0.3f ? d.clickCount + 1 : 1;
    } else {
        d.clickCount = 1;
    }
    d.pointerPress = pressed;
    d.rawPointerPress = currentOver;
    d.lastPress = pressed;
    d.clickTime = now;
    // Looked up apart from the press target, so a press on one object can drag another, such as an
    // ancestor; ProcessDrag deals with the two being different.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(currentOver);
    if (engine::GameObject* drag = d.pointerDrag.get()) {
        // Sent at the press, before any movement. As useDragThreshold was set to true above, a
        // handler can turn it off here and have the drag begin with the first movement.
        ExecuteEvents::Execute<IInitializePotentialDragHandler, PointerEventData>(
            drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag, "initialize-drag");
    }
}

void EventSystem::ProcessRelease(Pointer& p, engine::GameObject* currentOver, bool exitAfter) {
    PointerEventData& d = p.data;
    ExecuteEvents::Execute<IPointerUpHandler, PointerEventData>(d.pointerPress.get(), d,
                                                                &IPointerUpHandler::OnPointerUp, "pointer-up");
    engine::GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOver);
    engine::GameObject* press = d.pointerPress.get();
    // A click needs the release to be over the handler that took the press, with the press not
    // given up to a drag. A drag of the pressed object itself leaves the click possible, and a
    // click rules out the drop.
    if (press && press == clickHandler && d.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler, PointerEventData>(press, d, &IPointerClickHandler::OnPointerClick,
                                                                       "pointer-click");
    } else if (d.pointerDrag && d.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler, PointerEventData>(currentOver, d, &IDropHandler::OnDrop, "drop");
    }
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    // End-drag comes after the drop, and the press fields are already cleared by then. `dragging`
    // and pointerDrag are reset afterwards, so the handler still sees them.
    if (d.pointerDrag && d.dragging) {
        ExecuteEvents::Execute<IEndDragHandler, PointerEventData>(d.pointerDrag.get(), d, &IEndDragHandler::OnEndDrag,
                                                                  "end-drag");
    }
    d.dragging = false;
    d.pointerDrag = nullptr;
    // A lifted finger hovers over nothing, so a touch leaves everything it had entered; the mouse
    // stays over what is beneath it.
    if (exitAfter) {
        HandlePointerExitAndEnter(p, nullptr);
    } else if (d.pointerEnter.get() != currentOver) {
        HandlePointerExitAndEnter(p, currentOver);
    }
}

void EventSystem::ProcessDrag(Pointer& p) {
    PointerEventData& d = p.data;
    if (!d.pointerDrag || !d.IsPointerMoving())
        return;
    if (!d.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Both sides are squared to avoid a root. With a threshold of 10, a move of 6 across and 8
        // up gives 36 + 64 = 100 and starts the drag; 6 and 7 give 85 and do not.
        bool start = !d.useDragThreshold || (d.pressPosition - d.position).sqrMagnitude() >= threshold * threshold;
        if (!start)
            return;
        ExecuteEvents::Execute<IBeginDragHandler, PointerEventData>(d.pointerDrag.get(), d,
                                                                    &IBeginDragHandler::OnBeginDrag, "begin-drag");
        d.dragging = true;
    }
    // Once the drag is under way, a different object that was pressed gets its pointer-up now and
    // loses its click. Waiting for the threshold first lets a slightly shaky press still end as a
    // click.
    if (d.pointerPress != d.pointerDrag) {
        ExecuteEvents::Execute<IPointerUpHandler, PointerEventData>(d.pointerPress.get(), d,
                                                                    &IPointerUpHandler::OnPointerUp, "pointer-up");
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    ExecuteEvents::Execute<IDragHandler, PointerEventData>(d.pointerDrag.get(), d, &IDragHandler::OnDrag, "drag");
}

// Moves hover from the old object to `newEnter`, with exits sent from the old object upwards and
// then enters from the new one upwards. Ancestors shared by both hear nothing: going from one
// child of a panel to another exits the first and enters the second, while the panel stays
// entered. `p.hovered` lists the objects entered and not yet left.
void EventSystem::HandlePointerExitAndEnter(Pointer& p, engine::GameObject* newEnter) {
    PointerEventData& d = p.data;
    // With no new target, or with the old one gone, there is no path to compare, so whatever is
    // still listed as hovered is left.
    if (!newEnter || !d.pointerEnter) {
        for (auto& ref : std::vector<engine::Ref<engine::GameObject>>(p.hovered)) {
            ExecuteEvents::Execute<IPointerExitHandler, PointerEventData>(
                ref.get(), d, &IPointerExitHandler::OnPointerExit, "pointer-exit");
        }
        p.hovered.clear();
        if (!newEnter) {
            d.pointerEnter = nullptr;
            return;
        }
    }
    if (d.pointerEnter.get() == newEnter)
        return;
    engine::GameObject* common = FindCommonRoot(d.pointerEnter.get(), newEnter);
    if (engine::GameObject* old = d.pointerEnter.get()) {
        for (engine::Transform* t = old->transform(); t; t = t->parent()) {
            if (common && common->transform() == t)
                break;
            engine::GameObject* go = t->gameObject();
            ExecuteEvents::Execute<IPointerExitHandler, PointerEventData>(go, d, &IPointerExitHandler::OnPointerExit,
                                                                          "pointer-exit");
            engine::Ref<engine::GameObject> ref(go);
            p.hovered.erase(std::remove(p.hovered.begin(), p.hovered.end(), ref), p.hovered.end());
        }
    }
    d.pointerEnter = newEnter;
    // With no common ancestor this climbs to the root. When the pointer moves from a child onto
    // its parent, the parent is the common object and the loop ends at once.
    for (engine::Transform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent()) {
        engine::GameObject* go = t->gameObject();
        ExecuteEvents::Execute<IPointerEnterHandler, PointerEventData>(go, d, &IPointerEnterHandler::OnPointerEnter,
                                                                       "pointer-enter");
        p.hovered.emplace_back(go);
    }
}

}  // namespace ui
