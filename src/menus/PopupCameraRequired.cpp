/*
 * Both buttons and the back key record the main menu as the previous screen before the popup is
 * hidden. Okay additionally starts the settings activity and has the menu read the permission
 * again; a failure on the way is logged and does not keep the popup open. The back key takes the
 * same path as close.
 */
#include "menus/PopupCameraRequired.h"

#include "core/QuillmoorComicMakerApp.h"
#include "menus/ScreenMainMenu.h"
#include "platform/devices/SystemIntents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"

namespace {

void CameFromMainMenu() {
    if (QuillmoorComicMakerApp::IsInstantiated())
        QuillmoorComicMakerApp::Instance()->previousScreen = "SCREEN_MainMenu";
}

}  // namespace

void PopupCameraRequired::Awake() {
    BaseScreen::Awake();
    isPopup = true;
    if (m_Okay)
        m_Okay->onClick.AddListener(this, &PopupCameraRequired::OnOkay);
    if (m_Close)
        m_Close->onClick.AddListener(this, &PopupCameraRequired::OnClose);
}

void PopupCameraRequired::RemapReferences(engine::ReferenceMap& map) {
    map(m_Okay);
    map(m_Close);
    BaseScreen::RemapReferences(map);
}

void PopupCameraRequired::OnOkay() {
    CameFromMainMenu();
    devices::Intent intent;
    intent.action = devices::SystemIntents::ACTION_APPLICATION_DETAILS_SETTINGS;
    // The Android details page finds its app through a "package:" address, so the action alone
    // would not be enough.
    intent.data = std::string("package:") + devices::SystemIntents::PACKAGE_NAME;
    intent.categories.push_back(devices::SystemIntents::CATEGORY_DEFAULT);
    intent.flags = devices::SystemIntents::FLAG_ACTIVITY_NEW_TASK;
    std::string error;
    // A start can fail by returning false with a text or by throwing; both end in a warning, and
    // the steps below still run.
    try {
        if (!devices::SystemIntents::StartActivity(intent, error))
            engine::Debug::LogWarning("The camera settings could not be opened: " + error);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("The camera settings could not be opened: ") + e.what());
    }
    ScreenManager* screens = ScreenManager::Instance();
    if (auto* menu = screens->GetScreen<ScreenMainMenu>(EScreen::Screen_MainMenu))
        menu->CheckEnabledCamera();
    screens->Hide(EScreen::Popup_CameraRequired);
}

void PopupCameraRequired::OnClose() {
    CameFromMainMenu();
    ScreenManager::Instance()->Hide(EScreen::Popup_CameraRequired);
}

bool PopupCameraRequired::OnApplicationBack() {
    OnClose();
    return true;
}
