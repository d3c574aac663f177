#pragma once
// Sizes its own rect to the minimum or preferred size that its layout elements report (for example a
// layout group's content, so that a scroll view's content grows with its items).
#include "platform/engine/Behaviour.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/RectTransform.h"

namespace ui {

class ContentSizeFitter : public engine::Behaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;

    void OnEnable() override;
    void OnDisable() override;
    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool isSelfController() const override { return true; }

private:
    void Fit(int axis);
};

}  // namespace ui
