#pragma once
// Alpha, interactability and raycast blocking for a whole subtree. Values combine with the groups above
// unless `ignoreParentGroups` is set.
#include "platform/engine/Behaviour.h"
#include "platform/ui/ICanvasRaycastFilter.h"

namespace engine {
class GameObject;
}

namespace ui {

class CanvasGroup : public engine::Behaviour, public ICanvasRaycastFilter {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    bool IsRaycastLocationValid(engine::Vector2 screenPoint, const graphics::Camera* eventCamera) const override;

    // Whether the groups above (and on) `go` let its controls be used.
    static bool GroupsAllowInteraction(const engine::GameObject* go);
    // The product of the alphas of the groups above (and on) `go`.
    static float CombinedAlpha(const engine::GameObject* go);
};

}  // namespace ui
