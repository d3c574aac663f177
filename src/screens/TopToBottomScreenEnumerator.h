#pragma once
// Walks a layer's screens from its last child (the top screen) to its first, stopping at the first child that
// carries no screen. One enumerator per layer is reused: asking the collection for it starts it over.
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

class BaseScreen;

class TopToBottomScreenEnumerator {
public:
    explicit TopToBottomScreenEnumerator(engine::Transform* aParent = nullptr) : mParent(aParent) { Reset(); }

    void Reset();
    bool MoveNext();
    BaseScreen* Current() const { return mCurrentScreen.get(); }

private:
    int mCurrentIndex = -1;
    engine::Ref<engine::Transform> mParent;
    engine::Ref<BaseScreen> mCurrentScreen;
};
