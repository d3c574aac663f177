/*
 * Strips the file extension from a content path and loads the remaining resource name.
 */
#include "presentation/ContentSprite.h"

#include <string>

#include "platform/engine/Resources.h"

graphics::Sprite* ContentSprite(std::string_view path) {
    if (path.empty())
        return nullptr;
    std::string resource(path);
    const size_t slash = resource.rfind('/');
    const size_t dot = resource.rfind('.');
    // Only a dot after the last slash counts: "art/Pow.svg" becomes "art/Pow", "v1.2/Pow" stays.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        resource.erase(dot);
    return engine::Resources::Load<graphics::Sprite>(resource);
}
