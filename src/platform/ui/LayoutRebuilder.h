#pragma once
// Runs the layout: for every layout root (the topmost rect of a chain of layout groups, or a size fitter
// outside any group), sizes are collected children first and then set parents first, horizontally, then
// vertically. Controllers register while they are enabled; roots are rebuilt outermost first.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"

namespace ui {

class LayoutRebuilder {
public:
    static void Register(engine::Component* controller);
    static void Unregister(engine::Component* controller);
    // Lays out every registered controller's tree.
    static void RebuildAll();
    // Lays out the tree rooted at `root` now.
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace ui
