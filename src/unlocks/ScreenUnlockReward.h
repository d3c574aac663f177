#pragma once
// The scan screen: the AR camera's picture fills the screen behind the interface while the screen waits for
// the marker SDK to report a toy's marker. A released toy's marker unlocks its unit, sends "scan" and, 1.5 s
// later, opens the reward popup; closing the popup brings the scan instructions back for the next toy.
#include <memory>

#include "comic/PremadeStoryMap.h"
#include "platform/animation/Animator.h"
#include "platform/ar/MarkerTarget.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/graphics/Camera.h"
#include "screens/BaseScreen.h"
#include "unlocks/Unlockable.h"

namespace ar {
class MarkerManager;
}

class ScreenUnlockReward : public BaseScreen {
public:
    static constexpr float REWARD_DELAY = 1.5f;  // seconds between a scan and its reward popup

    ScreenUnlockReward() = default;
    ScreenUnlockReward(const ScreenUnlockReward& other) = default;

    engine::Ref<animation::Animator> m_Animator;  // "Success" bool; "ScanInstruction" state
    std::shared_ptr<PremadeStoryMap> storyMap;    // gives each story its analytics id

    // The marker SDK's detection callback.
    void OnMarkerDetected(const ar::MarkerTarget& aTarget);
    // Waits REWARD_DELAY, then shows the reward popup with the unit.
    engine::Task<> ShowWithParameter(Unlockable* aUnit);
    // Ready for the next scan: the hint popup closes and the instructions play again.
    void OnScanComplete();

    void Start() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    void OnHide() override;
    bool OnApplicationBack() override;

private:
    void ShowCameraPicture(bool aShow);

    engine::Ref<ar::MarkerManager> mMarkerManager;
    bool mCameraPictureShown = false;
    graphics::CameraClearFlags mUiClearFlags = graphics::CameraClearFlags::SolidColor;
};
