#pragma once
// The manager registry, placed in the main scene. Its object is the parent of the manager objects; it looks
// managers up by type among its descendants, and instantiates its configured manager templates, in the order
// given by the dependencies the manager classes declare (DependencyAttribute), at once or over frames.
//
// A template's manager component is the component on its root whose class name equals the template's name.
// The registry's state is shared by the class (one registry per process) and cleared by the engine reset.
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "core/AsyncManagersLoadInfo.h"
#include "core/DependencyNode.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Task.h"

class Managers : public engine::Behaviour {
public:
    Managers() = default;
    Managers(const Managers& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<Managers, engine::Behaviour>(&Managers::m_ManagerTemplates);
    }

    // Manager templates, in load order; empty slots are skipped.
    std::vector<engine::Ref<engine::GameObject>> m_ManagerTemplates;

    void Start() override;

    // True once a registry component has run its first tick.
    static bool IsReady() { return static_cast<bool>(mInstance); }
    static bool IsLoaded() { return mIsLoaded; }

    // The manager component of type T under the registry's object (inactive ones included), or nullptr.
    template <class T>
    static T* Get() {
        if (!mInstance)
            return nullptr;
        const std::type_index type(typeid(T));
        auto it = mManagersInstanceMap.find(type);
        if (it != mManagersInstanceMap.end() && it->second)
            return dynamic_cast<T*>(it->second.get());
        T* found = mInstance->gameObject()->GetComponentInChildren<T>(true);
        if (found)
            mManagersInstanceMap[type] = found;
        return found;
    }

    // Instantiates every pending template now. Throws std::runtime_error for a missing dependency
    // ("Manager {0} not found and {1} need that!"), for two types needing each other, and for a cycle through
    // more types; the registry then stays not loaded.
    static void Load(bool aIsDependenciesEnabled);
    // The same work as a frame task on the registry's object: one link or one instantiation per frame. An error
    // ends the task with IsDone left false.
    static std::shared_ptr<AsyncManagersLoadInfo> LoadAsync(bool aIsDependenciesEnabled);

    // The registry's view of the pending and known nodes, for tools and tests.
    static const std::vector<std::shared_ptr<DependencyNode>>& NodeList() { return mNodeList; }
    static const DependencyNode* FindNode(std::type_index aType);

private:
    static DependencyNode* Node(std::type_index aType);
    static void CreateNode(engine::GameObject* aTemplate);
    static void LinkDependencies(std::type_index aType);
    static bool HaveUnprocessedParent(const DependencyNode& aNode);
    static void InstanciateNode(DependencyNode& aNode);
    // Position in mNodeList of the first node whose parents are all instantiated, or -1.
    static int NextReadyNode();
    [[noreturn]] static void ThrowCycle();
    static engine::Component* ManagerComponentOf(engine::GameObject* aTemplate);
    static engine::Task<> InstantiateManagers(bool aIsDependenciesEnabled, bool aAsyncLoad,
                                              std::shared_ptr<AsyncManagersLoadInfo> aInfo);
    static void ResetState();
    friend struct ManagersResetHook;

    static inline std::unordered_map<std::type_index, engine::Ref<engine::Component>> mManagersInstanceMap;
    // Every known node, in the order its template was first seen.
    static inline std::vector<std::shared_ptr<DependencyNode>> mDependenciesList;
    static inline std::vector<std::shared_ptr<DependencyNode>> mNodeList;
    static inline engine::Ref<Managers> mInstance;
    static inline bool mIsLoaded = false;
};
