#pragma once
// The first live, active and enabled component of type T on an object (drawing and focus skip the others).
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

namespace ui {

template <class T>
T* EnabledComponent(const engine::GameObject* go) {
    for (engine::Component* c : go->components()) {
        auto* t = dynamic_cast<T*>(c);
        if (t && t->IsAlive() && t->isActiveAndEnabled())
            return t;
    }
    return nullptr;
}

}  // namespace ui
