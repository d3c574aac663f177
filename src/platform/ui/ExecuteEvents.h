#pragma once
// Delivers one event to the handler components of an object, or of the nearest ancestor that has one.
// Only live, active and enabled components receive events; a handler that throws is logged and the others
// still run.
#include <exception>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/EventHandlers.h"

namespace ui {

class ExecuteEvents {
public:
    template <class H>
    static bool CanHandle(const engine::GameObject* go) {
        if (!go || !go->IsAlive() || !go->activeInHierarchy())
            return false;
        for (engine::Component* c : go->components()) {
            if (Accepts<H>(c))
                return true;
        }
        return false;
    }

    // The object itself or the nearest ancestor with a handler of type H, else nullptr.
    template <class H>
    static engine::GameObject* GetEventHandler(engine::GameObject* root) {
        if (!root || !root->IsAlive())
            return nullptr;
        for (engine::Transform* t = root->transform(); t; t = t->parent()) {
            if (CanHandle<H>(t->gameObject()))
                return t->gameObject();
        }
        return nullptr;
    }

    // Calls `method` on every handler of type H on `target`; true when there was at least one.
    template <class H, class D>
    static bool Execute(engine::GameObject* target, D& data, void (H::*method)(D&), const char* eventName = "event") {
        if (!target || !target->IsAlive() || !target->activeInHierarchy())
            return false;
        std::vector<engine::Ref<engine::Component>> handlers;
        for (engine::Component* c : target->components()) {
            if (Accepts<H>(c))
                handlers.emplace_back(c);
        }
        for (const auto& ref : handlers) {
            engine::Component* c = ref.get();
            if (!c || !Accepts<H>(c))
                continue;  // destroyed or disabled by an earlier handler
            try {
                (dynamic_cast<H*>(c)->*method)(data);
            } catch (const std::exception& e) {
                engine::Debug::LogError(std::string("UI ") + eventName + " handler on '" + target->name +
                                        "' threw: " + e.what() + " (the event system carries on)");
            } catch (...) {
                engine::Debug::LogError(std::string("UI ") + eventName + " handler on '" + target->name +
                                        "' threw a non-standard exception (the event system carries on)");
            }
        }
        return !handlers.empty();
    }

    // Sends to the nearest handler at or above `root`; returns the object that handled it, or nullptr.
    template <class H, class D>
    static engine::GameObject* ExecuteHierarchy(engine::GameObject* root, D& data, void (H::*method)(D&),
                                                const char* eventName = "event") {
        engine::GameObject* handler = GetEventHandler<H>(root);
        if (handler)
            Execute<H, D>(handler, data, method, eventName);
        return handler;
    }

private:
    template <class H>
    static bool Accepts(engine::Component* c) {
        if (!c->IsAlive() || !dynamic_cast<H*>(c))
            return false;
        auto* b = dynamic_cast<engine::Behaviour*>(c);
        return !b || b->isActiveAndEnabled();
    }
};

}  // namespace ui
