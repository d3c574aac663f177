#pragma once
// Position, rotation about z and scale of a game object, and its place in the tree. Children are ordered:
// the last child is drawn on top. Transforms are 2D affine plus a z that is carried along but never drawn.
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Matrix2D.h"
#include "platform/engine/Vector3.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other) : Component(other) { CopyFields(*this, other); }
    // A copy takes the local values, not the tree links.
    static constexpr auto Fields() {
        return engine::Fields<Transform, Component>(&Transform::mLocalPosition, &Transform::mLocalEuler,
                                                    &Transform::mLocalScale);
    }

    Transform* parent() const { return mParent; }
    // Moves this transform under `newParent` (nullptr: a root of its scene), as the last child. With
    // `worldPositionStays` the world position, rotation and scale are kept by adjusting the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(mChildren.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return mChildren; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // A descendant by name or slash-separated path of names ("PNL_Scale/MASK_Picture/IMG_Ico"); inactive
    // children are found too. nullptr when there is none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    Transform* root() const;
    void DetachChildren();

    Vector3 localPosition() const { return mLocalPosition; }
    virtual void SetLocalPosition(Vector3 p) { mLocalPosition = p; }
    Vector3 localScale() const { return mLocalScale; }
    void SetLocalScale(Vector3 s) { mLocalScale = s; }
    Vector3 localEulerAngles() const { return mLocalEuler; }
    void SetLocalEulerAngles(Vector3 e) { mLocalEuler = e; }
    float localRotation() const { return mLocalEuler.z; }  // degrees about z, counter-clockwise
    void SetLocalRotation(float degrees) { mLocalEuler.z = degrees; }

    Vector3 position() const;
    void SetPosition(Vector3 world);
    float rotation() const;  // world rotation about z in degrees
    void SetRotation(float worldDegrees);
    Vector3 lossyScale() const;

    // The matrix from this transform's space into its parent's space, and into world space.
    virtual Matrix2D LocalMatrix() const;
    Matrix2D LocalToWorldMatrix() const;
    Matrix2D WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformVector(Vector3 local) const;
    Vector3 InverseTransformVector(Vector3 world) const;

    void Translate(Vector3 delta) { SetLocalPosition(mLocalPosition + delta); }

protected:
    // Told after the parent changed (RectTransform re-resolves its anchors here).
    virtual void OnParentChanged() {}
    // Told after the list of children changed (layout groups listen through their RectTransform).
    virtual void OnChildrenChanged() {}

private:
    friend class GameObject;
    friend class World;
    void AttachChild(Transform* child, int index);
    // Sets the local values that give these world values under the current parent.
    void KeepWorldValues(Vector3 worldPosition, float worldRotation, Vector3 worldScale);
    void DetachChild(Transform* child);

    Transform* mParent = nullptr;
    std::vector<Transform*> mChildren;
    Vector3 mLocalPosition;
    Vector3 mLocalEuler;
    Vector3 mLocalScale = Vector3::one();
};

}  // namespace engine

#include "platform/engine/GameObject.h"
