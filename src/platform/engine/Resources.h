#pragma once
// Assets by path. Templates are game object trees built by registered builder functions and kept inactive in
// an asset store; other assets (textures, clips, text) are loaded from files under the content folder by
// loaders that their modules register per type: path "sounds/Pop" is looked up as content/sounds/Pop.<ext>
// for the extensions of the type's loader. Loaded assets are cached by path.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace engine {

class TextAsset final : public Object {
public:
    std::string text;
};

class Resources {
public:
    using TemplateBuilder = std::function<GameObject*()>;
    using Loader = std::function<Object*(const std::filesystem::path& file, const std::string& path)>;

    // A builder makes the template tree (objects it creates land in the asset store) and returns its root.
    static void RegisterTemplate(std::string path, TemplateBuilder builder);
    static bool HasTemplate(std::string_view path);
    // Every registered template path that starts with `prefix` ("StoryStarters/").
    static std::vector<std::string> TemplatePaths(std::string_view prefix = "");

    // Registers how files of these extensions (".png") become assets of type T.
    template <class T>
    static void RegisterLoader(std::vector<std::string> extensions, Loader loader) {
        RegisterLoaderFor(std::type_index(typeid(T)), std::move(extensions), std::move(loader));
    }
    // Makes an asset made in code loadable by path.
    static void RegisterAsset(std::string path, Object* asset);

    // The asset at `path`, or nullptr with a logged error naming the path when there is none.
    template <class T>
    static T* Load(std::string_view path) {
        Object* o = LoadFor(std::type_index(typeid(T)), path, true);
        return dynamic_cast<T*>(o);
    }
    // The same without the error, for callers that try several places.
    template <class T>
    static T* TryLoad(std::string_view path) {
        return dynamic_cast<T*>(LoadFor(std::type_index(typeid(T)), path, false));
    }

    // Forgets cached assets that have been destroyed elsewhere, so that the next Load reads them again.
    static void UnloadUnusedAssets();

    // Forgets every template and cached asset (tests).
    static void Clear();

private:
    static void RegisterLoaderFor(std::type_index type, std::vector<std::string> extensions, Loader loader);
    static Object* LoadFor(std::type_index type, std::string_view path, bool logMissing);
};

template <>
inline GameObject* Resources::Load<GameObject>(std::string_view path) {
    return static_cast<GameObject*>(LoadFor(std::type_index(typeid(GameObject)), path, true));
}

}  // namespace engine
