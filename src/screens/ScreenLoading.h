#pragma once
// The progress bar with its percentage shown in the title scene while the app starts. It is placed in that
// scene directly (not made by the screen manager) and follows the loading events of the event bus. When the
// first screen comes it fades away over it, so the two cross.
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "screens/BaseScreen.h"

class ScreenLoading : public BaseScreen {
public:
    // How long the view takes to fade away: as long as a screen's way out.
    static constexpr float FADE_SECONDS = 0.2f;

    ScreenLoading() = default;
    ScreenLoading(const ScreenLoading& other) : BaseScreen(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<ScreenLoading, BaseScreen>(&ScreenLoading::m_ProgressBar, &ScreenLoading::m_TxtVersion,
                                                         &ScreenLoading::m_LoadingPercent,
                                                         &ScreenLoading::m_LoadingText, &ScreenLoading::mSubscribed);
    }

    engine::Ref<ui::Slider> m_ProgressBar;    // required
    engine::Ref<ui::TextBase> m_TxtVersion;   // not written by the screen
    float m_LoadingPercent = 0.0f;            // preview value while the screen is edited
    engine::Ref<ui::TextBase> m_LoadingText;  // optional; shows the percentage

    // Shows the progress; the text reads the slider's (clamped) value as a whole percentage.
    void SetProgress(float aProgress);
    // The editor's hook after the configured values changed: shows the preview value.
    void OnValidate();
    // Fades the view out over `aSeconds` of game time (at once for 0); the task ends when it is transparent, or
    // when the view is gone.
    engine::Task<> FadeOut(float aSeconds);

    void Awake() override;
    void OnDestroy() override;

private:
    void OnLoadingStarted();
    void OnLoadingProgress(float aProgress);
    void OnLoadingEnded();
    bool mSubscribed = false;
};
