/*
 * Runs the main menu: it routes the buttons to their screens, keeps the camera permission current
 * and settles the comic left open. Awake reads the permission and wires the buttons; OnInit relies
 * on that reading to start the home hint coroutine, then saves and closes the current comic and
 * shows at most one popup about the result. Update handles the back key as a press and release
 * pair. The camera entries go through VerifyCamera, which asks for the permission afresh at each
 * tap.
 */
#include "menus/ScreenMainMenu.h"

#include <functional>

#include "analytics/KorvelTracking.h"
#include "core/QuillmoorComicMakerApp.h"
#include "core/StartupServices.h"
#include "menus/FTUEData.h"
#include "menus/MenuComics.h"
#include "menus/MenuSettings.h"
#include "menus/PopupQuitGame.h"
#include "platform/devices/Permissions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"

namespace {

// Does nothing while no start function is set. The menu calls this on focus changes and again on
// opening the story starters, so the function can run many times.
void StartArSdk() {
    if (StartupServices::startArSdk)
        StartupServices::startArSdk();
}

void ShowScreen(EScreen aScreen, EScreenHistory aHistory) {
    ScreenManager::Instance()->Show(aScreen, aHistory);
}

}  // namespace

// The pairs point at this object's own button fields, so the table is built anew for each use and
// must not outlive the menu. Awake and OnDestroy share it, which keeps adding and removing in
// step.
std::array<ScreenMainMenu::Wire, 6> ScreenMainMenu::Wiring() {
    // The gallery comes last: it is the one whose handler stays when the menu is destroyed.
    return {{{&m_StoryComicBtn, &ScreenMainMenu::OnStoryComic},
             {&m_CreateComicBtn, &ScreenMainMenu::OnCreateComic},
             {&m_MyComicsBtn, &ScreenMainMenu::OnMyComics},
             {&m_UnlockRewardsBtn, &ScreenMainMenu::OnUnlockRewards},
             {&m_OptionsBtn, &ScreenMainMenu::OnOptions},
             {&m_GalleryBtn, &ScreenMainMenu::OnGallery}}};
}

void ScreenMainMenu::Awake() {
    BaseScreen::Awake();
    CheckEnabledCamera();
    for (const auto& [button, handler] : Wiring()) {
        if (*button)
            (*button)->onClick.AddListener(this, handler);
    }
}

void ScreenMainMenu::OnDestroy() {
    auto wiring = Wiring();
    // With six rows i runs from 0 to 4 and row 5, the gallery, is passed over. A new button
    // therefore belongs above the gallery row.
    for (size_t i = 0; i + 1 < wiring.size(); ++i) {
        if (*wiring[i].first)
            (*wiring[i].first)->onClick.RemoveListener(this, wiring[i].second);
    }
    BaseScreen::OnDestroy();
}

void ScreenMainMenu::RemapReferences(engine::ReferenceMap& map) {
    map(m_StoryComicBtn);
    map(m_CreateComicBtn);
    map(m_MyComicsBtn);
    map(m_UnlockRewardsBtn);
    map(m_OptionsBtn);
    map(m_GalleryBtn);
    map(m_FTUEScanButton);
    map(m_FTUEStoryButton);
    map(m_DraftSaved);
    BaseScreen::RemapReferences(map);
}

void ScreenMainMenu::CheckEnabledCamera() {
    _hasCameraPermission = devices::Permissions::IsPermissionGranted(QuillmoorComicMakerApp::CAMERA_PERMISSION);
}

void ScreenMainMenu::OnInit(const std::any&) {
    ScreenManager* screens = ScreenManager::Instance();
    // A home hint left from an earlier showing goes first.
    if (screens->HaveScreen(EScreen::Popup_FTUEHome))
        screens->Hide(EScreen::Popup_FTUEHome);
    engine::Debug::Log("Analytics session: " + KorvelTracking::TD().GetGlobalSessionId());

    // The settings are mended (and the remembered language chosen again) before anything reads them.
    MenuSettings::Sanitize();
    MenuSettings::RestoreLanguage();

    // Only a value below zero starts the hint. The flag is written in ShowHomeHint just before the
    // popup is shown, not here, so leaving the menu early does not use the hint up.
    if (_hasCameraPermission && FTUEData::Get(FTUEData::FIRST_OPEN) < 0)
        StartCoroutine(ShowHomeHint());
    if (m_FTUEScanButton && !FTUEData::IsSet(FTUEData::HAS_SCANNED))
        m_FTUEScanButton->SetActive(true);
    if (m_FTUEStoryButton && !FTUEData::IsSet(FTUEData::HAS_STORY))
        m_FTUEStoryButton->SetActive(true);

    const MenuComics::Closing closing = MenuComics::SaveAndCloseCurrent();
    if (closing == MenuComics::Closing::Saved && m_DraftSaved)
        m_DraftSaved->SetBool("DraftSaved", true);
    if (closing == MenuComics::Closing::SaveFailed) {
        // Captures nothing of the menu, so the popup can call it whether or not this menu still
        // exists. Every outcome but SaveFailed counts as success.
        const std::function<bool()> retry = [] {
            return MenuComics::SaveAndCloseCurrent() != MenuComics::Closing::SaveFailed;
        };
        ScreenManager::Instance()->ShowWithParameter(EScreen::Popup_SaveFailed, retry, EScreenHistory::None);
    } else if (MenuComics::OfferRecoveredComic() && screens->m_ScreenMap[EScreen::Popup_RecoverComic].m_Screen) {
        // Reached only when the save did not fail, so the recovery offer never competes with the
        // save-failed popup.
        screens->Show(EScreen::Popup_RecoverComic, EScreenHistory::None);
    }
}

