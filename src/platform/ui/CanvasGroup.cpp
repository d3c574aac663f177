/*
 * Answers what the enabled groups on an object and its ancestors allow, by walking up the parents
 * at each call. A null object has no groups, so it is interactable with alpha 1.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/GameObject.h"

namespace ui {

bool CanvasGroup::IsRaycastLocationValid(engine::Vector2, const graphics::Camera*) const {
    return blocksRaycasts;
}

bool CanvasGroup::GroupsAllowInteraction(const engine::GameObject* go) {
    for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (engine::Component* c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c);
            if (!g || !g->IsAlive() || !g->isActiveAndEnabled())
                continue;
            if (!g->interactable)
                return false;
            // Only the climb ends here; other groups on the same object are still checked.
            if (g->ignoreParentGroups)
                stop = true;
        }
        if (stop)
            break;
    }
    return true;
}

float CanvasGroup::CombinedAlpha(const engine::GameObject* go) {
    float a = 1.0f;
    for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (engine::Component* c : t->gameObject()->components()) {
            auto* g = dynamic_cast<CanvasGroup*>(c);
            if (!g || !g->IsAlive() || !g->isActiveAndEnabled())
                continue;
            // Alphas multiply: 0.5 under 0.5 gives 0.25, but stays 0.5 if the inner group ignores
            // its parents.
            a *= g->alpha;
            if (g->ignoreParentGroups)
                stop = true;
        }
        if (stop)
            break;
    }
    return a;
}

}  // namespace ui
