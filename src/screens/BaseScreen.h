#pragma once
// Base of every screen, popup and overlay. It carries the screen's identity (id, layer, history policy,
// parameter), its optional animated transition, its interactable state and its optional back button, and calls
// a fixed set of hooks in a fixed order through the screen's one life: created, initialised, shown, activated,
// pre-deactivated, hidden, deactivated, destroyed. Concrete screens override the hooks.
//
// A subclass that overrides Awake must call BaseScreen::Awake() first (it makes sure of the canvas group).
#include <any>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/AnimatedScreenTransition.h"
#include "screens/EScreen.h"
#include "screens/EScreenHistory.h"
#include "screens/EScreenLayers.h"
#include "screens/IBaseScreen.h"

class BaseScreen : public engine::Behaviour, public IBaseScreen {
public:
    BaseScreen() = default;
    BaseScreen(const BaseScreen& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<BaseScreen, engine::Behaviour>(
            &BaseScreen::ActivatedStateChanged, &BaseScreen::VisibleStateChanged, &BaseScreen::m_BackBtn,
            &BaseScreen::m_SoundTransitionIn, &BaseScreen::m_SoundTransitionOut, &BaseScreen::m_FirstSelected,
            &BaseScreen::isPopup, &BaseScreen::track, &BaseScreen::mScreenTransition, &BaseScreen::mScreenId,
            &BaseScreen::mHistory, &BaseScreen::mParameters, &BaseScreen::mLayer, &BaseScreen::mCanvasGroup,
            &BaseScreen::mIsTransitionning, &BaseScreen::mIsBackward, &BaseScreen::mInitialized);
    }

    engine::Event<bool> ActivatedStateChanged;  // true after activation, false after deactivation
    engine::Event<bool> VisibleStateChanged;    // true once visible, false once invisible

    engine::Ref<ui::Button> m_BackBtn;            // optional; a click walks one step back through the history
    engine::Ref<ui::Selectable> m_FirstSelected;  // optional; the screen's main action, where the keyboard focus starts
    std::string m_SoundTransitionIn;              // exposed for whoever plays transition sounds; the base plays nothing
    std::string m_SoundTransitionOut;
    bool isPopup = false;  // popups set it on creation: they never become the "screen the user came from"
    bool track = true;     // Init reports the "navigation" analytics event

    const std::string& SoundTransitionIn() const { return m_SoundTransitionIn; }
    const std::string& SoundTransitionOut() const { return m_SoundTransitionOut; }

    // Called by the screen manager one frame after creation.
    void Init(EScreen aScreenId, EScreenHistory aHistory, EScreenLayers aLayer, std::any aParameter);

    EScreen ScreenId() const override { return mScreenId; }
    EScreenHistory History() const override { return mHistory; }
    const std::any& Parameters() const override { return mParameters; }
    EScreenLayers Layer() const { return mLayer; }
    bool IsInteractable() const override;
    bool CanUseTransition() const;
    bool IsTransitionning() const { return mIsTransitionning; }
    bool IsBackward() const { return mIsBackward; }
    bool IsInitialized() const { return mInitialized; }
    AnimatedScreenTransition* ScreenTransition() const { return mScreenTransition.get(); }
    ui::CanvasGroup* CanvasGroup() const { return mCanvasGroup.get(); }

    // The life steps (driven by the screen manager and the transition's animator, never by concrete screens).
    void PreActivate() override;
    void Activate() override;
    void PreDeactivate() override;
    void Deactivate() override;
    void Show(bool aBackward) override;
    void Hide(bool aBackward) override;
    void SetInteractable(bool aInteractable) override;
    bool HideRequested() override { return OnValidateBeforeHide(); }
    bool BackRequested() override { return OnBack(); }
    bool ApplicationBackRequested() override { return OnApplicationBack(); }

    // Where the keyboard focus starts when the screen comes up (m_FirstSelected); none: the first control in
    // reading order that does not lead back.
    virtual ui::Selectable* FirstSelected() const { return m_FirstSelected.get(); }

    // The name of the template the screen was made from: its object's name without "(Clone)".
    std::string TemplateName() const;
    // The back step every back button shares: the screen manager's Back().
    static void BackButtonClicked();

    void Awake() override;

protected:
    virtual void OnBeforeActivate() {}
    virtual void OnBeforeDeactivate() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnBeforeShow() {}
    virtual void OnAfterShow() {}
    virtual void OnBeforeHide() {}
    virtual void OnAfterHide() {}
    virtual void OnInit(const std::any& aParameter) { (void)aParameter; }
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual bool OnValidateBeforeHide() { return true; }
    virtual void OnInteractableStateChanged(bool aInteractable) { (void)aInteractable; }
    virtual bool OnApplicationBack() { return false; }
    virtual bool OnBack() { return true; }

private:
    void EnsureCanvasGroup();
    void SendNavigation();

    engine::Ref<AnimatedScreenTransition> mScreenTransition;
    EScreen mScreenId = EScreen::Screen_MainMenu;
    EScreenHistory mHistory = EScreenHistory::None;
    std::any mParameters;
    EScreenLayers mLayer = EScreenLayers::Main;
    engine::Ref<ui::CanvasGroup> mCanvasGroup;
    bool mIsTransitionning = false;
    bool mIsBackward = false;
    bool mInitialized = false;
};
