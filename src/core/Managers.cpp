/*
 * Builds a graph of manager templates and instantiates them under the registry's object. Start
 * makes one node per usable template; Load or LoadAsync then links the nodes and creates a manager
 * once its parents are processed. mDependenciesList keeps the known nodes for lookup, while
 * mNodeList holds those still pending and shrinks as they are handled. Start has to run first:
 * with no nodes, Load simply returns.
 */
#include "core/Managers.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/DependencyAttribute.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

// A named struct so that Managers can befriend it and let it reach the private ResetState.
struct ManagersResetHook {
    ManagersResetHook() {
        engine::World::AddResetHook([] { Managers::ResetState(); });
    }
};

namespace {
const ManagersResetHook kResetHook;
}  // namespace

void Managers::ResetState() {
    mManagersInstanceMap.clear();
    mDependenciesList.clear();
    mNodeList.clear();
    mInstance = nullptr;
    // Left true, this flag would make Load return at once for the next registry.
    mIsLoaded = false;
}

void Managers::Start() {
    mInstance = this;
    for (const auto& slot : m_ManagerTemplates) {
        if (!slot)
            continue;
        try {
            CreateNode(slot.get());
        } catch (...) {
            // A template that cannot be read is skipped; the others still load.
        }
    }
    if (!transform()->parent())
        engine::Object::DontDestroyOnLoad(gameObject());
}

const DependencyNode* Managers::FindNode(std::type_index aType) {
    return Node(aType);
}

DependencyNode* Managers::Node(std::type_index aType) {
    for (const auto& node : mDependenciesList) {
        if (node->Owner() == aType)
            return node.get();
    }
    return nullptr;
}

// Returns the first live match. A nullptr result makes CreateNode leave the template out of the
// graph.
engine::Component* Managers::ManagerComponentOf(engine::GameObject* aTemplate) {
    for (engine::Component* c : aTemplate->components()) {
        if (c->IsAlive() && c->GetTypeName() == aTemplate->name)
            return c;
    }
    return nullptr;
}

void Managers::CreateNode(engine::GameObject* aTemplate) {
    engine::Component* manager = ManagerComponentOf(aTemplate);
    if (!manager)
        return;
    // typeid on the dereferenced pointer gives the concrete class, so the node is keyed by that
    // and not by a base class.
    const std::type_index type(typeid(*manager));
    // The first template of a manager class wins; later ones of the same class are ignored.
    if (FindNode(type))
        return;
    auto node = std::make_shared<DependencyNode>(aTemplate, type);
    // Both lists share the same node object, so a processed mark is seen through either.
    mDependenciesList.push_back(node);
    mNodeList.push_back(node);
}

void Managers::LinkDependencies(std::type_index aType) {
    auto* node = Node(aType);
    if (!node)
        return;
    engine::GameObject* tmpl = node->Template();
    // A template that is gone gives a null manager, for which GetCustomAttributes returns no
    // declarations.
    engine::Component* manager = tmpl ? ManagerComponentOf(tmpl) : nullptr;
    for (const DependencyAttribute& attribute : DependencyAttribute::GetCustomAttributes(manager)) {
        for (std::type_index d : attribute.Dependencies()) {
            // The lookup compares exact types: a dependency on a base class is not met by a node
            // of a derived class.
            auto* parent = Node(d);
            if (!parent) {
                throw std::runtime_error("Manager " + DependencyAttribute::TypeName(d) + " not found and " +
                                         DependencyAttribute::TypeName(aType) + " need that!");
            }
            // Recording both directions exposes mutual needs. If A needs B, B gets A as a child;
            // when B then declares A as a parent, SetParent throws.
            node->SetParent(d);
            parent->SetChild(aType);
        }
    }
}

// A parent type without a node does not block.
bool Managers::HaveUnprocessedParent(const DependencyNode& aNode) {
    if (!aNode.HaveParent())
        return false;
    for (std::type_index parent : aNode.Parents()) {
        const DependencyNode* p = FindNode(parent);
        if (p && !p->IsProcessed())
            return true;
    }
    return false;
}

void Managers::InstanciateNode(DependencyNode& aNode) {
    engine::GameObject* tmpl = aNode.Template();
    if (tmpl && mInstance) {
        engine::GameObject* copy = engine::Object::Instantiate(tmpl, mInstance->transform());
        copy->name = tmpl->name;
    }
    // Marked even when no copy was made, so that dependent nodes are not held back.
    aNode.SetProcessed();
}

