#pragma once
// Scenes are built by builder functions registered under a name. Loading and unloading complete over at least
// one frame; objects created while a builder runs become roots of the scene being built.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Event.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void RegisterScene(std::string name, Builder builder);
    static bool IsRegistered(std::string_view name);

    // Starts loading a registered scene; an unknown name throws. Single mode unloads every other scene
    // (objects kept with DontDestroyOnLoad survive) when the load completes.
    static AsyncOperationPtr LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperationPtr UnloadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);

    // Told after a scene has been built, and after one has been unloaded (its objects gone, the scene itself
    // still valid until the listeners return).
    static Event<Scene*>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
};

}  // namespace engine
