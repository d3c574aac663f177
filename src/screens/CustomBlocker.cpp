/*
 * Turns a click on a popup's background into one close. Awake starts a coroutine that adds the
 * click trigger after the delay; OnClick then asks the manager to hide the enclosing screen, runs
 * the close action and clears the trigger so that a second click does nothing.
 */
#include "screens/CustomBlocker.h"

#include "core/Managers.h"
#include "screens/BaseScreen.h"
#include "screens/ScreenManager.h"

void CustomBlocker::Awake() {
    StartCoroutine(AcceptClicksAfterDelay());
}

engine::Task<> CustomBlocker::AcceptClicksAfterDelay() {
    co_await engine::Seconds(m_ClickDelay);
    ui::EventTrigger* trigger = gameObject()->AddComponent<ui::EventTrigger>();
    mEventTrigger = trigger;
    trigger->Add(ui::EventTriggerType::PointerClick).AddListener(this, &CustomBlocker::OnClick);
}

void CustomBlocker::OnClick(ui::BaseEventData* aEventData) {
    (void)aEventData;
    if (m_UseAutoClose && Managers::IsReady()) {
        if (BaseScreen* screen = GetComponentInParent<BaseScreen>()) {
            if (ScreenManager* manager = Managers::Get<ScreenManager>())
                manager->Hide(screen->ScreenId(), false);
        }
    }
    // An override replaces the configured action even while it has no listeners.
    if (mCloseEventOverride) {
        mCloseEventOverride->Invoke();
    } else {
        m_OnCloseEvent.Invoke();
    }
    ClearTrigger();
}

void CustomBlocker::ClearTrigger() {
    if (ui::EventTrigger* trigger = mEventTrigger.get()) {
        for (auto& entry : trigger->triggers)
            entry.callback.RemoveAllListeners();
        trigger->triggers.clear();
    }
}

void CustomBlocker::OnDestroy() {
    // Stops a delay still running, so it cannot add a trigger afterwards.
    StopAllCoroutines();
    ClearTrigger();
}
