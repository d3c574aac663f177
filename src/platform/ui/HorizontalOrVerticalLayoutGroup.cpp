/*
 * Works in two steps per axis: CalcAlongAxis totals the children's minimum, preferred and flexible
 * sizes, and SetChildrenAlongAxis then places each child from those totals. The totals must
 * therefore be current before children are placed. Axis 0 is horizontal and 1 vertical; combined
 * with isVertical it selects between stacking children and aligning each one on its own. Both
 * steps read children through GetChildSizes, so measuring and placing agree on what a child asks
 * for.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "platform/engine/Mathf.h"
#include "platform/ui/LayoutUtility.h"

namespace ui {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize, bool forceExpand,
                                                    float& min, float& preferred, float& flexible) const {
    // An uncontrolled child counts as rigid: its current sizeDelta serves as both minimum and
    // preferred, so the blend between them cannot change it.
    if (!controlSize) {
        min = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
        preferred = min;
        flexible = 0;
    } else {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    }
    // Raises flexibility to at least 1 even for an uncontrolled child, whose cell then grows while
    // the child itself keeps its size.
    if (forceExpand)
        flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    float combinedPadding = axis == 0 ? m_Padding.horizontal() : m_Padding.vertical();
    bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    bool useScale = axis == 0 ? m_ChildScaleWidth : m_ChildScaleHeight;
    bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when the axis crosses the stacking direction: a row (isVertical false) on axis 1, or a
    // column on axis 0.
    bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& kids = rectChildren();
    for (RectTransform* child : kids) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        // Flexibility is scaled too, because placement multiplies the grown size by the scale
        // again. With flexible 1, scale 0.5 and a surplus of 60, the share is 60 / 0.5 = 120,
        // which takes up 60 once scaled.
        if (useScale) {
            float s = axis == 0 ? child->localScale().x : child->localScale().y;
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        // Across the stack the largest child decides; along it sizes add up. Children preferring
        // 100 and 50 with padding 20 and spacing 10 give 120 across and 20 + 110 + 60 - 10 = 180
        // along.
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + m_Spacing;
            totalPreferred += preferred + m_Spacing;
            totalFlexible += flexible;
        }
    }
    // Each child added a spacing after itself, so the last one is taken back. With no children
    // there is none to take, and the total stays at the padding.
    if (!alongOtherAxis && !kids.empty()) {
        totalMin -= m_Spacing;
        totalPreferred -= m_Spacing;
    }
    // A child's minimum may exceed its preferred size; this keeps the range used for blending from
    // turning negative.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    RectTransform* self = rectTransform();
    float size = axis == 0 ? self->rect().width : self->rect().height;
    bool controlSize = axis == 0 ? m_ChildControlWidth : m_ChildControlHeight;
    bool useScale = axis == 0 ? m_ChildScaleWidth : m_ChildScaleHeight;
    bool forceExpand = axis == 0 ? m_ChildForceExpandWidth : m_ChildForceExpandHeight;
    float alignmentOnAxis = GetAlignmentOnAxis(axis);
    bool alongOtherAxis = isVertical ^ (axis == 1);
    // A copy, so that reversing the order leaves the group's own child list as it was.
    std::vector<RectTransform*> kids = rectChildren();
    if (m_ReverseArrangement)
        std::reverse(kids.begin(), kids.end());
    auto scaleOf = [&](RectTransform* c) {
        return useScale ? (axis == 0 ? c->localScale().x : c->localScale().y) : 1.0f;
    };
    auto delta = [axis](RectTransform* c) { return axis == 0 ? c->sizeDelta().x : c->sizeDelta().y; };

    if (alongOtherAxis) {
        float innerSize = size - (axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
        for (RectTransform* child : kids) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            float scale = scaleOf(child);
            // A rigid child stops at its preferred size while a flexible one may fill the inner
            // space: with innerSize 80, min 20 and preferred 50 the results are 50 and 80. A
            // minimum above innerSize wins, and the child overflows.
            float required = engine::Mathf::Clamp(innerSize, min, flexible > 0 ? size : preferred);
            float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                // The child keeps its own size and is aligned inside the cell: a cell of 80, a
                // child of 50 and alignment 0.5 shift it by 15.
                float offsetInCell = (required - delta(child)) * alignmentOnAxis;
                SetChildAlongAxis(child, axis, start + offsetInCell, delta(child), scale);
            }
        }
        return;
    }

    float pos = axis == 0 ? m_Padding.left : m_Padding.top;
    float itemFlexibleMultiplier = 0;
    float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0) {
        // With nobody to take the surplus, the whole block of children is moved by the alignment
        // instead. The padding is subtracted because the offset is asked for the content alone.
        if (GetTotalFlexibleSize(axis) == 0) {
            pos = GetStartOffset(
                axis, GetTotalPreferredSize(axis) - (axis == 0 ? m_Padding.horizontal() : m_Padding.vertical()));
        } else {
            itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0;
    // Equal totals would divide by zero. Otherwise a size of 150 between a minimum of 100 and a
    // preferred 200 gives 0.5, so every child sits halfway between its own two sizes; below the
    // minimum the factor stays 0 and the children overflow.
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis)) {
        minMaxLerp = engine::Mathf::Clamp01((size - GetTotalMinSize(axis)) /
                                            (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    }
    for (RectTransform* child : kids) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float scale = scaleOf(child);
        float childSize = engine::Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize, scale);
        } else {
            float offsetInCell = (childSize - delta(child)) * alignmentOnAxis;
            SetChildAlongAxis(child, axis, pos + offsetInCell, delta(child), scale);
        }
        // Advances by the cell rather than by the child's own size, so an uncontrolled child still
        // reserves its full share.
        pos += childSize * scale + m_Spacing;
    }
}

}  // namespace ui
