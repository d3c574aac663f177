/*
 * Runs one scan from the marker SDK's callback to the reward popup. Start registers
 * OnMarkerDetected with the marker manager, and OnDestroy takes it back. A detection is checked
 * against the unlock manager, recorded there, sent to analytics and then handed to the
 * ShowWithParameter coroutine, which opens the popup after a delay. OnInit and OnHide switch the
 * camera picture on and off through ShowCameraPicture, which saves and restores the UI camera's
 * clear flags. The unlock state itself lives in the unlock manager's shared map, so this screen
 * keeps no copy of it.
 */
#include "unlocks/ScreenUnlockReward.h"

#include <stdexcept>

#include "analytics/KorvelTracking.h"
#include "platform/ar/ArCamera.h"
#include "platform/ar/ArSdk.h"
#include "platform/ar/MarkerManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"
#include "unlocks/UnlockKeys.h"
#include "unlocks/UnlockManager.h"

void ScreenUnlockReward::Start() {
    BaseScreen::Start();
    mMarkerManager = ar::ArSdk::GetMarkerManager();
    // Without a marker manager the screen still works as a plain screen: no callback is
    // registered, the focus mode stays as it is, and mMarkerManager stays null for OnDestroy to
    // test.
    if (!mMarkerManager) {
        engine::Debug::LogWarning(
            "The marker recognition has not started (no camera permission); nothing can be "
            "scanned.");
        return;
    }
    mMarkerManager->RegisterDetectionCallback(
        ar::MarkerManager::DetectionCallback(this, &ScreenUnlockReward::OnMarkerDetected, "OnMarkerDetected"));
    ar::ArSdk::SetFocusMode(ar::FocusMode::ContinuousAuto);
}

void ScreenUnlockReward::OnDestroy() {
    // Null when Start found no marker manager. The callback is built from the same object, method
    // and name as in Start, so that it denotes the registration made there.
    if (ar::MarkerManager* markers = mMarkerManager.get())
        markers->UnregisterDetectionCallback(
            ar::MarkerManager::DetectionCallback(this, &ScreenUnlockReward::OnMarkerDetected, "OnMarkerDetected"));
    // Does nothing when OnHide has already switched the picture off; otherwise the UI camera would
    // keep its cleared flags after this screen is gone.
    ShowCameraPicture(false);
    BaseScreen::OnDestroy();
}

void ScreenUnlockReward::OnInit(const std::any&) {
    // An absent key reads as -1, so both a missing value and a stored 0 show the hint; 1 or more
    // skips it.
    if (engine::PlayerPrefs::GetInt(UnlockKeys::HAS_SUCCESSFUL_SCANNED, -1) <= 0) {
        try {
            ScreenManager::Instance()->Show(EScreen::Popup_FTUEScan, EScreenHistory::None);
        } catch (const std::out_of_range&) {
            // An app without the first-scan hint goes straight to scanning.
        }
    }
    // Comes after the try block, so the picture also appears when the hint popup is not
    // registered.
    ShowCameraPicture(true);
}

void ScreenUnlockReward::OnHide() {
    ShowCameraPicture(false);
}

void ScreenUnlockReward::ShowCameraPicture(bool aShow) {
    // A repeated call must stop here: a second show would save Nothing as the flags to restore,
    // and the later hide would then leave the UI camera without clearing.
    if (aShow == mCameraPictureShown)
        return;
    mCameraPictureShown = aShow;
    // The UI camera clears nothing while the scan is shown, so the AR camera's picture shows through; when
    // the screen hides, it clears as it did before.
    ScreenManager* screens = ScreenManager::IsInstantiated() ? ScreenManager::Instance() : nullptr;
    // The UI camera and the AR camera are handled independently; if one is missing, the other is
    // still switched.
    if (graphics::Camera* ui = screens ? screens->Camera() : nullptr) {
        if (aShow) {
            mUiClearFlags = ui->clearFlags;
            ui->clearFlags = graphics::CameraClearFlags::Nothing;
        } else {
            ui->clearFlags = mUiClearFlags;
        }
    }
    if (ar::ArCamera* camera = ar::ArSdk::GetCamera())
        camera->SetBackgroundVisible(aShow);
}

void ScreenUnlockReward::OnMarkerDetected(const ar::MarkerTarget& aTarget) {
    // Markers with a non-numeric id cannot be matched to an emblemIndex and are ignored.
    if (aTarget.instanceId.DataType != ar::InstanceIdDataType::Numeric)
        return;
    const int index = static_cast<int>(static_cast<int32_t>(aTarget.instanceId.NumericValue));
    engine::Debug::Log("Scan: marker " + std::to_string(index) + " detected.");
    UnlockManager* unlocks = UnlockManager::Instance();
    if (!unlocks->ValidUnlock(index))
        return;
    Unlockable* unit = unlocks->GetUnlockable(index);
    // A toy that is known but not yet released gives no reaction at all: no animation, no unlock
    // and no event.
    if (!unit || !unit->available)
        return;
    // Read before UnlockIndex sets the flag; read afterwards, it would be true even for a first
    // scan, and the event would report "already_owned" instead of "complete".
    const bool wasUnlocked = unlocks->IsUnlocked(index);
    if (m_Animator)
        m_Animator->SetBool("Success", true);
    unlocks->UnlockIndex(index);
    unit = unlocks->GetUnlockable(index);
    // Stays 0 in the event when there is no story map or the unit's story has no entry in it.
    int storyId = 0;
    if (storyMap && storyMap->ContainsKey(unit->storyIndex))
        storyId = (*storyMap)[unit->storyIndex].analyticsStoryId;
    KorvelTracking::OnEventSend(KorvelEvent{{"event_name", "scan"},
                                            {"marker_id", unit->emblemIndex},
                                            {"toy_id", unit->name},
                                            {"unlocked_story_id", storyId},
                                            {"status", wasUnlocked ? "already_owned" : "complete"}});
    StartCoroutine(ShowWithParameter(unit));
}

engine::Task<> ScreenUnlockReward::ShowWithParameter(Unlockable* aUnit) {
    // The coroutine gives control back to the caller here, so the success animation plays while
    // the popup waits.
    co_await engine::Seconds(REWARD_DELAY);
    // The std::any holds a plain Unlockable*, whereas the gallery wraps its pointer in
    // FromGallery, so the receiver can tell a fresh scan from a look at the gallery.
    ScreenManager::Instance()->ShowWithParameter(EScreen::Popup_ScanReward, std::any(aUnit), EScreenHistory::None);
}

void ScreenUnlockReward::OnScanComplete() {
    ScreenManager::Instance()->Hide(EScreen::Popup_FTUEScan);
    if (m_Animator) {
        // Cleared before Play: with "Success" still true, the controller's transition would lead
        // from "ScanInstruction" straight back to the success state.
        m_Animator->SetBool("Success", false);
        m_Animator->Play("ScanInstruction");
    }
}

bool ScreenUnlockReward::OnApplicationBack() {
    // The hint is a screen of its own, opened by OnInit, so it has to be hidden separately from
    // this one.
    ScreenManager::Instance()->Hide(EScreen::Popup_FTUEScan);
    ScreenManager::Instance()->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister);
    return true;
}

void ScreenUnlockReward::RemapReferences(engine::ReferenceMap& map) {
    // Covers the engine::Ref fields. storyMap is a shared_ptr, so a copied screen goes on sharing
    // the same stories.
    map(m_Animator);
    map(mMarkerManager);
    BaseScreen::RemapReferences(map);
}
