/*
 * Ends a hint at the first press or key and hands the tap on. Update waits for input, remembers
 * the control under the press in mPassTo, sets the flag, asks for the hide and reports the
 * navigation, all in one frame. The tap itself waits until the visible state turns false, when the
 * listener added in OnInit calls PassTap. A key press takes the same path with mPassTo left empty.
 */
#include "menus/PopupFTUETouchHint.h"

#include <optional>

#include "core/QuillmoorComicMakerApp.h"
#include "platform/engine/Input.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/GraphicRaycaster.h"
#include "screens/PopupNavigation.h"
#include "screens/ScreenManager.h"

namespace {

// Where a finger or the mouse went down this frame.
std::optional<engine::Vector2> PressPoint() {
    using engine::Input;
    for (const engine::Touch& t : Input::touches()) {
        if (t.phase == engine::TouchPhase::Began)
            return t.position;
    }
    if (Input::GetMouseButtonDown(0))
        return Input::mousePosition();
    // A finger held since an earlier frame is no press: only a touch in its Began phase or the
    // mouse button going down counts.
    return std::nullopt;
}

bool AnyKey() {
    using engine::Input;
    if (Input::GetMouseButtonDown(0) || !Input::inputString().empty())
        return true;
    for (engine::KeyCode key : {engine::KeyCode::Escape, engine::KeyCode::Return, engine::KeyCode::Space}) {
        if (Input::GetKeyDown(key))
            return true;
    }
    return false;
}

// The walk starts at t itself, so root counts as below itself; a null t gives false.
bool IsBelow(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent()) {
        if (t == root)
            return true;
    }
    return false;
}

}  // namespace

void PopupFTUETouchHint::OnInit(const std::any& aParameter) {
    BaseScreen::OnInit(aParameter);
    // The screen manager listens first: by the time this runs, the screens below take taps again.
    VisibleStateChanged.AddListener(
        [this](bool aVisible) {
            if (!aVisible)
                PassTap();
        },
        this);
}

engine::GameObject* PopupFTUETouchHint::TargetAt(engine::Vector2 aPoint) const {
    for (const ui::RaycastResult& hit : ui::GraphicRaycaster::RaycastAll(aPoint)) {
        engine::GameObject* go = hit.gameObject.get();
        // The hint's own graphics are skipped, since they would otherwise hide what lies under the
        // finger.
        if (!go || IsBelow(go->transform(), transform()))
            continue;
        // The first thing under the hint is what the finger would have tapped.
        engine::GameObject* control = ui::ExecuteEvents::GetEventHandler<ui::IPointerClickHandler>(go);
        return control && IsTarget(control) ? control : nullptr;
    }
    return nullptr;
}

void PopupFTUETouchHint::PassTap() {
    engine::GameObject* control = mPassTo.get();
    // Emptied before the control acts, so one tap is passed on once at most.
    mPassTo = nullptr;
    if (!control)
        return;
    // A press without the finger's timing: what Enter on the control does.
    ui::BaseEventData data;
    ui::ExecuteEvents::Execute<ui::ISubmitHandler, ui::BaseEventData>(control, data, &ui::ISubmitHandler::OnSubmit,
                                                                      "submit");
}

void PopupFTUETouchHint::Update() {
    if (mDismissed || !IsInitialized())
        return;
    const std::optional<engine::Vector2> press = PressPoint();
    if (!press && !AnyKey())
        return;
    // Stays set while the hint is still hiding, so further presses neither report nor hide again.
    mDismissed = true;
    if (press)
        mPassTo = TargetAt(*press);
    FTUEData::Set(FlagKey());
    ScreenManager* screens = ScreenManager::Instance();
    screens->Hide(ScreenId());
    // May be null; the report then carries an empty name and OnDismissed gets null.
    BaseScreen* next = screens->GetScreen(NextScreen());
    std::string from = TemplateName();
    if (!FromHint())
        from = QuillmoorComicMakerApp::IsInstantiated() ? QuillmoorComicMakerApp::Instance()->previousScreen : "";
    SendPopupNavigation(from, next ? next->TemplateName() : std::string());
    OnDismissed(next);
}
