#pragma once
// Base of the components that place and size their children (horizontal, vertical, grid). The children it
// lays out are the active child rects that do not ignore layout; the totals it computes are what it reports
// as its own layout sizes.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextAnchor.h"

namespace ui {

class LayoutGroup : public engine::Behaviour, public ILayoutElement, public ILayoutController {
public:
    RectOffset m_Padding;
    TextAnchor m_ChildAlignment = TextAnchor::UpperLeft;

    void OnEnable() override;
    void OnDisable() override;

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return mTotalMin[0]; }
    float preferredWidth() const override { return mTotalPreferred[0]; }
    float flexibleWidth() const override { return mTotalFlexible[0]; }
    float minHeight() const override { return mTotalMin[1]; }
    float preferredHeight() const override { return mTotalPreferred[1]; }
    float flexibleHeight() const override { return mTotalFlexible[1]; }
    bool isLayoutGroup() const override { return true; }

protected:
    RectTransform* rectTransform() const;
    // The children laid out in the current pass, gathered afresh in each pass before their first use.
    const std::vector<RectTransform*>& rectChildren() const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetTotalMinSize(int axis) const { return mTotalMin[axis]; }
    float GetTotalPreferredSize(int axis) const { return mTotalPreferred[axis]; }
    float GetTotalFlexibleSize(int axis) const { return mTotalFlexible[axis]; }
    float GetAlignmentOnAxis(int axis) const;
    // Offset of content that needs `requiredSpaceWithoutPadding` along the axis, from the rect's start edge.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Places a child at `pos` from the top-left corner along one axis, optionally setting its size.
    static void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size, float scale = 1.0f);
    static void SetChildAlongAxis(RectTransform* rect, int axis, float pos);

private:
    // Raw pointers that live for one layout pass only: never kept into the next pass, never copied.
    struct PassChildren {
        std::vector<RectTransform*> list;
        uint64_t pass = 0;  // the layout pass that gathered them; 0: none
        PassChildren() = default;
        PassChildren(const PassChildren&) {}
        PassChildren& operator=(const PassChildren&) {
            list.clear();
            pass = 0;
            return *this;
        }
    };
    void GatherChildren() const;
    mutable PassChildren mRectChildren;
    float mTotalMin[2] = {0, 0};
    float mTotalPreferred[2] = {0, 0};
    float mTotalFlexible[2] = {0, 0};
};

}  // namespace ui
