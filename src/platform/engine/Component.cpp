/*
 * Answers questions about the owning game object, with a fallback for a component that has none.
 */
#include "platform/engine/Component.h"

#include "platform/engine/GameObject.h"

namespace engine {

Transform* Component::transform() const {
    return mGameObject ? mGameObject->transform() : nullptr;
}

const std::string& Component::tag() const {
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string untagged = "Untagged";
    return mGameObject ? mGameObject->tag : untagged;
}

bool Component::CompareTag(std::string_view aTag) const {
    return tag() == aTag;
}

std::string Component::ToString() const {
    return (mGameObject ? mGameObject->name : std::string("?")) + " (" + std::string(GetTypeName()) + ")";
}

}  // namespace engine
