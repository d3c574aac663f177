#pragma once
// The screens of one layer, top first, through the layer's one reusable enumerator.
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "screens/TopToBottomScreenEnumerator.h"

class BaseScreen;

class TopToBottomScreenCollection {
public:
    explicit TopToBottomScreenCollection(engine::Transform* aTransform = nullptr)
        : mTransform(aTransform), mEnumerator(aTransform) {}

    // The layer's enumerator, started over at the top screen.
    TopToBottomScreenEnumerator& GetEnumerator();
    // The same walk collected into a new list.
    std::vector<BaseScreen*> ToList();

private:
    engine::Ref<engine::Transform> mTransform;
    TopToBottomScreenEnumerator mEnumerator;
};
