#pragma once
// The layout components of each object, looked up once per layout rebuild instead of at every size query
// (type lookups dominate a rebuild otherwise). Every lookup happens inside a Scope; the outermost one owns
// the cache, so a query made outside a rebuild looks afresh.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class GameObject;
}

namespace ui {

class ILayoutController;
class ILayoutElement;

class LayoutCache {
public:
    struct Entry {
        std::vector<ILayoutElement*> elements;        // live (active and enabled) ones only
        std::vector<ILayoutController*> controllers;  // self controllers first
        bool hasLayoutGroup = false;
        bool ignoreLayout = false;
    };

    // While one is alive, lookups are remembered; the cache is dropped when it ends.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        bool mOwner;
    };

    // The entry for `go`, cached for the life of the outermost scope. Throws std::logic_error without a scope.
    static const Entry& Get(const engine::GameObject* go);
    // A number that identifies the current outermost scope (a layout pass); 0 outside any scope.
    static uint64_t pass();

private:
    static void Fill(const engine::GameObject* go, Entry& entry);
};

}  // namespace ui
