#pragma once
// Pairs every object of an original tree with its copy, so that Refs inside a copied tree can be pointed at
// the copy. Refs to objects outside the original tree are left as they are.
#include <unordered_map>
#include <vector>

#include "platform/engine/Ref.h"

namespace engine {

class ReferenceMap {
public:
    void Add(ObjectId original, ObjectId copy) { mMap[Key(original)] = copy; }

    // The copy of `original`, or `original` itself when it lies outside the copied tree.
    ObjectId Map(ObjectId original) const {
        auto it = mMap.find(Key(original));
        return it == mMap.end() ? original : it->second;
    }

    // Whether `id` names an object of the original tree.
    bool IsOriginal(ObjectId id) const { return mMap.count(Key(id)) != 0; }

    template <class T>
    void operator()(Ref<T>& ref) const {
        ref.SetId(Map(ref.id()));
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) const {
        for (auto& r : refs)
            (*this)(r);
    }
    // A container of holders of references (the entries of an event trigger).
    template <class Container>
    auto operator()(Container& items) const -> decltype(items.begin(), (*this)(*items.begin()), void()) {
        for (auto& item : items)
            (*this)(item);
    }
    // Anything else that holds references (events with persistent listeners) remaps itself.
    template <class T>
    auto operator()(T& holder) const -> decltype(holder.RemapReferences(*this), void()) {
        holder.RemapReferences(*this);
    }

private:
    static uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
    std::unordered_map<uint64_t, ObjectId> mMap;
};

}  // namespace engine
