#pragma once
// A node of the scene tree: a name, a tag, a layer, an active flag, a Transform and the components on it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Fields.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    explicit GameObject(std::string aName = "New Game Object");
    GameObject(const GameObject&) = delete;  // copies are made by Instantiate
    ~GameObject() override;

    // Creates a game object owned by the engine: a root of the active scene, or a child of `parent`.
    static GameObject* Create(std::string aName = "New Game Object", Transform* parent = nullptr);
    // The same with a Transform subclass (for example a UI RectTransform) in place of the plain Transform.
    template <class TTransform>
    static GameObject* CreateWith(std::string aName, Transform* parent = nullptr);

    std::string tag = "Untagged";
    int layer = 0;  // 0..31, selects which cameras draw the object

    Transform* transform() const { return mTransform; }
    Scene* scene() const;
    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    void SetActive(bool value);
    bool CompareTag(std::string_view aTag) const { return tag == aTag; }

    template <class T>
    T* AddComponent();
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<Component*>& components() const { return mComponents; }

    // The first active object with this name, or with this path from a root ("Root/Child/Leaf").
    static GameObject* Find(std::string_view nameOrPath);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view aTag);
    // The first active, enabled component of type T in the loaded scenes.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);

    std::string ToString() const override;

    // How Instantiate copies a component of one type and remaps the fields that its classes list.
    struct ComponentKind {
        std::unique_ptr<Component> (*clone)(const Component&);
        void (*remapListed)(Component&, const ReferenceMap&);
        size_t size;  // of the whole object, for the debug check of copied Refs
    };

protected:
    void OnTearDown() override;

private:
    friend class World;
    friend class Transform;
    friend class Object;

    using ComponentCloner = const ComponentKind*;
    template <class T>
    static ComponentCloner KindOf() {
        static constexpr ComponentKind kind{&CloneAs<T>, &RemapAs<T>, sizeof(T)};
        return &kind;
    }
    Component* AttachComponent(std::unique_ptr<Component> component, ComponentCloner cloner);
    // Whether a replacement transform takes the local values of the one it replaces (a transform type swapped
    // on a fresh object) or keeps its own (a copy made by Instantiate).
    enum class LocalValues { FromReplaced, Own };
    void ReplaceTransform(std::unique_ptr<Transform> replacement, ComponentCloner cloner,
                          LocalValues values = LocalValues::FromReplaced);
    template <class T>
    static std::unique_ptr<Component> CloneAs(const Component& c) {
        return std::make_unique<T>(static_cast<const T&>(c));
    }
    template <class T>
    static void RemapAs(Component& c, const ReferenceMap& map) {
        RemapListedFields(static_cast<T&>(c), map);
    }
    void CollectInChildren(bool includeInactive, const std::function<bool(Component*)>& visit) const;
    static void ForEachLoadedComponent(bool includeInactive, const std::function<bool(Component*)>& visit);

    Transform* mTransform = nullptr;
    std::vector<Component*> mComponents;    // owned through the object registry; [0] is the Transform
    std::vector<ComponentCloner> mCloners;  // how Instantiate copies each of mComponents
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    Scene* mScene = nullptr;  // set on roots; children answer their root's scene
};

}  // namespace engine

namespace engine {

template <class TTransform>
GameObject* GameObject::CreateWith(std::string aName, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>, "CreateWith needs a Transform type");
    GameObject* go = Create(std::move(aName), nullptr);
    go->ReplaceTransform(std::make_unique<TTransform>(), KindOf<TTransform>());
    if (parent)
        go->transform()->SetParent(parent, false);
    return go;
}

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T> needs a Component type");
    static_assert(std::is_copy_constructible_v<T>,
                  "Components must be copy-constructible so that Instantiate can copy them; hold non-copyable "
                  "state behind a Ref or a shared_ptr");
    if constexpr (std::is_base_of_v<Transform, T>) {
        ReplaceTransform(std::make_unique<T>(), KindOf<T>());
        return static_cast<T*>(mTransform);
    } else {
        return static_cast<T*>(AttachComponent(std::make_unique<T>(), KindOf<T>()));
    }
}

template <class T>
T* GameObject::GetComponent() const {
    for (Component* c : mComponents) {
        if (!c->IsAlive())
            continue;
        if (auto* t = dynamic_cast<T*>(c))
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (Component* c : mComponents) {
        if (!c->IsAlive())
            continue;
        if (auto* t = dynamic_cast<T*>(c))
            out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    CollectInChildren(includeInactive, [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(includeInactive, [&](Component* c) {
        if (auto* t = dynamic_cast<T*>(c))
            out.push_back(t);
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = mTransform; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy())
            continue;
        if (T* c = go->GetComponent<T>())
            return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachLoadedComponent(includeInactive, [&](Component* c) {
        found = dynamic_cast<T*>(c);
        return found == nullptr;
    });
    return found;
}

}  // namespace engine

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return mGameObject ? mGameObject->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return mGameObject ? mGameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return mGameObject ? mGameObject->GetComponentInParent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return mGameObject ? mGameObject->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}

}  // namespace engine
