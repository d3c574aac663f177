/*
 * Remembers, for the length of one layout pass, which live layout elements and controllers each
 * object has, so the component list is searched once per object. The outermost Scope creates the
 * cache and destroys it at its end; nested scopes share it. Get fills an entry on first request,
 * and later component changes do not show until a new outermost scope.
 */
#include "platform/ui/LayoutCache.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/ILayoutController.h"
#include "platform/ui/ILayoutElement.h"

namespace ui {

namespace {

std::unique_ptr<std::unordered_map<const engine::GameObject*, LayoutCache::Entry>>& Active() {
    static std::unique_ptr<std::unordered_map<const engine::GameObject*, LayoutCache::Entry>> cache;
    return cache;
}

// A Behaviour must also be enabled itself; other components only need an active object.
bool IsLive(engine::Component* c) {
    if (!c->IsAlive())
        return false;
    auto* b = dynamic_cast<engine::Behaviour*>(c);
    return b ? b->isActiveAndEnabled() : c->gameObject()->activeInHierarchy();
}

uint64_t& PassNumber() {
    static uint64_t number = 0;
    return number;
}

}  // namespace

// Only the scope that finds no cache owns it, so an inner scope's end cannot drop entries the
// outer pass still uses.
LayoutCache::Scope::Scope() : mOwner(!Active()) {
    if (mOwner) {
        Active() = std::make_unique<std::unordered_map<const engine::GameObject*, Entry>>();
        ++PassNumber();
    }
}

LayoutCache::Scope::~Scope() {
    if (mOwner)
        Active().reset();
}

uint64_t LayoutCache::pass() {
    // Passes count from 1, so 0 clearly means that none is running.
    return Active() ? PassNumber() : 0;
}

void LayoutCache::Fill(const engine::GameObject* go, Entry& entry) {
    entry = Entry{};
    for (engine::Component* c : go->components()) {
        if (!IsLive(c))
            continue;
        if (auto* e = dynamic_cast<ILayoutElement*>(c)) {
            entry.elements.push_back(e);
            if (e->ignoreLayout())
                entry.ignoreLayout = true;
        }
        if (auto* lc = dynamic_cast<ILayoutController*>(c)) {
            entry.controllers.push_back(lc);
            if (lc->isLayoutGroup())
                entry.hasLayoutGroup = true;
        }
    }
    // Puts self controllers first, since true compares greater than false; the stable sort keeps
    // component order within each kind.
    std::stable_sort(
        entry.controllers.begin(), entry.controllers.end(),
        [](ILayoutController* a, ILayoutController* b) { return a->isSelfController() > b->isSelfController(); });
}

const LayoutCache::Entry& LayoutCache::Get(const engine::GameObject* go) {
    auto& cache = Active();
    if (!cache) {
        throw std::logic_error(
            "LayoutCache::Get was called outside a LayoutCache::Scope; open one around the layout "
            "pass so that entries stay valid while it runs");
    }
    // References into an unordered_map survive later insertions, so a returned entry stays valid
    // while other objects are added, until the owning scope ends.
    auto [it, inserted] = cache->try_emplace(go);
    if (inserted)
        Fill(go, it->second);
    return it->second;
}

}  // namespace ui
