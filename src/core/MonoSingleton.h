#pragma once
// Base of every behaviour component of which the app keeps exactly one (T is the concrete class).
//
// `Instance()` returns the recorded instance, else finds an active one in the loaded scenes, else creates a
// temporary one with a warning. A second instance destroys itself on creation. `Init()` runs once per class for
// the whole run (the engine reset between tests starts every class afresh).
//
// Concrete classes that override Awake or OnDestroy must call MonoSingleton<T>::Awake() / OnDestroy() first;
// after Awake, `IsAlive()` is false when the component was a duplicate and has destroyed itself.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

template <class T>
class MonoSingleton : public engine::Behaviour {
public:
    // Set when the instance had to be created on demand.
    static inline bool isTemporaryInstance = false;

    static T* Instance() {
        EnsureResetHook();
        if (!m_Instance) {
            if (T* found = engine::GameObject::FindObjectOfType<T>())
                m_Instance = found;
        }
        if (!m_Instance) {
            const std::string name = ClassName();
            engine::Debug::LogWarning("No instance of " + name + ", a temporary one is created.");
            isTemporaryInstance = true;
            engine::GameObject* go = engine::GameObject::Create("Temp Instance of " + name);
            T* created = go->AddComponent<T>();
            if (!m_Instance)
                m_Instance = created;
            if (!m_Instance)
                engine::Debug::LogError("Problem during the creation of " + name);
        }
        if (!_isInitialized && m_Instance) {
            _isInitialized = true;
            m_Instance->Init();
        }
        return m_Instance.get();
    }

    // Whether an instance is recorded; never searches or creates one.
    static bool IsInstantiated() { return static_cast<bool>(m_Instance); }

    // One-time set-up of the class, run on its first recorded instance.
    virtual void Init() {}

    void Awake() override {
        EnsureResetHook();
        T* self = static_cast<T*>(this);
        if (!m_Instance) {
            m_Instance = self;
        } else if (m_Instance.get() != self) {
            engine::Debug::LogWarning("Another instance of " + ClassName() + " is already exist! Destroying self...");
            engine::Object::DestroyImmediate(this);
            return;
        }
        if (!_isInitialized) {
            if (gameObject()->transform()->parent() == nullptr)
                engine::Object::DontDestroyOnLoad(gameObject());
            _isInitialized = true;
            m_Instance->Init();
        }
    }

    void OnDestroy() override {
        // Only the recorded instance clears the record: a duplicate destroying itself leaves the first in place.
        if (m_Instance.get() == this)
            m_Instance = nullptr;
    }

protected:
    static inline engine::Ref<T> m_Instance;
    // Set once Init() has run for the class; never cleared while the app runs.
    static inline bool _isInitialized = false;

private:
    // The class name without namespaces, as the log lines name it.
    static std::string ClassName() {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
        std::string full = status == 0 && demangled ? demangled : typeid(T).name();
        std::free(demangled);
        size_t angle = full.find('<');
        size_t colon = full.rfind("::", angle);
        return colon == std::string::npos ? full : full.substr(colon + 2);
    }

    static void EnsureResetHook() {
        static const bool registered = [] {
            engine::World::AddResetHook([] {
                m_Instance = nullptr;
                isTemporaryInstance = false;
                _isInitialized = false;
            });
            return true;
        }();
        (void)registered;
    }
};
