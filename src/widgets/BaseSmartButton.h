#pragma once
// A button that routes its click to the overridable OnClick (before any listener that screens add) and, with
// an identifier other than the default, can be found in the registry shared by all buttons of that type.
#include <memory>

#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "widgets/ButtonRegistry.h"

template <class T>
class BaseSmartButton : public ui::Button {
public:
    T m_ButtonId = T{};

    T ButtonId() const { return m_ButtonId; }
    void SetButtonId(T value) { m_ButtonId = value; }

    // The registry of all buttons with identifier type T, created on first use.
    static ButtonRegistry<T>& Registry() {
        static const bool hooked = [] {
            // A fresh engine (between tests) starts with no registry, as a fresh app run does.
            engine::World::AddResetHook([] { mRegistry.reset(); });
            return true;
        }();
        (void)hooked;
        if (!mRegistry)
            mRegistry = std::make_shared<ButtonRegistry<T>>();
        return *mRegistry;
    }
    static bool HasRegistry() { return static_cast<bool>(mRegistry); }

    virtual void OnClick() {}

    void Awake() override {
        ui::Button::Awake();
        onClick.AddListener(ClickListener());
    }
    void Start() override {
        ui::Button::Start();
        if (m_ButtonId != T{})
            Registry().Register(this);
    }
    void OnDestroy() override {
        if (mRegistry)
            mRegistry->Unregister(this);
        onClick.RemoveListener(ClickListener());
        ui::Button::OnDestroy();
    }

private:
    void HandleClick() { OnClick(); }
    engine::Delegate<> ClickListener() { return engine::Delegate<>(this, &BaseSmartButton::HandleClick, "OnClick"); }

    static inline std::shared_ptr<ButtonRegistry<T>> mRegistry;
};
