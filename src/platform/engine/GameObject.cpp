/*
 * Builds the nodes of the scene tree, swaps their transforms and searches them. Each object starts
 * with a Transform in slot 0 of its component list, and a second list, kept in step index by
 * index, says how to copy each component. Ownership goes to the object registry, so the pointers
 * held here do not own anything. Changes are passed on to the World, which refreshes active states
 * and hears of added components. The searches share one depth-first walk whose visitor returns
 * false to stop.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace engine {

// The raw pointer is stored before Adopt takes the transform over, as the unique_ptr is empty
// afterwards. Slot 0 is filled here, and ReplaceTransform relies on that.
GameObject::GameObject(std::string aName) : Object(std::move(aName)) {
    auto t = std::make_unique<Transform>();
    t->mGameObject = this;
    mTransform = t.get();
    mComponents.push_back(t.get());
    mCloners.push_back(KindOf<Transform>());
    Object::Adopt(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string aName, Transform* parent) {
    auto* go = Object::New<GameObject>(std::move(aName));
    World& w = World::Get();
    // The object gets its place in the tree, under the parent as last child or as a root, before
    // its active state is worked out.
    if (parent) {
        parent->AttachChild(go->mTransform, parent->childCount());
    } else {
        w.AddRoot(go, w.SceneForNewRoots());
    }
    w.RefreshActive(go);
    return go;
}

// Climbs to the root on every call, so moving a subtree under another root needs no update in its
// children.
Scene* GameObject::scene() const {
    const GameObject* go = this;
    while (go->mTransform->parent())
        go = go->mTransform->parent()->gameObject();
    return go->mScene;
}

void GameObject::SetActive(bool value) {
    if (mActiveSelf == value)
        return;
    // Stored before the refresh, so code reached from there already sees the new value.
    mActiveSelf = value;
    World::Get().RefreshActive(this);
}

// The world is told last, when the component has its owner and stands in both lists. The two lists
// must grow together, or a copy would use the wrong cloner.
Component* GameObject::AttachComponent(std::unique_ptr<Component> component, ComponentCloner cloner) {
    Component* raw = component.get();
    raw->mGameObject = this;
    Object::Adopt(std::move(component));
    mComponents.push_back(raw);
    mCloners.push_back(cloner);
    World::Get().OnComponentAdded(raw);
    return raw;
}

// Swaps the transform without disturbing the tree: children keep their order and the object keeps
// its place among its siblings. The world's OnComponentAdded is not called for the new transform.
void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement, ComponentCloner cloner, LocalValues values) {
    Transform* old = mTransform;
    Transform* t = replacement.get();
    t->mGameObject = this;
    // The new transform takes the old one's place in the tree (and, unless it has its own, its local values).
    if (old) {
        if (values == LocalValues::FromReplaced) {
            t->mLocalPosition = old->mLocalPosition;
            t->mLocalEuler = old->mLocalEuler;
            t->mLocalScale = old->mLocalScale;
        }
        t->mParent = old->mParent;
        t->mChildren = std::move(old->mChildren);
        old->mChildren.clear();
        // The children still name the old transform as their parent and must be pointed at the new
        // one.
        for (Transform* c : t->mChildren)
            c->mParent = t;
        if (t->mParent) {
            // Overwrites the slot in place, so [A, old, C] becomes [A, t, C]; removing and
            // appending would change the sibling order.
            for (auto& sibling : t->mParent->mChildren) {
                if (sibling == old)
                    sibling = t;
            }
        }
        // The old transform is cut off from the tree and the object before it is retired, as both
        // now belong to its replacement.
        old->mParent = nullptr;
        old->mGameObject = nullptr;
        World::Get().Retire(old);
    }
    Object::Adopt(std::move(replacement));
    mTransform = t;
    mComponents[0] = t;
    mCloners[0] = cloner;
}

// `visit` must not add components to an object being walked, because the loop runs over its live
// component vector.
void GameObject::CollectInChildren(bool includeInactive, const std::function<bool(Component*)>& visit) const {
    // Depth first, this object first.
    std::function<bool(const GameObject*)> walk = [&](const GameObject* go) {
        // True skips this object and everything below it, but lets the walk go on with its
        // siblings; false would end the whole walk.
        if (!includeInactive && !go->mActiveInHierarchy)
            return true;
        for (Component* c : go->mComponents) {
            if (c->IsAlive() && !visit(c))
                return false;
        }
        for (Transform* child : go->mTransform->children()) {
            if (!walk(child->gameObject()))
                return false;
        }
        return true;
    };
    walk(this);
}

void GameObject::ForEachLoadedComponent(bool includeInactive, const std::function<bool(Component*)>& visit) {
    for (Scene* s : World::Get().LoadedScenes()) {
        for (GameObject* root : s->GetRootGameObjects()) {
            // CollectInChildren returns nothing, so this flag carries the visitor's answer out and
            // stops the loops over roots and scenes as well.
            bool go = true;
            root->CollectInChildren(includeInactive, [&](Component* c) {
                if (!includeInactive) {
                    // A disabled Behaviour is passed over and the walk goes on. Components of
                    // other types, such as a Transform, are not tested for being enabled.
                    if (auto* b = dynamic_cast<Behaviour*>(c); b && !b->enabled())
                        return true;
                }
                go = visit(c);
                return go;
            });
            if (!go)
                return;
        }
    }
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    std::string_view first = nameOrPath;
    std::string_view rest;
    bool isPath = false;
    if (!nameOrPath.empty() && nameOrPath.front() == '/')
        nameOrPath.remove_prefix(1);
    // "/Root/Child/Leaf" loses its leading slash and splits into "Root" and "Child/Leaf". The
    // first part is compared with roots only, while a name without a slash is searched at every
    // depth.
    if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
        isPath = true;
        first = nameOrPath.substr(0, slash);
        rest = nameOrPath.substr(slash + 1);
    } else {
        first = nameOrPath;
    }
    GameObject* found = nullptr;
    for (Scene* s : World::Get().LoadedScenes()) {
        for (GameObject* root : s->GetRootGameObjects()) {
            if (isPath) {
                if (root->name != first || !root->activeInHierarchy())
                    continue;
                Transform* t = root->transform()->Find(rest);
                if (t && t->gameObject()->activeInHierarchy())
                    return t->gameObject();
                // Another root may have the same name and hold the rest of the path, so the search
                // goes on.
                continue;
            }
            root->CollectInChildren(false, [&](Component* c) {
                if (c->gameObject()->name == first) {
                    found = c->gameObject();
                    return false;
                }
                return true;
            });
            if (found)
                return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view aTag) {
    std::vector<GameObject*> out;
    ForEachLoadedComponent(false, [&](Component* c) {
        // The walk visits components, not objects. Matching only the transform adds an object
        // once, even if it has three components.
        if (c == c->gameObject()->transform() && c->gameObject()->tag == aTag)
            out.push_back(c->gameObject());
        return true;
    });
    return out;
}

std::string GameObject::ToString() const {
    return name;
}

void GameObject::OnTearDown() {}

}  // namespace engine
