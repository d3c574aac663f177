#pragma once
// The shared arithmetic of the row and column layouts: children are laid out one after another along the
// main axis and aligned on the other; controlled sizes blend from minimum to preferred and then share the
// surplus by flexibility.
#include "platform/ui/LayoutGroup.h"

namespace ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float m_Spacing = 0;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;
    bool m_ChildControlWidth = true;
    bool m_ChildControlHeight = true;
    bool m_ChildScaleWidth = false;
    bool m_ChildScaleHeight = false;
    bool m_ReverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min, float& preferred,
                       float& flexible) const;
};

}  // namespace ui
