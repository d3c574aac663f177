/*
 * Supplies what concrete layout groups share: the list of children to lay out, the totals they
 * report upward and the arithmetic that places a child. While enabled, a group is registered with
 * the rebuilder, which collects sizes before it sets positions on each axis. The child list
 * carries the number of the pass that gathered it, so a later pass does not reuse it.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutCache.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/LayoutUtility.h"

namespace ui {

void LayoutGroup::OnEnable() {
    LayoutRebuilder::Register(this);
}
void LayoutGroup::OnDisable() {
    LayoutRebuilder::Unregister(this);
}

RectTransform* LayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    GatherChildren();
}

const std::vector<RectTransform*>& LayoutGroup::rectChildren() const {
    // Outside any scope the pass is 0 and the list is gathered on every call; inside one, the
    // matching number lets later calls reuse it.
    const uint64_t pass = LayoutCache::pass();
    if (pass == 0 || mRectChildren.pass != pass)
        GatherChildren();
    return mRectChildren.list;
}

void LayoutGroup::GatherChildren() const {
    mRectChildren.list.clear();
    mRectChildren.pass = LayoutCache::pass();
    RectTransform* self = rectTransform();
    if (!self)
        return;
    for (engine::Transform* c : self->children()) {
        auto* rc = dynamic_cast<RectTransform*>(c);
        if (!rc || !rc->IsAlive() || !rc->gameObject()->activeInHierarchy())
            continue;
        if (LayoutUtility::IgnoresLayout(rc))
            continue;
        mRectChildren.list.push_back(rc);
    }
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    mTotalMin[axis] = totalMin;
    mTotalPreferred[axis] = totalPreferred;
    mTotalFlexible[axis] = totalFlexible;
}

// Reads the anchor as a 3 by 3 grid numbered row by row: value 5 is column 2, row 1, which gives
// 1.0 horizontally and 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(m_ChildAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? m_Padding.horizontal() : m_Padding.vertical());
    RectTransform* self = rectTransform();
    float available = axis == 0 ? self->rect().width : self->rect().height;
    // With 300 available, 180 of content and padding of 10 on both sides, the surplus is 100, so a
    // centred group starts at 10 + 50 = 60.
    float surplus = available - required;
    return (axis == 0 ? m_Padding.left : m_Padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size, float scale) {
    engine::Vector2 sd = rect->sizeDelta();
    engine::Vector2 ap = rect->anchoredPosition();
    engine::Vector2 pv = rect->pivot();
    if (axis == 0) {
        sd.x = size;
        ap.x = pos + size * pv.x * scale;
    } else {
        sd.y = size;
        // Positions count down from the top while y grows upward, hence the signs: pos 10, size
        // 40, pivot 0.5 and scale 1 give -30.
        ap.y = -pos - size * (1 - pv.y) * scale;
    }
    rect->SetLayout({0, 1}, {0, 1}, ap, sd);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
    float size = axis == 0 ? rect->sizeDelta().x : rect->sizeDelta().y;
    float scale = axis == 0 ? rect->localScale().x : rect->localScale().y;
    SetChildAlongAxis(rect, axis, pos, size, scale);
}

}  // namespace ui
