/*
 * Gives engine objects their identity and forwards their lifetime operations to World, which
 * registers, adopts, finds, copies and destroys them. Construction obtains an id from World and
 * destruction unregisters it. The logic kept here is the readable type name, worked out on demand,
 * and the move of a root game object into the scene that outlasts scene changes.
 */
#include "platform/engine/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace engine {

Object::Object() : mId(World::Get().Register(this)) {}
Object::Object(std::string aName) : name(std::move(aName)), mId(World::Get().Register(this)) {}
// The liveness, queued-destroy and task flags are not copied: they start from their defaults,
// whatever state the source is in.
Object::Object(const Object& other) : name(other.name), mId(World::Get().Register(this)) {}
Object::~Object() {
    World::Get().Unregister(this);
}

std::string_view Object::GetTypeName() const {
    // Demangled once per dynamic type, then cached.
    static thread_local std::unordered_map<const std::type_info*, std::string> cache;
    const std::type_info& ti = typeid(*this);
    auto it = cache.find(&ti);
    if (it == cache.end()) {
        int status = 0;
        // __cxa_demangle allocates its result with malloc, hence the free deleter. If it fails,
        // the raw type name is used.
        std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status),
                                                         std::free);
        std::string full = status == 0 && demangled ? demangled.get() : ti.name();
        // Keep the last name: "ui::Button" -> "Button", "MonoSingleton<X>" stays whole.
        size_t angle = full.find('<');
        // The search starts at the '<' so that a "::" inside template arguments is ignored: in
        // "ui::List<a::B>" it starts at 8, finds 2 and leaves "List<a::B>".
        size_t colon = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
        if (colon != std::string::npos)
            full = full.substr(colon + 2);
        it = cache.emplace(&ti, std::move(full)).first;
    }
    // The view points into this thread's cache, so it must not be used after the thread has ended.
    return it->second;
}

std::string Object::ToString() const {
    return name + " (" + std::string(GetTypeName()) + ")";
}

void Object::Adopt(std::unique_ptr<Object> owned) {
    World::Get().Adopt(std::move(owned));
}
void Object::Destroy(Object* obj, float delay) {
    World::Get().Destroy(obj, delay);
}
void Object::DestroyImmediate(Object* obj) {
    World::Get().DestroyImmediate(obj);
}
Object* Object::Find(ObjectId id) {
    return World::Get().Find(id);
}

Object* Object::InstantiateUntyped(Object* original, Transform* parent, bool worldPositionStays) {
    return World::Get().Instantiate(original, parent, worldPositionStays);
}

void Object::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj))
            go = c->gameObject();
    }
    // The member IsAlive hides the free function here, hence the qualified call. A null argument,
    // or one that is neither a game object nor a component, ends here silently.
    if (!::engine::IsAlive(go))
        return;
    if (go->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root game objects ('" + go->name + "' has a parent)");
        return;
    }
    World& w = World::Get();
    Scene* target = w.dontDestroyOnLoadScene();
    if (go->scene() == target)
        return;
    w.RemoveRoot(go);
    w.AddRoot(go, target);
}

}  // namespace engine
