/*
 * Flattens the layers into one new list by appending each layer's own top-first walk in stored
 * order, skipping null layers.
 */
#include "screens/TopToBottomLayerScreenCollection.h"

#include "screens/BaseScreen.h"
#include "screens/ScreenLayer.h"

std::vector<BaseScreen*> TopToBottomLayerScreenCollection::ToList() const {
    std::vector<BaseScreen*> out;
    for (const auto& layer : mLayers) {
        if (!layer)
            continue;
        for (BaseScreen* s : layer->EnumerateScreensTopToBottom().ToList())
            out.push_back(s);
    }
    return out;
}
