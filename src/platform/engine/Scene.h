#pragma once
// A loaded scene: a named set of root game objects.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string aName, int aHandle) : mName(std::move(aName)), mHandle(aHandle) {}

    const std::string& name() const { return mName; }
    int handle() const { return mHandle; }
    bool isLoaded() const { return mLoaded; }
    int rootCount() const { return static_cast<int>(mRoots.size()); }
    const std::vector<GameObject*>& GetRootGameObjects() const { return mRoots; }

private:
    friend class World;
    friend class SceneManager;
    std::string mName;
    int mHandle;
    bool mLoaded = false;
    bool mAssetStore = false;  // holds templates: nothing in it is ever active
    std::vector<GameObject*> mRoots;
};

}  // namespace engine
