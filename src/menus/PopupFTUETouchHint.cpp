/*
 * Polls the input each frame and, at the first press after initialization, runs the dismissal
 * once: flag, hide, navigation report, then the subclass hook. Subclasses supply the flag, the
 * next screen and the origin.
 */
#include "menus/PopupFTUETouchHint.h"

#include "core/QuillmoorComicMakerApp.h"
#include "platform/engine/Input.h"
#include "screens/PopupNavigation.h"
#include "screens/ScreenManager.h"

namespace {

bool AnyPress() {
    using engine::Input;
    // Typed text counts as a press as well, which covers character keys missing from the list
    // below.
    if (Input::GetMouseButtonDown(0) || !Input::inputString().empty())
        return true;
    for (const engine::Touch& t : Input::touches()) {
        if (t.phase == engine::TouchPhase::Began)
            return true;
    }
    for (engine::KeyCode key : {engine::KeyCode::Escape, engine::KeyCode::Return, engine::KeyCode::Space}) {
        if (Input::GetKeyDown(key))
            return true;
    }
    return false;
}

}  // namespace

void PopupFTUETouchHint::Update() {
    if (mDismissed || !IsInitialized() || !AnyPress())
        return;
    mDismissed = true;
    FTUEData::Set(FlagKey());
    ScreenManager* screens = ScreenManager::Instance();
    screens->Hide(ScreenId());
    // May be null; the report then carries an empty target and OnDismissed receives null.
    BaseScreen* next = screens->GetScreen(NextScreen());
    std::string from = TemplateName();
    if (!FromHint())
        from = QuillmoorComicMakerApp::IsInstantiated() ? QuillmoorComicMakerApp::Instance()->previousScreen : "";
    SendPopupNavigation(from, next ? next->TemplateName() : std::string());
    OnDismissed(next);
}