// Each scan starts at the front, so template order holds wherever dependencies allow. With A, B, C
// where A needs C, the order becomes B, C, A.
int Managers::NextReadyNode() {
    for (size_t i = 0; i < mNodeList.size(); ++i) {
        if (!HaveUnprocessedParent(*mNodeList[i]))
            return static_cast<int>(i);
    }
    return -1;
}

// The message lists every pending node, including those that merely wait for a member of the
// cycle.
void Managers::ThrowCycle() {
    std::string names;
    for (const auto& node : mNodeList)
        names += (names.empty() ? "" : ", ") + DependencyAttribute::TypeName(node->Owner());
    throw std::runtime_error("Managers depend on each other in a cycle and cannot be ordered: " + names);
}

void Managers::Load(bool aIsDependenciesEnabled) {
    if (mNodeList.empty() || mIsLoaded)
        return;
    if (aIsDependenciesEnabled) {
        // All links must exist before the first instantiation, or a node whose parents are not yet
        // recorded would look ready.
        for (const auto& node : std::vector<std::shared_ptr<DependencyNode>>(mDependenciesList)) {
            LinkDependencies(node->Owner());
        }
        while (!mNodeList.empty()) {
            int next = NextReadyNode();
            if (next < 0)
                ThrowCycle();
            std::shared_ptr<DependencyNode> node = mNodeList[static_cast<size_t>(next)];
            InstanciateNode(*node);
            mNodeList.erase(mNodeList.begin() + next);
        }
    } else {
        for (const auto& node : std::vector<std::shared_ptr<DependencyNode>>(mNodeList))
            InstanciateNode(*node);
        mNodeList.clear();
    }
    // Not reached when linking or ordering throws, so IsLoaded then stays false.
    mIsLoaded = true;
}

std::shared_ptr<AsyncManagersLoadInfo> Managers::LoadAsync(bool aIsDependenciesEnabled) {
    auto info = std::make_shared<AsyncManagersLoadInfo>();
    if (!mInstance) {
        // No registry has run its first tick, so nothing is pending.
        info->SetCompleted();
        return info;
    }
    // The task and the caller share the info object, which the caller polls for progress.
    mInstance->StartCoroutine(InstantiateManagers(aIsDependenciesEnabled, true, info));
    return info;
}

engine::Task<> Managers::InstantiateManagers(bool aIsDependenciesEnabled, bool aAsyncLoad,
                                             std::shared_ptr<AsyncManagersLoadInfo> aInfo) {
    if (mNodeList.empty() || mIsLoaded) {
        // Progress stays at 0 here, so IsDone is the sign to wait for.
        aInfo->SetCompleted();
        co_return;
    }
    aInfo->SetProgress(0.0f);
    // Taken before the loop because mNodeList shrinks. With four managers each instantiation pass
    // adds 0.25; the linking frames before them add nothing.
    const float loadCount = static_cast<float>(mNodeList.size());
    int passes = 0;

    if (aIsDependenciesEnabled) {
        for (const auto& node : std::vector<std::shared_ptr<DependencyNode>>(mDependenciesList)) {
            if (aAsyncLoad)
                co_await engine::NextFrame();
            LinkDependencies(node->Owner());
        }
        while (!mNodeList.empty()) {
            int next = NextReadyNode();
            // With no instantiable node left the scan would never end: the remaining types form a cycle.
            if (next < 0)
                ThrowCycle();
            std::shared_ptr<DependencyNode> node = mNodeList[static_cast<size_t>(next)];
            if (aAsyncLoad)
                co_await engine::NextFrame();
            // A synchronous load may have handled the node while this task waited.
            if (!node->IsProcessed())
                InstanciateNode(*node);
            // Erased by value because the index found before the wait may be out of date; if a
            // synchronous load already removed the node, nothing happens.
            std::erase(mNodeList, node);
            ++passes;
            aInfo->SetProgress(static_cast<float>(passes) / loadCount);
        }
    } else {
        // The copy keeps the iteration valid when a synchronous load clears mNodeList during a
        // wait.
        for (const auto& node : std::vector<std::shared_ptr<DependencyNode>>(mNodeList)) {
            if (aAsyncLoad)
                co_await engine::NextFrame();
            if (!node->IsProcessed())
                InstanciateNode(*node);
            ++passes;
            aInfo->SetProgress(static_cast<float>(passes) / loadCount);
        }
        mNodeList.clear();
    }
    aInfo->SetCompleted();
    mIsLoaded = true;
}
