/*
 * Loads a sprite by its resource path without the file extension, after turning away paths that
 * are empty or hold just spaces and tabs.
 */
#include "unlocks/UnlockPictures.h"

#include "platform/engine/Resources.h"

graphics::Sprite* UnlockPictures::Load(const std::string& aPath) {
    if (aPath.find_first_not_of(" \t") == std::string::npos)
        return nullptr;
    std::string path = aPath;
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts as an extension only after the last slash: "art/toys/UnlockName0.svg" loses
    // ".svg", while "art.v2/toy" stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    return engine::Resources::TryLoad<graphics::Sprite>(path);
}
