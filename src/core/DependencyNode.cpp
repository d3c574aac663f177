/*
 * Stores a node's links in two lists, each created by the first attempt to add to it. The checks
 * catch only a type linked both ways on this node; longer cycles show up in
 * Managers::NextReadyNode.
 */
#include "core/DependencyNode.h"

#include <algorithm>
#include <stdexcept>

namespace {

const std::vector<std::type_index>& NoTypes() {
    static const std::vector<std::type_index> none;
    return none;
}

bool Holds(const std::optional<std::vector<std::type_index>>& list, std::type_index type) {
    return list && std::find(list->begin(), list->end(), type) != list->end();
}

}  // namespace

const std::vector<std::type_index>& DependencyNode::Childs() const {
    return mChilds ? *mChilds : NoTypes();
}
const std::vector<std::type_index>& DependencyNode::Parents() const {
    return mParents ? *mParents : NoTypes();
}

void DependencyNode::SetChild(std::type_index aType) {
    if (!mChilds)
        mChilds.emplace();
    // If this node already needs B, adding B as a child throws and leaves the child list without
    // B.
    if (Holds(mParents, aType))
        throw std::runtime_error("");
    mChilds->push_back(aType);
}

void DependencyNode::SetParent(std::type_index aType) {
    if (!mParents)
        mParents.emplace();
    if (Holds(mChilds, aType))
        throw std::runtime_error("");
    mParents->push_back(aType);
}
