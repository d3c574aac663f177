#pragma once
// Keeps its own rect at an aspect ratio (width / height): by deriving one side from the other, or by
// fitting inside or covering (envelope) the parent's rectangle, centred.
#include "platform/engine/Behaviour.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/RectTransform.h"

namespace ui {

class AspectRatioFitter : public engine::Behaviour, public ILayoutController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectMode aspectMode() const { return m_AspectMode; }
    void SetAspectMode(AspectMode mode);
    float aspectRatio() const { return m_AspectRatio; }
    // Width divided by height; kept within 0.001 .. 1000.
    void SetAspectRatio(float ratio);

    void OnEnable() override;
    void OnDisable() override;
    void SetLayoutHorizontal() override { UpdateRect(); }
    void SetLayoutVertical() override {}
    bool isSelfController() const override { return true; }

    // Applies the mode to the rect now.
    void UpdateRect();

private:
    AspectMode m_AspectMode = AspectMode::None;
    float m_AspectRatio = 1.0f;
};

}  // namespace ui
