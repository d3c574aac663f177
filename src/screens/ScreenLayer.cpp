/*
 * Uses the object hierarchy itself as the list of screens, so adding one means reparenting it, and
 * the count and the top screen are read from the children. Init must come first, since AddScreen
 * uses the layer id and plane distance it stores.
 */
#include "screens/ScreenLayer.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "screens/BaseScreen.h"

void ScreenLayer::Init(EScreenLayers aLayerId, engine::GameObject* aRootLayer, const ScreenLayerData& aLayerData) {
    mLayerId = aLayerId;
    mLayerData = aLayerData;
    mTopToBottomScreenCollection = TopToBottomScreenCollection(aRootLayer ? aRootLayer->transform() : transform());
}

void ScreenLayer::AddScreen(engine::Component* aScreen) {
    if (!aScreen)
        return;
    aScreen->transform()->SetParent(transform(), false);
    if (auto* canvas = aScreen->GetComponent<ui::Canvas>()) {
        canvas->sortingLayerName = engine::Enum<EScreenLayers>::Name(mLayerId);
        canvas->planeDistance = mLayerData.m_PlaneDistance;
    }
    // Numbers run from 0 through the whole layer in hierarchy order, so canvases of later children
    // draw above earlier ones; inactive canvases are skipped.
    int order = 0;
    for (ui::Canvas* c : gameObject()->GetComponentsInChildren<ui::Canvas>(false))
        c->sortingOrder = order++;
}

BaseScreen* ScreenLayer::GetTopScreen() const {
    const int n = transform()->childCount();
    if (n == 0)
        return nullptr;
    return transform()->GetChild(n - 1)->gameObject()->GetComponent<BaseScreen>();
}

bool ScreenLayer::HaveScreen() const {
    return transform()->childCount() > 0;
}

int ScreenLayer::ScreenCount() const {
    return transform()->childCount();
}
