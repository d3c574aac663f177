#pragma once
// Finds buttons by identifier: the set of registered buttons and, for each identifier, the one button stored
// under it (a later registration under the same identifier takes the place).
#include <map>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"

template <class TKey>
class BaseSmartButton;

template <class TKey>
class ButtonRegistry {
public:
    void Register(ui::Button* aButton, TKey aButtonId) {
        if (!aButton || Contains(aButton))
            return;
        mButtonList.emplace_back(aButton);
        mButtonMap[aButtonId] = aButton;
    }
    // Registers a smart button under its own identifier.
    void Register(BaseSmartButton<TKey>* aButton);

    void Unregister(ui::Button* aButton) {
        auto it = Find(aButton);
        if (it == mButtonList.end())
            return;
        mButtonList.erase(it);
        for (auto entry = mButtonMap.begin(); entry != mButtonMap.end(); ++entry) {
            if (entry->second.get() != aButton)
                continue;
            // The entry under the default identifier is kept, as registered.
            if (entry->first != TKey{})
                mButtonMap.erase(entry);
            break;
        }
    }
    void Unregister(TKey aButtonId) {
        auto entry = mButtonMap.find(aButtonId);
        if (entry == mButtonMap.end())
            return;
        if (auto it = Find(entry->second.get()); it != mButtonList.end())
            mButtonList.erase(it);
        mButtonMap.erase(entry);
    }
    // Unregisters whatever button is stored under the smart button's own identifier.
    void Unregister(BaseSmartButton<TKey>* aButton);

    // The button under the identifier as a T, or nullptr when there is none or it is no T.
    template <class T>
    T* GetButton(TKey aButtonId) const {
        auto entry = mButtonMap.find(aButtonId);
        return entry == mButtonMap.end() ? nullptr : dynamic_cast<T*>(entry->second.get());
    }
    // A new list of the registered buttons that still exist.
    std::vector<ui::Button*> GetButtons() const {
        std::vector<ui::Button*> out;
        for (const auto& b : mButtonList)
            if (b)
                out.push_back(b.get());
        return out;
    }

private:
    bool Contains(const ui::Button* aButton) const { return Find(aButton) != mButtonList.end(); }
    typename std::vector<engine::Ref<ui::Button>>::const_iterator Find(const ui::Button* aButton) const {
        for (auto it = mButtonList.begin(); it != mButtonList.end(); ++it)
            if (it->id() == (aButton ? aButton->id() : engine::ObjectId{}))
                return it;
        return mButtonList.end();
    }

    std::vector<engine::Ref<ui::Button>> mButtonList;
    std::map<TKey, engine::Ref<ui::Button>> mButtonMap;
};

#include "widgets/BaseSmartButton.h"

template <class TKey>
void ButtonRegistry<TKey>::Register(BaseSmartButton<TKey>* aButton) {
    if (aButton)
        Register(static_cast<ui::Button*>(aButton), aButton->ButtonId());
}

template <class TKey>
void ButtonRegistry<TKey>::Unregister(BaseSmartButton<TKey>* aButton) {
    if (aButton)
        Unregister(aButton->ButtonId());
}
