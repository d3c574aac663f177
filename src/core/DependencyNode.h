#pragma once
// One manager type in the registry's dependency graph: its template, the types it needs (parents), the types
// that need it (children), and whether its template has been instantiated.
#include <optional>
#include <typeindex>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class DependencyNode {
public:
    DependencyNode(engine::GameObject* aTemplate, std::type_index aOwner) : mTemplate(aTemplate), mOwner(aOwner) {}

    std::type_index Owner() const { return mOwner; }
    bool IsProcessed() const { return mIsProcessed; }
    engine::GameObject* Template() const { return mTemplate.get(); }
    // Empty until the first link is added.
    const std::vector<std::type_index>& Childs() const;
    const std::vector<std::type_index>& Parents() const;
    bool HaveParent() const { return mParents && !mParents->empty(); }
    bool HaveChild() const { return mChilds && !mChilds->empty(); }

    // Adds a link; a type that is already linked the other way (both parent and child) raises an error.
    void SetChild(std::type_index aType);
    void SetParent(std::type_index aType);
    void SetProcessed() { mIsProcessed = true; }

private:
    engine::Ref<engine::GameObject> mTemplate;
    std::type_index mOwner;
    std::optional<std::vector<std::type_index>> mChilds;
    std::optional<std::vector<std::type_index>> mParents;
    bool mIsProcessed = false;
};
