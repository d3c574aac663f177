#pragma once
// Reads the minimum, preferred and flexible size of a rect from the layout elements on its object.
#include "platform/ui/RectTransform.h"

namespace ui {

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform* rect, int axis);
    static float GetPreferredSize(const RectTransform* rect, int axis);
    static float GetFlexibleSize(const RectTransform* rect, int axis);
    // All three at once (one pass over the components).
    static void GetSizes(const RectTransform* rect, int axis, float& min, float& preferred, float& flexible);
    // True when an enabled element on the object asks to be left out of layout.
    static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace ui
