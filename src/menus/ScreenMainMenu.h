#pragma once
// The hub of the app: story starters, a blank comic, the saved comics, the marker scan, the options and the
// unlocked gallery. Every comic and scan entry needs the camera permission and opens the camera-required popup
// without it. Coming back from editing it saves the comic when that was asked for and closes it; the back key
// asks whether to leave the app.
#include <array>
#include <utility>

#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class ScreenMainMenu : public BaseScreen {
public:
    static constexpr float HOME_HINT_DELAY = 0.5f;

    ScreenMainMenu() = default;
    ScreenMainMenu(const ScreenMainMenu& other) = default;

    engine::Ref<SmartButton> m_StoryComicBtn;
    engine::Ref<SmartButton> m_CreateComicBtn;
    engine::Ref<SmartButton> m_MyComicsBtn;
    engine::Ref<SmartButton> m_UnlockRewardsBtn;
    engine::Ref<SmartButton> m_OptionsBtn;
    engine::Ref<SmartButton> m_GalleryBtn;  // optional
    engine::Ref<engine::GameObject> m_FTUEScanButton;
    engine::Ref<engine::GameObject> m_FTUEStoryButton;
    engine::Ref<animation::Animator> m_DraftSaved;  // bool "DraftSaved"

    bool HasCameraPermission() const { return _hasCameraPermission; }
    // Asks the permission service again.
    void CheckEnabledCamera();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;

private:
    using Wire = std::pair<engine::Ref<SmartButton>*, void (ScreenMainMenu::*)()>;
    // Each button with its handler.
    std::array<Wire, 6> Wiring();
    // Refreshes the permission; without it shows the camera-required popup and returns false.
    bool VerifyCamera();
    engine::Task<> ShowHomeHint();
    // The child has gone on from this menu (its hide was asked for).
    bool IsLeft() const;
    // The menu is shown and settled with nothing over it.
    bool IsUncovered() const;
    void OnStoryComic();
    void OnCreateComic();
    void OnMyComics();
    void OnUnlockRewards();
    void OnOptions();
    void OnGallery();

    bool _hasCameraPermission = false;
    bool mBackPressedHere = false;  // the back key went down while nothing covered the menu
};
