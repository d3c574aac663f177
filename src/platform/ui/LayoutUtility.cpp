/*
 * Reduces the layout elements on an object to one number per size. Negative values are skipped,
 * the highest layoutPriority wins, the larger value settles a tie, and the result is 0 when no
 * element answers. Each public call opens a cache scope because LayoutCache::Get throws without
 * one; within a rebuild it simply joins the outer scope.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/ui/ILayoutElement.h"
#include "platform/ui/LayoutCache.h"

namespace ui {

namespace {

template <class F>
float Property(const RectTransform* rect, float fallback, F get) {
    if (!rect)
        return fallback;
    float best = fallback;
    // Starts below ordinary priorities, so even an element with a negative priority replaces the
    // fallback.
    int bestPriority = -2147483647;
    for (ILayoutElement* e : LayoutCache::Get(rect->gameObject()).elements) {
        float v = get(e);
        // Skipped before its priority is read: 100 at priority 0, 40 at priority 1 and -1 at
        // priority 2 give 40.
        if (v < 0)
            continue;
        int p = e->layoutPriority();
        if (p > bestPriority) {
            bestPriority = p;
            best = v;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    LayoutCache::Scope scope;
    return axis == 0 ? Property(rect, 0, [](ILayoutElement* e) { return e->minWidth(); })
                     : Property(rect, 0, [](ILayoutElement* e) { return e->minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    LayoutCache::Scope scope;
    float pref = axis == 0 ? Property(rect, 0, [](ILayoutElement* e) { return e->preferredWidth(); })
                           : Property(rect, 0, [](ILayoutElement* e) { return e->preferredHeight(); });
    // The minimum is a floor: a minimum of 50 with a preferred size of 30 gives 50.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    LayoutCache::Scope scope;
    return axis == 0 ? Property(rect, 0, [](ILayoutElement* e) { return e->flexibleWidth(); })
                     : Property(rect, 0, [](ILayoutElement* e) { return e->flexibleHeight(); });
}

void LayoutUtility::GetSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible) {
    LayoutCache::Scope scope;
    // Set before the null check, so the caller gets zeros for a null rect.
    min = 0;
    preferred = 0;
    flexible = 0;
    if (!rect)
        return;
    // Each size tracks its own best priority, so the minimum and the preferred size may come from
    // different elements.
    int pMin = -2147483647, pPref = pMin, pFlex = pMin;
    auto take = [](float v, int p, float& best, int& bestPriority) {
        if (v < 0)
            return;
        if (p > bestPriority) {
            bestPriority = p;
            best = v;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    };
    for (ILayoutElement* e : LayoutCache::Get(rect->gameObject()).elements) {
        int p = e->layoutPriority();
        if (axis == 0) {
            take(e->minWidth(), p, min, pMin);
            take(e->preferredWidth(), p, preferred, pPref);
            take(e->flexibleWidth(), p, flexible, pFlex);
        } else {
            take(e->minHeight(), p, min, pMin);
            take(e->preferredHeight(), p, preferred, pPref);
            take(e->flexibleHeight(), p, flexible, pFlex);
        }
    }
    // The same floor as in GetPreferredSize, applied after all elements are seen so that the two
    // agree.
    preferred = std::max(min, preferred);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    LayoutCache::Scope scope;
    return LayoutCache::Get(rect->gameObject()).ignoreLayout;
}

}  // namespace ui