engine::Task<> ScreenMainMenu::ShowHomeHint() {
    co_await engine::Seconds(HOME_HINT_DELAY);
    // The hint belongs to the menu: it waits while something covers the menu, and a menu the child has left
    // leaves the hint to the menu's next showing.
    co_await engine::Until([this] { return IsLeft() || IsUncovered(); });
    // The wait ends for either of two reasons, so the question is asked again: a menu that was
    // left returns with the flag still unset.
    if (IsLeft())
        co_return;
    FTUEData::Set(FTUEData::FIRST_OPEN);
    ScreenManager::Instance()->Show(EScreen::Popup_FTUEHome, EScreenHistory::None);
}

bool ScreenMainMenu::IsLeft() const {
    // Also true when the manager has no main menu at all or already holds another instance.
    return ScreenManager::Instance()->GetScreen(EScreen::Screen_MainMenu) != this;
}

bool ScreenMainMenu::IsUncovered() const {
    ScreenManager* screens = ScreenManager::Instance();
    if (!IsInteractable() || IsTransitionning() || screens->InTransition())
        return false;
    for (EScreenLayers above :
         {EScreenLayers::Loading, EScreenLayers::Popup, EScreenLayers::Overlay, EScreenLayers::Top}) {
        // One screen in any of these four layers is enough to count as cover.
        if (!screens->GetAllScreenFromLayer(above).empty())
            return false;
    }
    return true;
}

void ScreenMainMenu::Update() {
    using engine::Input;
    // A press that closed a popup above the menu is not also a request to leave.
    if (Input::GetKeyDown(engine::KeyCode::Escape))
        mBackPressedHere = IsInteractable() && !PopupQuitGame::CRUDE_VISIBLE;
    // The quit popup opens on release, and only if the press began on the uncovered menu. For
    // example, Escape pressed while another popup blocks the menu leaves mBackPressedHere false,
    // so its release does nothing even if that popup has closed by then. CRUDE_VISIBLE is asked
    // again because a quit popup may have appeared while the key was held.
    if (Input::GetKeyUp(engine::KeyCode::Escape)) {
        if (mBackPressedHere && !PopupQuitGame::CRUDE_VISIBLE)
            ShowScreen(EScreen::Popup_Quit, EScreenHistory::None);
        mBackPressedHere = false;
    }
}

// Runs on losing focus as well as on gaining it. The check on return is what picks up a permission
// granted in the system settings meanwhile.
void ScreenMainMenu::OnApplicationFocus(bool) {
    CheckEnabledCamera();
    if (_hasCameraPermission)
        StartArSdk();
}

bool ScreenMainMenu::VerifyCamera() {
    // Callers must stop on false; the popup has been asked for by then.
    CheckEnabledCamera();
    if (!_hasCameraPermission)
        ShowScreen(EScreen::Popup_CameraRequired, EScreenHistory::None);
    return _hasCameraPermission;
}

void ScreenMainMenu::OnStoryComic() {
    if (!VerifyCamera())
        return;
    StartArSdk();
    ShowScreen(EScreen::Screen_SelectStory, EScreenHistory::None);
    FTUEData::Set(FTUEData::HAS_STORY);
}

void ScreenMainMenu::OnCreateComic() {
    if (!VerifyCamera())
        return;
    // Made before the editor is asked for, so the editor has a comic to show.
    MenuComics::CreateBlankComic();
    ShowScreen(EScreen::Screen_EditComic, EScreenHistory::Register);
}

void ScreenMainMenu::OnMyComics() {
    if (!VerifyCamera())
        return;
    ShowScreen(EScreen::Screen_MyStories, EScreenHistory::Register);
}

void ScreenMainMenu::OnUnlockRewards() {
    if (!VerifyCamera())
        return;
    // Set on opening the scan screen, whether or not a scan succeeds; later showings of the menu
    // no longer switch m_FTUEScanButton on.
    FTUEData::Set(FTUEData::HAS_SCANNED);
    ShowScreen(EScreen::Screen_UnlockReward, EScreenHistory::Register);
}

// Needs no camera, so like the gallery it opens without VerifyCamera.
void ScreenMainMenu::OnOptions() {
    ShowScreen(EScreen::Screen_Options, EScreenHistory::Register);
}

void ScreenMainMenu::OnGallery() {
    ShowScreen(EScreen::Screen_UnlockGallery, EScreenHistory::Register);
}
