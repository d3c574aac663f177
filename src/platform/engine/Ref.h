#pragma once
// A weak handle to an engine object: the one way to keep a reference to an engine object in a field.
// `if (ref)` is false once the object has been torn down.
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {

namespace detail {
#ifndef NDEBUG
// While Instantiate copies a component (debug builds): where each Ref set during the copy lives, so that the
// copy can be checked for Refs that still name the original tree.
inline thread_local std::vector<const ObjectId*>* gRefsSetInCopy = nullptr;
#endif
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}     // NOLINT: implicit, so that `ref = nullptr` reads naturally
    Ref(T* obj) { Set(obj); }  // NOLINT: implicit from a raw pointer
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {  // NOLINT: implicit upcast
        Set(other.get());
    }
#ifndef NDEBUG
    Ref(const Ref& other) : mId(other.mId) {
        Note();
    }
    Ref& operator=(const Ref& other) {
        mId = other.mId;
        Note();
        return *this;
    }
#endif

    // The object, or nullptr when there is none or it has been torn down.
    T* get() const {
        Object* obj = Object::Find(mId);
        if (!obj)
            return nullptr;
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(obj);
        } else {
            return dynamic_cast<T*>(obj);
        }
    }
    T* operator->() const {
        return get();
    }
    T& operator*() const {
        return *get();
    }
    explicit operator bool() const {
        return get() != nullptr;
    }
    operator T*() const {  // NOLINT: pass a Ref where a pointer is expected
        return get();
    }

    ObjectId id() const {
        return mId;
    }
    // Points at another object id; used when references are remapped in a copied tree.
    void SetId(ObjectId id) {
        mId = id;
    }

    bool operator==(const Ref& o) const {
        return mId == o.mId;
    }
    bool operator==(std::nullptr_t) const {
        return get() == nullptr;
    }
    bool operator==(const T* p) const {
        return get() == p;
    }

private:
    void Note() {
#ifndef NDEBUG
        if (detail::gRefsSetInCopy)
            detail::gRefsSetInCopy->push_back(&mId);
#endif
    }
    void Set(T* obj) {
        Note();
        if (!obj) {
            mId = {};
            return;
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            mId = obj->id();
        } else {
            const Object* o = dynamic_cast<const Object*>(obj);
            mId = o ? o->id() : ObjectId{};
        }
    }
    ObjectId mId;
};

}  // namespace engine
