#pragma once
// Base of everything that sits on a game object. Components are created with GameObject::AddComponent<T>().
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

class GameObject;
class Transform;
class ReferenceMap;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) = default;

    GameObject* gameObject() const { return mGameObject; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view aTag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // Points every Ref field that names an object inside a copied tree at the matching object of the copy.
    // Components list their fields once in a static Fields() (see Fields.h), which Instantiate both copies and
    // remaps; this override is the older form (list the Ref fields here, then call the base), still honoured.
    virtual void RemapReferences(ReferenceMap& map) { (void)map; }

    std::string ToString() const override;

private:
    friend class GameObject;
    friend class World;
    GameObject* mGameObject = nullptr;  // the owning object; components never outlive it
};

}  // namespace engine

// Transform.h and GameObject.h complete the picture (and define the lookups above).
#include "platform/engine/Transform.h"
