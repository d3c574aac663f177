/*
 * Shows loading progress on a slider and as text, driven by three events of the event bus. Awake
 * subscribes and OnDestroy unsubscribes, with mSubscribed linking the two; the event handlers and
 * the editor preview all go through SetProgress.
 */
#include "screens/ScreenLoading.h"

#include <cmath>
#include <stdexcept>

#include "events/EventManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"

void ScreenLoading::Awake() {
    BaseScreen::Awake();
    // Checked before subscribing, so a throw here leaves no listener on the bus.
    if (!m_ProgressBar) {
        throw std::invalid_argument("'" + gameObject()->name + "' (ScreenLoading): m_ProgressBar is not linked");
    }
    if (EventManager::IsInstantiated()) {
        EventManager* bus = EventManager::Instance();
        bus->AddListener(EGlobalEvent::OnLoadingStarted, engine::Delegate<>(this, &ScreenLoading::OnLoadingStarted));
        bus->AddListener(EGlobalEvent::OnLoadingProgress,
                         engine::Delegate<float>(this, &ScreenLoading::OnLoadingProgress));
        bus->AddListener(EGlobalEvent::OnLoadingEnded, engine::Delegate<>(this, &ScreenLoading::OnLoadingEnded));
        mSubscribed = true;
    }
    SetProgress(0.0f);
}

void ScreenLoading::OnDestroy() {
    if (mSubscribed && EventManager::IsInstantiated()) {
        EventManager* bus = EventManager::Instance();
        bus->RemoveListener(EGlobalEvent::OnLoadingStarted, engine::Delegate<>(this, &ScreenLoading::OnLoadingStarted));
        bus->RemoveListener(EGlobalEvent::OnLoadingProgress,
                            engine::Delegate<float>(this, &ScreenLoading::OnLoadingProgress));
        bus->RemoveListener(EGlobalEvent::OnLoadingEnded, engine::Delegate<>(this, &ScreenLoading::OnLoadingEnded));
    }
    mSubscribed = false;
}

void ScreenLoading::OnLoadingStarted() {
    SetProgress(0.0f);
}
void ScreenLoading::OnLoadingProgress(float aProgress) {
    SetProgress(aProgress);
}
void ScreenLoading::OnLoadingEnded() {
    SetProgress(1.0f);
}

void ScreenLoading::SetProgress(float aProgress) {
    ui::Slider* bar = m_ProgressBar.get();
    if (bar)
        bar->SetValue(aProgress);
    if (ui::TextBase* text = m_LoadingText.get()) {
        // Read back from the slider so that text and bar agree. Truncation keeps 0.999 at 99%, so
        // 100% appears only when the bar is full.
        const float shown = bar ? bar->value() : aProgress;
        text->SetText(std::to_string(static_cast<int>(std::trunc(shown * 100.0f))) + "%");
    }
}

engine::Task<> ScreenLoading::FadeOut(float aSeconds) {
    const engine::Ref<ScreenLoading> self(this);
    // With 0 seconds the loop is skipped and the alpha drops to 0 at once; with 0.2 seconds, 0.05
    // elapsed gives alpha 0.75.
    for (float shown = 0; shown < aSeconds; shown += engine::Time::deltaTime()) {
        if (ui::CanvasGroup* group = CanvasGroup())
            group->alpha = 1.0f - shown / aSeconds;
        co_await engine::NextFrame();
        // The view can be destroyed during the frame wait, so no member may be touched before this
        // test.
        if (!self)
            co_return;
    }
    if (ui::CanvasGroup* group = CanvasGroup())
        group->alpha = 0.0f;
}

void ScreenLoading::OnValidate() {
    SetProgress(m_LoadingPercent);
}
