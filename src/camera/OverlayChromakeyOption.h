#pragma once
// The green-screen options over the take-picture popup: keying on or off, how much green it takes away, and
// the way to the background pictures.
#include "platform/engine/Ref.h"
#include "platform/ui/Slider.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"
#include "widgets/SmartToggle.h"

class ScreenTakePicture;

class OverlayChromakeyOption : public BaseScreen {
public:
    // The slider's range: its middle is the default threshold, which keys a typical green cloth cleanly.
    static constexpr float kThresholdMin = 0.5f;
    static constexpr float kThresholdMax = 1.12f;

    OverlayChromakeyOption() = default;
    OverlayChromakeyOption(const OverlayChromakeyOption& other) = default;

    engine::Ref<SmartButton> m_Close;
    engine::Ref<SmartToggle> m_ChromaToggle;
    engine::Ref<SmartButton> m_Background;
    engine::Ref<ui::Slider> m_Slider;

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;

private:
    void OnClose();
    void OnToggle(bool aIsOn);
    void OnSlider(float aValue);
    void OnBackground();

    engine::Ref<ScreenTakePicture> _takePictureScreen;
};
