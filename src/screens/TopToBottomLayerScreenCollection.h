#pragma once
// Every screen of every layer, from the top layer down, each layer from its top screen down.
#include <vector>

#include "platform/engine/Ref.h"

class BaseScreen;
class ScreenLayer;

class TopToBottomLayerScreenCollection {
public:
    TopToBottomLayerScreenCollection() = default;
    explicit TopToBottomLayerScreenCollection(std::vector<engine::Ref<ScreenLayer>> aLayers)
        : mLayers(std::move(aLayers)) {}

    const std::vector<engine::Ref<ScreenLayer>>& Layers() const { return mLayers; }
    std::vector<BaseScreen*> ToList() const;

private:
    std::vector<engine::Ref<ScreenLayer>> mLayers;  // top first
};
