#pragma once
// One list of a component's configured fields, which Instantiate both copies and remaps:
//
//     class Badge : public engine::Behaviour {
//     public:
//         Badge() = default;
//         Badge(const Badge& other) : Behaviour(other) { engine::CopyFields(*this, other); }
//         static constexpr auto Fields() { return engine::Fields<Badge, Behaviour>(&Badge::icon, &Badge::count); }
//
//         engine::Ref<ui::Image> icon;  // listed: copied, and pointed at the copy when it names the copied tree
//         int count = 0;                // listed: copied
//         float mShownFor = 0;          // not listed: a copy starts with the default, as a new badge does
//     };
//
// Listed Refs, vectors of Refs and holders of references (events with persistent listeners) that name objects
// of the copied tree are pointed at the copy; nothing is listed a second time. Components of the older form (a
// copy constructor that copies fields plus a RemapReferences override) keep working, also mixed with listed
// ones in one chain of classes. In debug builds Instantiate reports a Ref in a copy that still names the
// original tree.
#include <tuple>
#include <type_traits>

#include "platform/engine/ReferenceMap.h"

namespace engine {

template <class TOwner, class TBase, class... Members>
struct FieldList {
    using Owner = TOwner;
    using Base = TBase;
    std::tuple<Members TOwner::*...> members;
};

// The field list of `Owner`, whose base class is `Base` (the base copies and remaps its own fields).
template <class Owner, class Base, class... Members>
constexpr FieldList<Owner, Base, Members...> Fields(Members Owner::*... members) {
    static_assert(std::is_base_of_v<Base, Owner> && !std::is_same_v<Base, Owner>,
                  "Fields<Owner, Base>: Base must be the direct base class of Owner");
    return {{members...}};
}

// Whether T (or a base of it) has a field list.
template <class T>
concept HasFieldList = requires {
    T::Fields();
};

// Whether T itself declares a field list (not only a base of it).
template <class T>
concept DeclaresFieldList = HasFieldList<T> && std::is_same_v<typename decltype(T::Fields())::Owner, T>;

// Copies the fields that `Self` lists from `src` into `dst`; its base class copies its own in its constructor.
template <class Self>
void CopyFields(Self& dst, const Self& src) {
    static_assert(DeclaresFieldList<Self>, "CopyFields<Self>: Self must declare its own static Fields()");
    std::apply([&](auto... m) { ((dst.*m = src.*m), ...); }, Self::Fields().members);
}

namespace detail {

template <class M>
concept Remappable = requires(M& m, const ReferenceMap& map) {
    map(m);
};

template <class Owner>
void RemapOwnFields(Owner& obj, const ReferenceMap& map) {
    std::apply(
        [&](auto... m) {
            auto one = [&](auto member) {
                using M = std::remove_reference_t<decltype(obj.*member)>;
                if constexpr (Remappable<M>)
                    map(obj.*member);
            };
            (one(m), ...);
        },
        Owner::Fields().members);
}

}  // namespace detail

// Remaps every listed field of `obj` along its chain of classes, from T up to the first class without a list
// above it. Classes in between that have no list of their own remap through their RemapReferences override.
template <class T>
void RemapListedFields(T& obj, const ReferenceMap& map) {
    if constexpr (HasFieldList<T>) {
        using List = decltype(T::Fields());
        using Owner = typename List::Owner;
        detail::RemapOwnFields<Owner>(static_cast<Owner&>(obj), map);
        RemapListedFields<typename List::Base>(static_cast<typename List::Base&>(obj), map);
    }
}

}  // namespace engine
