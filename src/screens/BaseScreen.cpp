/*
 * Runs a screen's life steps and turns them into hook calls and events. With a transition, Show
 * and Hide only start an animation; Activate and Deactivate later clear the transition flag, raise
 * the visibility event and run the after-hooks. Without one, Show and Hide raise that event at
 * once. Init must come before Show, because it looks up the transition.
 */
#include "screens/BaseScreen.h"

#include "analytics/KorvelTracking.h"
#include "core/QuillmoorComicMakerApp.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/AnimatedScreenTransition.h"
#include "screens/ScreenManager.h"

void BaseScreen::Awake() {
    EnsureCanvasGroup();
}

// Called from Awake, PreActivate and Init; whichever comes first does the work and later calls
// return at once. A group already on the object keeps its interactable setting, and only a newly
// added one is switched on.
void BaseScreen::EnsureCanvasGroup() {
    if (mCanvasGroup)
        return;
    ui::CanvasGroup* group = GetComponent<ui::CanvasGroup>();
    if (!group) {
        group = gameObject()->AddComponent<ui::CanvasGroup>();
        group->interactable = true;
    }
    mCanvasGroup = group;
}

bool BaseScreen::IsInteractable() const {
    return mCanvasGroup && mCanvasGroup->interactable;
}

bool BaseScreen::CanUseTransition() const {
    return static_cast<bool>(mScreenTransition);
}

std::string BaseScreen::TemplateName() const {
    std::string n = gameObject() ? gameObject()->name : name;
    static const std::string kClone = "(Clone)";
    // Removes repeated suffixes too: "Menu(Clone)(Clone)" becomes "Menu". The search resumes at
    // the erased position, where the next suffix may now begin.
    for (size_t at = n.find(kClone); at != std::string::npos; at = n.find(kClone, at))
        n.erase(at, kClone.size());
    return n;
}

void BaseScreen::BackButtonClicked() {
    if (ScreenManager::IsInstantiated())
        ScreenManager::Instance()->Back();
}

void BaseScreen::PreActivate() {
    EnsureCanvasGroup();
    OnBeforeActivate();
    // PreDeactivate drops this with RemoveAllListeners, which also takes listeners a subclass put
    // on the button.
    if (m_BackBtn)
        m_BackBtn->onClick.AddListener(engine::Delegate<>(&BaseScreen::BackButtonClicked, "Back"));
}

void BaseScreen::Init(EScreen aScreenId, EScreenHistory aHistory, EScreenLayers aLayer, std::any aParameter) {
    if (!mScreenTransition)
        mScreenTransition = GetComponent<AnimatedScreenTransition>();
    EnsureCanvasGroup();
    mScreenId = aScreenId;
    mHistory = aHistory;
    mParameters = std::move(aParameter);
    mLayer = aLayer;
    mInitialized = true;
    if (track)
        SendNavigation();
    // Comes last, so the hook already sees the id, layer, history and transition, and
    // IsInitialized() returns true.
    OnInit(mParameters);
}

void BaseScreen::SendNavigation() {
    const std::string to = TemplateName();
    const float now = engine::Time::time();
    // The bookkeeping lives on the app root; without one (tools, tests of single screens) the user came from
    // nowhere at the start of the run.
    QuillmoorComicMakerApp* app =
        QuillmoorComicMakerApp::IsInstantiated() ? QuillmoorComicMakerApp::Instance() : nullptr;
    const std::string from = app ? app->previousScreen : std::string();
    const float since = app ? app->previousScreenTime : 0.0f;
    KorvelTracking::OnEventSend(KorvelEvent{
        {"event_name", "navigation"}, {"location_from", from}, {"location_to", to}, {"time_spent", now - since}});
    if (app) {
        // A popup keeps the previous screen's name but still restarts the clock. If Home opens at
        // 0 s, a popup at 10 s and the next screen at 15 s, that screen reports Home as its origin
        // with 5 s spent.
        if (!isPopup)
            app->previousScreen = to;
        app->previousScreenTime = now;
    }
}

void BaseScreen::Show(bool aBackward) {
    mIsBackward = aBackward;
    if (mScreenTransition) {
        OnBeforeShow();
        mIsTransitionning = true;
        mScreenTransition->PlayScreenAnimationIn();
    } else {
        OnShow();
        VisibleStateChanged.Invoke(true);
    }
}

void BaseScreen::Activate() {
    // Without a transition, Show has already raised the visibility event, so raising it here as
    // well would notify listeners twice.
    if (mScreenTransition) {
        mIsTransitionning = false;
        VisibleStateChanged.Invoke(true);
        OnAfterShow();
    }
    OnActivate();
    ActivatedStateChanged.Invoke(true);
}

void BaseScreen::PreDeactivate() {
    SetInteractable(false);
    if (m_BackBtn)
        m_BackBtn->onClick.RemoveAllListeners();
    OnBeforeDeactivate();
}

void BaseScreen::Hide(bool aBackward) {
    mIsBackward = aBackward;
    if (mScreenTransition) {
        OnBeforeHide();
        mIsTransitionning = true;
        mScreenTransition->PlayScreenAnimationOut();
    } else {
        OnHide();
        VisibleStateChanged.Invoke(false);
    }
}

void BaseScreen::Deactivate() {
    if (mScreenTransition) {
        mIsTransitionning = false;
        VisibleStateChanged.Invoke(false);
        OnAfterHide();
    }
    OnDeactivate();
    ActivatedStateChanged.Invoke(false);
}

void BaseScreen::SetInteractable(bool aInteractable) {
    // Leaving early on an unchanged value means the hook below fires only on real changes.
    if (!mCanvasGroup || mCanvasGroup->interactable == aInteractable)
        return;
    mCanvasGroup->interactable = aInteractable;
    OnInteractableStateChanged(aInteractable);
}
