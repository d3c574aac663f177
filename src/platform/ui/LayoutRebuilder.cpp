/*
 * Turns the registered controllers into a set of distinct layout roots and rebuilds each one.
 * RebuildAll climbs from every live controller to its root, sorts the roots by depth and passes
 * them to ForceRebuildLayoutImmediate, which runs CalculateInputs and then Control for each axis.
 * The horizontal walks finish before the vertical ones begin, so heights can depend on widths
 * already set. One cache scope spans all of RebuildAll, so the roots share their component
 * lookups.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/LayoutCache.h"

namespace ui {

namespace {

std::vector<engine::Ref<engine::Component>>& Controllers() {
    static std::vector<engine::Ref<engine::Component>> list;
    // The static initializer adds the hook once, on the first call, so a world reset empties the
    // list.
    static bool hooked = (engine::World::AddResetHook([] { list.clear(); }), true);
    (void)hooked;
    return list;
}

bool IsLive(engine::Component* c) {
    if (!c->IsAlive())
        return false;
    auto* b = dynamic_cast<engine::Behaviour*>(c);
    // A component that is not a Behaviour is judged by its object's active state alone.
    return b ? b->isActiveAndEnabled() : c->gameObject()->activeInHierarchy();
}

bool HasLayoutGroup(const engine::GameObject* go) {
    return LayoutCache::Get(go).hasLayoutGroup;
}

void CalculateInputs(RectTransform* rect, int axis) {
    engine::GameObject* go = rect->gameObject();
    // Children go first because a group's own sizes are computed from theirs. Without a group on
    // the object, the walk does not descend.
    if (HasLayoutGroup(go)) {
        for (engine::Transform* c : rect->children()) {
            auto* rc = dynamic_cast<RectTransform*>(c);
            if (rc && rc->gameObject()->activeInHierarchy())
                CalculateInputs(rc, axis);
        }
    }
    for (ILayoutElement* e : LayoutCache::Get(go).elements) {
        if (axis == 0) {
            e->CalculateLayoutInputHorizontal();
        } else {
            e->CalculateLayoutInputVertical();
        }
    }
}

void Control(RectTransform* rect, int axis) {
    const auto& controllers = LayoutCache::Get(rect->gameObject()).controllers;
    if (controllers.empty())
        return;
    // The object's own controllers run before the recursion, so children work within sizes that
    // are already set.
    for (ILayoutController* lc : controllers) {
        if (axis == 0) {
            lc->SetLayoutHorizontal();
        } else {
            lc->SetLayoutVertical();
        }
    }
    // Walks a copy of the child list, so the iteration stays valid if a controller adds or removes
    // children on the way.
    for (engine::Transform* c : std::vector<engine::Transform*>(rect->children())) {
        auto* rc = dynamic_cast<RectTransform*>(c);
        if (rc && rc->IsAlive() && rc->gameObject()->activeInHierarchy())
            Control(rc, axis);
    }
}

int Depth(const engine::Transform* t) {
    int d = 0;
    for (; t; t = t->parent())
        ++d;
    return d;
}

}  // namespace

void LayoutRebuilder::Register(engine::Component* controller) {
    auto& list = Controllers();
    engine::Ref<engine::Component> ref(controller);
    if (std::find(list.begin(), list.end(), ref) == list.end())
        list.push_back(ref);
}

void LayoutRebuilder::Unregister(engine::Component* controller) {
    auto& list = Controllers();
    engine::Ref<engine::Component> ref(controller);
    list.erase(std::remove(list.begin(), list.end(), ref), list.end());
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root || !root->IsAlive())
        return;
    LayoutCache::Scope scope;
    for (int axis = 0; axis < 2; ++axis) {
        CalculateInputs(root, axis);
        Control(root, axis);
    }
}

void LayoutRebuilder::RebuildAll() {
    LayoutCache::Scope scope;
    auto& list = Controllers();
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r; }), list.end());
    std::vector<std::pair<int, engine::Ref<RectTransform>>> roots;
    for (const auto& ref : list) {
        engine::Component* c = ref.get();
        if (!IsLive(c))
            continue;
        auto* rect = dynamic_cast<RectTransform*>(c->transform());
        if (!rect)
            continue;
        // Climb while the parent is itself laid out by a group.
        while (auto* p = dynamic_cast<RectTransform*>(rect->parent())) {
            // With group A holding group B holding group C, all three registrations climb to A,
            // and the check below keeps A only once.
            if (!HasLayoutGroup(p->gameObject()))
                break;
            rect = p;
        }
        engine::Ref<RectTransform> r(rect);
        bool known = std::any_of(roots.begin(), roots.end(), [&](const auto& e) { return e.second == r; });
        if (!known)
            roots.emplace_back(Depth(rect), r);
    }
    // An outer root may resize rects that an inner root works within, so it goes first; roots of
    // equal depth keep the order in which they were found.
    std::stable_sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, root] : roots)
        ForceRebuildLayoutImmediate(root.get());
}

}  // namespace ui
