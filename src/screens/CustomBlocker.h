#pragma once
// Sits on a popup's full-size background. It starts taking clicks only after a short delay, so that the tap
// that opened the popup cannot close it; then one click hides the popup it belongs to (through the screen
// manager) and runs the configured close action, once.
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Task.h"
#include "platform/ui/BaseEventData.h"
#include "platform/ui/EventTrigger.h"

class CustomBlocker : public engine::Behaviour {
public:
    static constexpr float CLICK_DELAY = 1.0f;

    CustomBlocker() = default;
    CustomBlocker(const CustomBlocker& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<CustomBlocker, engine::Behaviour>(
            &CustomBlocker::m_UseAutoClose, &CustomBlocker::m_OnCloseEvent, &CustomBlocker::m_ClickDelay,
            &CustomBlocker::mEventTrigger, &CustomBlocker::mCloseEventOverride);
    }

    bool m_UseAutoClose = true;      // a click hides the screen that contains the blocker
    engine::Event<> m_OnCloseEvent;  // optional action run on the click, after the hide request
    float m_ClickDelay = CLICK_DELAY;

    // Replaces the close action at run time with a signal the caller keeps (and may add listeners to later);
    // none goes back to the configured one.
    void SetCloseEvent(std::shared_ptr<engine::Event<>> aCloseEvent) { mCloseEventOverride = std::move(aCloseEvent); }
    // The click (called by the trigger).
    void OnClick(ui::BaseEventData* aEventData);
    // The pointer-event trigger, once the delay has passed.
    ui::EventTrigger* EventTrigger() const { return mEventTrigger.get(); }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Task<> AcceptClicksAfterDelay();
    void ClearTrigger();

    engine::Ref<ui::EventTrigger> mEventTrigger;
    std::shared_ptr<engine::Event<>> mCloseEventOverride;
};
