#pragma once
// Base of every engine object: game objects, components and assets.
//
// Every object has an id made of a slot index and a generation. `Ref<T>` holds such an id and answers null as
// soon as the object is torn down, even if the slot is later reused. Objects created with `Object::New` are owned
// by the engine: `Destroy` tears them down at the end of the frame, `DestroyImmediate` at once, and in both cases
// the memory is released only when the frame ends, so a raw pointer on the current call stack never dangles.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class GameObject;
class Transform;
namespace detail {
struct TaskPromiseBase;
}

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 means "no object"

    constexpr bool operator==(const ObjectId&) const = default;
    constexpr explicit operator bool() const { return generation != 0; }
};

class Object {
public:
    Object();
    explicit Object(std::string aName);
    // A copy is a new object with its own id; it takes over the name only.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::string name;

    ObjectId id() const { return mId; }
    int GetInstanceID() const { return static_cast<int>(mId.index) + 1; }
    // False once the object has been torn down (by Destroy at the end of a frame, or DestroyImmediate).
    bool IsAlive() const { return mAlive; }
    // The class name without namespaces, as game code compares it ("ComicManager").
    std::string_view GetTypeName() const;
    virtual std::string ToString() const;

    // Creates an object owned by the engine.
    template <class T, class... Args>
    static T* New(Args&&... args) {
        static_assert(std::is_base_of_v<Object, T>, "Object::New creates engine objects only");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Adopt(std::move(owned));
        return raw;
    }

    // Marks the object for destruction after `delay` seconds of game time (at the end of that frame).
    static void Destroy(Object* obj, float delay = 0.0f);
    // Tears the object down now; its memory is released at the end of the frame.
    static void DestroyImmediate(Object* obj);
    // Keeps a root game object (or a component's object) alive when scenes change.
    static void DontDestroyOnLoad(Object* obj);

    // Deep copy of a game object tree, or of the tree a component sits on (returning the copy's component).
    template <class T>
    static T* Instantiate(T* original, Transform* parent = nullptr, bool worldPositionStays = false);

    // The live object behind an id, or nullptr.
    static Object* Find(ObjectId id);

protected:
    // Called once when the object is torn down (game objects and components run their hooks here).
    virtual void OnTearDown() {}

private:
    friend class World;
    friend class GameObject;
    friend struct detail::TaskPromiseBase;
    static void Adopt(std::unique_ptr<Object> owned);
    static Object* InstantiateUntyped(Object* original, Transform* parent, bool worldPositionStays);

    ObjectId mId;
    bool mAlive = true;
    bool mDestroyQueued = false;
    mutable bool mBindsTasks = false;  // a member coroutine of this object runs: tasks end when it goes
};

template <class T>
T* Object::Instantiate(T* original, Transform* parent, bool worldPositionStays) {
    static_assert(std::is_base_of_v<Object, T>, "Instantiate copies engine objects only");
    return static_cast<T*>(InstantiateUntyped(original, parent, worldPositionStays));
}

// Is `obj` a live object? (The null test of game code: `if (IsAlive(x))`.)
inline bool IsAlive(const Object* obj) {
    return obj && obj->IsAlive();
}

}  // namespace engine
