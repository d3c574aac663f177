/*
 * Finds templates and assets by path and creates them on first request. Game objects come from
 * builder functions, whose result is kept and handed out again. Other types are looked up among
 * assets registered in code, then in the cache, and finally read from a file by the loader for
 * that type. The tables hold weak Refs, so an entry whose object has been torn down counts as
 * absent and is built or loaded again.
 */
#include "platform/engine/Resources.h"

#include <map>
#include <unordered_map>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Files.h"
#include "platform/engine/Ref.h"
#include "platform/engine/World.h"

namespace engine {

namespace {

struct TemplateEntry {
    Resources::TemplateBuilder builder;
    // Null until the first load, and null again once the built object has been torn down.
    Ref<GameObject> root;
};

struct LoaderEntry {
    std::vector<std::string> extensions;
    Resources::Loader loader;
};

struct State {
    std::map<std::string, TemplateEntry, std::less<>> templates;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::map<std::string, Ref<Object>, std::less<>> assets;  // registered in code
    // Keyed by type as well as path, so one path can yield a separate asset for each type.
    std::map<std::pair<std::type_index, std::string>, Ref<Object>> cache;
};

State& S() {
    static State s;
    static bool hooked = (World::AddResetHook([] {
                              // Objects and template builders are gone after a reset; loaders (the file
                              // formats the modules read) stay registered.
                              S().templates.clear();
                              S().assets.clear();
                              S().cache.clear();
                          }),
                          true);
    (void)hooked;
    return s;
}

}  // namespace

void Resources::RegisterTemplate(std::string path, TemplateBuilder builder) {
    // Registering a path again also drops the remembered root, so the next load runs the new
    // builder. The old root object is not destroyed here.
    S().templates[std::move(path)] = TemplateEntry{std::move(builder), nullptr};
}

bool Resources::HasTemplate(std::string_view path) {
    return S().templates.find(path) != S().templates.end();
}

std::vector<std::string> Resources::TemplatePaths(std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& [path, entry] : S().templates) {
        // This is a plain text prefix, not a folder: "ui/But" matches "ui/Button". A path shorter
        // than the prefix compares unequal, an empty prefix matches every path, and the results
        // come out in sorted order.
        if (path.compare(0, prefix.size(), prefix) == 0)
            out.push_back(path);
    }
    return out;
}

void Resources::RegisterLoaderFor(std::type_index type, std::vector<std::string> extensions, Loader loader) {
    // A second registration for the same type replaces both the extensions and the loader.
    S().loaders[type] = LoaderEntry{std::move(extensions), std::move(loader)};
}

void Resources::RegisterAsset(std::string path, Object* asset) {
    // Stored as a weak Ref, so registering does not keep the asset alive.
    S().assets[std::move(path)] = asset;
}

Object* Resources::LoadFor(std::type_index type, std::string_view path, bool logMissing) {
    State& s = S();
    // Game objects are served from templates alone; this branch returns in every case and never
    // reaches the assets or loaders below.
    if (type == std::type_index(typeid(GameObject))) {
        auto it = s.templates.find(path);
        if (it == s.templates.end()) {
            if (logMissing)
                Debug::LogError("Resources: no template is registered at '" + std::string(path) + "'");
            return nullptr;
        }
        if (!it->second.root) {
            // A builder may load other templates: each build returns to the target it started from.
            World& w = World::Get();
            Scene* previous = w.buildTarget();
            w.SetBuildTarget(w.assetStore());
            GameObject* root = nullptr;
            try {
                root = it->second.builder();
            } catch (...) {
                // Without this, a throwing builder would leave the asset store as the build target
                // for whatever is created next. The root stays null, so a later load runs the
                // builder again.
                w.SetBuildTarget(previous);
                throw;
            }
            w.SetBuildTarget(previous);
            // The root is named after the last path segment: in "ui/dialogs/Confirm" the last
            // slash is at 10, so the name is "Confirm". A path without a slash is used whole.
            if (root)
                root->name =
                    std::string(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
            it->second.root = root;
        }
        return it->second.root.get();
    }

    // Checked before the cache and the loaders, so a live asset registered in code takes
    // precedence over a file with the same path.
    if (auto it = s.assets.find(path); it != s.assets.end() && it->second)
        return it->second.get();

    auto key = std::make_pair(type, std::string(path));
    if (auto it = s.cache.find(key); it != s.cache.end() && it->second)
        return it->second.get();

    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        if (logMissing) {
            Debug::LogError("Resources: nothing is registered at '" + std::string(path) +
                            "' and no loader exists for that kind of asset");
        }
        return nullptr;
    }
    std::error_code ec;
    std::string tried;
    // The order of the extensions is their priority. The first one with an existing file decides:
    // if its loader returns null, the load fails and the remaining extensions are not tried.
    for (const auto& ext : loader->second.extensions) {
        std::filesystem::path file = Application::streamingAssetsPath() / (std::string(path) + ext);
        if (!std::filesystem::is_regular_file(file, ec)) {
            tried += (tried.empty() ? "" : ", ") + ext;
            continue;
        }
        Object* asset = loader->second.loader(file, std::string(path));
        if (!asset) {
            if (logMissing)
                Debug::LogError("Resources: '" + file.string() + "' could not be loaded");
            return nullptr;
        }
        // A name set by the loader is kept; otherwise the asset gets the full path, not just the
        // last segment as templates do.
        if (asset->name.empty())
            asset->name = std::string(path);
        s.cache[key] = asset;
        return asset;
    }
    if (logMissing) {
        Debug::LogError("Resources: no file for '" + std::string(path) + "' under " +
                        Application::streamingAssetsPath().string() + " (tried " + tried + ")");
    }
    return nullptr;
}

void Resources::UnloadUnusedAssets() {
    State& s = S();
    // Drops cache entries whose object is already gone; live assets stay cached and nothing is
    // destroyed here.
    std::erase_if(s.cache, [](const auto& entry) { return !entry.second; });
}

void Resources::Clear() {
    State& s = S();
    s.templates.clear();
    // Unlike the reset hook, this removes the loaders too, so they must be registered again before
    // files can be loaded.
    s.loaders.clear();
    s.assets.clear();
    s.cache.clear();
}

}  // namespace engine
