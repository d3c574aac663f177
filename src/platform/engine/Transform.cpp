/*
 * Maintains the transform tree and converts between local and world values. Only local values are
 * stored; world ones are computed on each call by walking up the parents, so there is no cache to
 * invalidate. x and y go through 2D matrices, while z and rotation are plain sums along the chain
 * and scale is a plain product. A transform without a parent is listed as a root in its scene
 * instead, so SetParent has to keep the parent links, the child lists and the World's roots in
 * step.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace engine {

// Expects a child that is already unlinked from its old parent or root list, since it does not
// remove it from there. Both hooks run after the link is complete.
void Transform::AttachChild(Transform* child, int index) {
    index = std::clamp(index, 0, childCount());
    child->mParent = this;
    mChildren.insert(mChildren.begin() + index, child);
    child->OnParentChanged();
    OnChildrenChanged();
}

// Does not call OnParentChanged on the child; the caller does that once the new place is settled.
void Transform::DetachChild(Transform* child) {
    auto it = std::find(mChildren.begin(), mChildren.end(), child);
    if (it == mChildren.end())
        return;
    mChildren.erase(it);
    child->mParent = nullptr;
    OnChildrenChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Setting the same parent again only moves the transform to the end of its siblings; for a
    // root it does nothing.
    if (newParent == mParent) {
        if (newParent)
            SetAsLastSibling();
        return;
    }
    // Walks up from the new parent; meeting this transform there would close a loop, and every
    // walk up the parents would then run forever. Parenting to itself is caught too.
    for (Transform* t = newParent; t; t = t->mParent) {
        if (t == this) {
            Debug::LogError("Cannot make '" + gameObject()->name + "' a child of its own descendant '" +
                            newParent->gameObject()->name + "'");
            return;
        }
    }
    // Read before unlinking, because these values depend on the old parent.
    Vector3 worldPos = position();
    float worldRot = rotation();
    Vector3 worldScale = lossyScale();

    World& w = World::Get();
    GameObject* go = gameObject();
    Scene* scene = go->scene();
    if (mParent) {
        mParent->DetachChild(this);
    } else {
        w.RemoveRoot(go);
    }
    if (newParent) {
        newParent->AttachChild(this, newParent->childCount());
    } else {
        // A root stays in the scene it was in. OnParentChanged is called by hand here because
        // AttachChild, which otherwise does it, is not involved.
        w.AddRoot(go, scene ? scene : w.SceneForNewRoots());
        OnParentChanged();
    }
    if (worldPositionStays)
        KeepWorldValues(worldPos, worldRot, worldScale);
    // Comes last because whether the object is active can depend on its new ancestors.
    w.RefreshActive(go);
}

// Must run after the new parent is linked, as the conversions go through mParent.
void Transform::KeepWorldValues(Vector3 worldPosition, float worldRotation, Vector3 worldScale) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    Vector3 ps = mParent ? mParent->lossyScale() : Vector3::one();
    // World scale 2 under a parent scale of 4 gives local 0.5. For a parent scale of about zero
    // the world value is used as it is, which avoids dividing by zero.
    auto safe = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    mLocalScale = {safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)};
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw std::out_of_range("Transform child out of bounds: index " + std::to_string(index) + " of " +
                                std::to_string(childCount()) + " children of '" + gameObject()->name + "'");
    }
    return mChildren[static_cast<size_t>(index)];
}

// For a root this is its position in the scene's root list, or 0 when it has no scene or is not
// listed.
int Transform::GetSiblingIndex() const {
    if (!mParent) {
        if (Scene* s = gameObject()->scene()) {
            const auto& roots = s->GetRootGameObjects();
            auto it = std::find(roots.begin(), roots.end(), gameObject());
            return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
        }
        return 0;
    }
    auto it = std::find(mParent->mChildren.begin(), mParent->mChildren.end(), this);
    return static_cast<int>(it - mParent->mChildren.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!mParent)
        return;
    auto& siblings = mParent->mChildren;
    // Removed before clamping, so the index refers to the list without this transform: moving A to
    // 2 in A B C D gives B C A D. Roots are left where they are.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    mParent->OnChildrenChanged();
}

void Transform::SetAsLastSibling() {
    // The size is one past the last valid slot after removal, and SetSiblingIndex clamps it down.
    if (mParent)
        SetSiblingIndex(static_cast<int>(mParent->mChildren.size()));
}

// Follows the path one level at a time, each part matching only direct children of the previous
// match. The first living child with the name is taken, without going back to try a later one of
// the same name.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "A//B" and "/A/B" both mean "A/B".
        if (part.empty())
            continue;
        const Transform* next = nullptr;
        for (Transform* c : current->mChildren) {
            if (c->IsAlive() && c->gameObject()->name == part) {
                next = c;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
    }
    // A path with no names leaves current at this transform, which is reported as nothing found.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->mParent) {
        if (t == other)
            return true;
    }
    return false;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->mParent)
        t = t->mParent;
    return const_cast<Transform*>(t);
}

void Transform::DetachChildren() {
    // Iterates over a copy because SetParent erases each child from mChildren.
    for (Transform* c : std::vector<Transform*>(mChildren))
        c->SetParent(nullptr, true);
}

Matrix2D Transform::LocalMatrix() const {
    return Matrix2D::TRS({mLocalPosition.x, mLocalPosition.y}, mLocalEuler.z, {mLocalScale.x, mLocalScale.y});
}

Matrix2D Transform::LocalToWorldMatrix() const {
    Matrix2D m = LocalMatrix();
    // Each parent is multiplied on the left, so a point passes through the innermost transform
    // first.
    for (const Transform* p = mParent; p; p = p->mParent)
        m = p->LocalMatrix() * m;
    return m;
}

Vector3 Transform::position() const {
    // The local position is a point in the parent's space, so the parent's matrix is applied, not
    // this transform's own. z is summed unscaled: local 1 under a parent at 2 gives 3.
    Vector2 p = mParent ? mParent->LocalToWorldMatrix().MultiplyPoint({mLocalPosition.x, mLocalPosition.y})
                        : Vector2{mLocalPosition.x, mLocalPosition.y};
    float z = mLocalPosition.z;
    for (const Transform* t = mParent; t; t = t->mParent)
        z += t->mLocalPosition.z;
    return {p.x, p.y, z};
}

// The inverse of position(). It stores through the virtual SetLocalPosition, so an override sees
// the change.
void Transform::SetPosition(Vector3 world) {
    Vector2 local =
        mParent ? mParent->WorldToLocalMatrix().MultiplyPoint({world.x, world.y}) : Vector2{world.x, world.y};
    float z = world.z;
    for (const Transform* t = mParent; t; t = t->mParent)
        z -= t->mLocalPosition.z;
    SetLocalPosition({local.x, local.y, z});
}

// Angles are added without wrapping: 300 under a parent at 100 gives 400.
float Transform::rotation() const {
    float r = mLocalEuler.z;
    for (const Transform* t = mParent; t; t = t->mParent)
        r += t->mLocalEuler.z;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    mLocalEuler.z = worldDegrees - (mParent ? mParent->rotation() : 0);
}

// Multiplies scales per axis and ignores rotation, so under a rotated, unevenly scaled parent it
// is an approximation of the true world scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = mLocalScale;
    for (const Transform* t = mParent; t; t = t->mParent)
        s = Vector3::Scale(s, t->mLocalScale);
    return s;
}

// z bypasses the matrix and is only offset by the world z, matching position().
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector2 p = LocalToWorldMatrix().MultiplyPoint({local.x, local.y});
    return {p.x, p.y, position().z + local.z};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector2 p = WorldToLocalMatrix().MultiplyPoint({world.x, world.y});
    return {p.x, p.y, world.z - position().z};
}

// Vectors are rotated and scaled but not moved, and their z passes through unchanged.
Vector3 Transform::TransformVector(Vector3 local) const {
    Vector2 v = LocalToWorldMatrix().MultiplyVector({local.x, local.y});
    return {v.x, v.y, local.z};
}

Vector3 Transform::InverseTransformVector(Vector3 world) const {
    Vector2 v = WorldToLocalMatrix().MultiplyVector({world.x, world.y});
    return {v.x, v.y, world.z};
}

}  // namespace engine
