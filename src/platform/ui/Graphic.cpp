/*
 * Keeps a process-wide registry of enabled graphics and decides whether the objects above a
 * graphic let a hit through. OnEnable takes a slot and stores its index in mSlot, OnDisable gives
 * it back, and RegisteredGraphics copies out the live entries. Raycast and canvas do not touch the
 * registry; both climb the transform parents afresh on each call.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/World.h"
#include "platform/graphics/Material.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ICanvasRaycastFilter.h"
#include "platform/ui/RectTransform.h"

namespace ui {

namespace {

// A freed slot stays in place as null and is listed in `free`, so the indices held by other
// graphics remain valid.
struct Registry {
    std::vector<engine::Ref<Graphic>> slots;
    std::vector<int> free;
    size_t count = 0;
};

Registry& R() {
    static Registry r;
    // The static initialiser adds the hook once, on first use. A world reset then empties the
    // registry while graphics may still hold old slot numbers.
    static bool hooked = (engine::World::AddResetHook([] { r = Registry{}; }), true);
    (void)hooked;
    return r;
}

}  // namespace

graphics::Material* Graphic::material() const {
    return m_Material.get();
}
void Graphic::SetMaterial(graphics::Material* m) {
    m_Material = m;
}

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Canvas* Graphic::canvas() const {
    for (const engine::Transform* t = transform(); t; t = t->parent()) {
        for (engine::Component* c : t->gameObject()->components()) {
            auto* cv = dynamic_cast<Canvas*>(c);
            if (cv && cv->IsAlive() && cv->isActiveAndEnabled())
                return cv;
        }
    }
    return nullptr;
}

bool Graphic::Raycast(engine::Vector2 screenPoint, const graphics::Camera* eventCamera) const {
    // Once a group with ignoreParentGroups has been asked itself, canvas groups met after it are
    // skipped, but other filters still get their veto.
    bool ignoreParentGroups = false;
    for (const engine::Transform* t = transform(); t; t = t->parent()) {
        bool continueTraversal = true;
        for (engine::Component* c : t->gameObject()->components()) {
            if (!c->IsAlive())
                continue;
            if (auto* cv = dynamic_cast<Canvas*>(c); cv && cv->isActiveAndEnabled() && cv->overrideSorting) {
                // A canvas with its own sorting ends the climb, but only after the remaining
                // components on its object have been asked.
                continueTraversal = false;
            }
            auto* filter = dynamic_cast<ICanvasRaycastFilter*>(c);
            if (!filter)
                continue;
            if (auto* b = dynamic_cast<engine::Behaviour*>(c); b && !b->isActiveAndEnabled())
                continue;
            bool valid = true;
            if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
                if (!ignoreParentGroups && group->ignoreParentGroups) {
                    ignoreParentGroups = true;
                    valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
                } else if (!ignoreParentGroups) {
                    valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
                }
            } else {
                valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
            }
            if (!valid)
                return false;
        }
        if (!continueTraversal)
            break;
    }
    return true;
}

std::vector<Graphic*> Graphic::RegisteredGraphics() {
    std::vector<Graphic*> out;
    Registry& r = R();
    out.reserve(r.count);
    for (const auto& ref : r.slots) {
        if (Graphic* g = ref.get())
            out.push_back(g);
    }
    return out;
}

size_t Graphic::registeredCount() {
    return R().count;
}

void Graphic::OnEnable() {
    Registry& r = R();
    if (mSlot >= 0)
        return;
    // The most recently freed slot is reused first, so a graphic can be listed ahead of ones
    // enabled before it.
    if (!r.free.empty()) {
        mSlot = r.free.back();
        r.free.pop_back();
        r.slots[mSlot] = this;
    } else {
        mSlot = static_cast<int>(r.slots.size());
        r.slots.emplace_back(this);
    }
    ++r.count;
}

void Graphic::OnDisable() {
    Registry& r = R();
    if (mSlot < 0)
        return;
    // After a reset the stored index may be out of range or belong to another graphic; both checks
    // are needed to avoid releasing a slot this graphic does not own.
    if (mSlot < static_cast<int>(r.slots.size()) && r.slots[mSlot] == engine::Ref<Graphic>(this)) {
        r.slots[mSlot] = nullptr;
        r.free.push_back(mSlot);
        --r.count;
    }
    mSlot = -1;
}

}  // namespace ui
