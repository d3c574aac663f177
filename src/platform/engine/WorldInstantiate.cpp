// Instantiate: deep copies of game object trees, with their references pointed at the copy.
#include "platform/engine/World.h"

#include <functional>
#include <stdexcept>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Transform.h"
#include "platform/engine/WorldImpl.h"

namespace engine {

using detail::CallHook;

namespace {

// Copies components and, in debug builds, reports Refs of a copy that still name the original tree after the
// copy has been remapped: a field that its component neither lists in Fields() nor remaps in RemapReferences.
class CopiedRefCheck {
public:
    // While the clone runs, gRefsSetInCopy points at mRefs, so the Refs set meanwhile are recorded
    // there. Each copy remembers its own half-open range: with 3 Refs recorded before and 2 during
    // this copy, the range is [3, 5). Builds with NDEBUG just clone.
    std::unique_ptr<Component> Copy(const Component& original, const GameObject::ComponentKind* kind) {
#ifndef NDEBUG
        const size_t first = mRefs.size();
        detail::gRefsSetInCopy = &mRefs;
        std::unique_ptr<Component> copy;
        try {
            copy = kind->clone(original);
        } catch (...) {
            // Cleared on a throw too, or the global would go on pointing into this object after it
            // is gone.
            detail::gRefsSetInCopy = nullptr;
            throw;
        }
        detail::gRefsSetInCopy = nullptr;
        mCopies.push_back({copy.get(), kind->size, first, mRefs.size()});
        return copy;
#else
        return kind->clone(original);
#endif
    }

