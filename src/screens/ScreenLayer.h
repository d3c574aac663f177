#pragma once
// One of the six stacked screen layers: its screens are the children of its object, oldest first, so the last
// child is the top screen. Placing a screen sorts its canvases under the layer's sorting layer.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "screens/EScreenLayers.h"
#include "screens/ScreenLayerData.h"
#include "screens/TopToBottomScreenCollection.h"

class BaseScreen;

class ScreenLayer : public engine::Behaviour {
public:
    ScreenLayer() = default;
    ScreenLayer(const ScreenLayer& other) = default;

    void Init(EScreenLayers aLayerId, engine::GameObject* aRootLayer, const ScreenLayerData& aLayerData);

    const ScreenLayerData& LayerData() const { return mLayerData; }
    EScreenLayers LayerId() const { return mLayerId; }

    // Makes the screen the layer's top screen and numbers the sorting order of the canvases under the layer.
    void AddScreen(engine::Component* aScreen);
    BaseScreen* GetTopScreen() const;
    bool HaveScreen() const;
    bool IsEmpty() const { return !HaveScreen(); }
    int ScreenCount() const;
    TopToBottomScreenCollection& EnumerateScreensTopToBottom() { return mTopToBottomScreenCollection; }

private:
    ScreenLayerData mLayerData;
    EScreenLayers mLayerId = EScreenLayers::Main;
    TopToBottomScreenCollection mTopToBottomScreenCollection;
};