    // Must run after remapping, since it reads the present value of each recorded Ref.
    void Report(const ReferenceMap& map) const {
#ifndef NDEBUG
        for (const Copied& c : mCopies) {
            // Casting to void gives the start of the complete object, so begin and size span the
            // whole component whatever its base classes.
            const auto* begin = static_cast<const char*>(dynamic_cast<const void*>(c.component));
            for (size_t i = c.firstRef; i < c.endRef; ++i) {
                const auto* at = reinterpret_cast<const char*>(mRefs[i]);
                // The address test comes first and must stay first: a Ref outside the component
                // may have been a temporary that no longer exists, and only one inside it is
                // dereferenced. Refs that a component keeps in heap storage are therefore not
                // checked.
                if (at < begin || at >= begin + c.size || !map.IsOriginal(*mRefs[i]))
                    continue;
                const std::string type(c.component->GetTypeName());
                Debug::LogError("Instantiate: the copy of " + c.component->ToString() +
                                " keeps a Ref into the original tree; list the field in " + type +
                                "::Fields() (or remap it in " + type + "::RemapReferences)");
                // One message per component is enough, however many of its Refs were left behind.
                break;
            }
        }
#else
        (void)map;
#endif
    }

private:
#ifndef NDEBUG
    struct Copied {
        const Component* component;
        size_t size;
        size_t firstRef, endRef;  // the Refs set while it was copied
    };
    // Addresses rather than values, so that Report sees what remapping made of them.
    std::vector<const ObjectId*> mRefs;
    std::vector<Copied> mCopies;
#endif
};

// Copies a single object without its components or children, which copyNode adds. The entry in
// `map` is what later lets references to the source lead to the copy.
GameObject* CloneTree(const GameObject* src, ReferenceMap& map, std::vector<GameObject*>& made) {
    auto* copy = Object::New<GameObject>(src->name);
    copy->tag = src->tag;
    copy->layer = src->layer;
    made.push_back(copy);
    map.Add(src->id(), copy->id());
    return copy;
}

}  // namespace

// Works in phases: copy the whole tree, remap its references, place it, then activate it, so that
// Awake and OnEnable meet a complete tree. Given a component, it copies the whole tree of that
// component's game object and returns the matching component of the copy.
Object* World::Instantiate(Object* original, Transform* parent, bool worldPositionStays) {
    if (!IsAlive(original))
        throw std::invalid_argument("Instantiate: the object to copy is null or destroyed");
    GameObject* srcRoot = dynamic_cast<GameObject*>(original);
    auto* srcComponent = dynamic_cast<Component*>(original);
    if (!srcRoot && srcComponent)
        srcRoot = srcComponent->gameObject();
    if (!srcRoot)
        throw std::invalid_argument("Instantiate copies game objects and components only");

    ReferenceMap map;
    std::vector<GameObject*> made;
    CopiedRefCheck check;
    // Copy every object and component of the tree, breadth by depth, keeping child order.
    std::function<GameObject*(const GameObject*)> copyNode = [&](const GameObject* src) -> GameObject* {
        GameObject* dst = CloneTree(src, map, made);
        // Only the flag is copied; no hook runs until RefreshActive is called on the finished
        // root.
        dst->mActiveSelf = src->mActiveSelf;
        // Replace the fresh Transform with a copy of the original's (it may be a RectTransform).
        for (size_t i = 0; i < src->mComponents.size(); ++i) {
            Component* sc = src->mComponents[i];
            if (!sc->mAlive)
                continue;
            std::unique_ptr<Component> cc = check.Copy(*sc, src->mCloners[i]);
            map.Add(sc->id(), cc->id());
            // Index 0 is the Transform, which the static_cast relies on. DestroyImmediate refuses
            // to remove a Transform on its own, which keeps it in that place.
            if (i == 0) {
                std::unique_ptr<Transform> t(static_cast<Transform*>(cc.release()));
                dst->ReplaceTransform(std::move(t), src->mCloners[0], GameObject::LocalValues::Own);
            } else {
                // Taken before the move, which leaves `cc` empty. The registry owns the component
                // from then on; mComponents holds plain pointers, and mCloners must grow with it
                // because the two are matched by index.
                Component* raw = cc.get();
                raw->mGameObject = dst;
                Object::Adopt(std::move(cc));
                dst->mComponents.push_back(raw);
                dst->mCloners.push_back(src->mCloners[i]);
            }
        }
        for (Transform* child : src->transform()->children()) {
            if (!child->mAlive)
                continue;
            GameObject* cd = copyNode(child->gameObject());
            // The child count is the next free index, so children land at 0, 1, 2 in source order.
            dst->transform()->AttachChild(cd->transform(), dst->transform()->childCount());
        }
        return dst;
    };
    GameObject* root = copyNode(srcRoot);
    root->name = srcRoot->name + "(Clone)";

    // A separate pass, because a reference may point to an object copied later, such as a younger
    // sibling, whose entry is not in the map until the whole tree is done.
    for (GameObject* go : made) {
        for (size_t i = 0; i < go->mComponents.size(); ++i) {
            Component* c = go->mComponents[i];
            CallHook([&] {
                // Listed fields go first, then the component's own remapping. If the first throws,
                // the second is skipped for this component, the error is logged and the loop goes
                // on.
                go->mCloners[i]->remapListed(*c, map);
                c->RemapReferences(map);
            });
        }
    }
    // Placed before activation, because a hook of the copy may set a Ref to the original on
    // purpose.
    check.Report(map);

    // Place the copy, then run the lifecycle of everything in it that is active.
    Transform* rt = root->transform();
    if (parent) {
        parent->AttachChild(rt, parent->childCount());
        // Takes the world values of the original; otherwise the copied local values apply under
        // the new parent.
        if (worldPositionStays)
            rt->KeepWorldValues(srcRoot->transform()->position(), srcRoot->transform()->rotation(),
                                srcRoot->transform()->lossyScale());
        RefreshActive(root);
    } else {
        // The scene must be set before RefreshActive, which reads a root's activity from it. In
        // the asset store, or in a scene not yet loaded, the copy stays inactive and is not
        // awoken.
        AddRoot(root, SceneForNewRoots());
        RefreshActive(root);
    }

    if (srcComponent && srcComponent != static_cast<Object*>(srcRoot)) {
        // Looked up after the lifecycle has run, so the answer is null if a hook has already
        // destroyed that component.
        return Find(map.Map(srcComponent->id()));
    }
    return root;
}

}  // namespace engine
