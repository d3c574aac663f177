#pragma once
// One entry of the screen map: the screen's template and the layer it is always placed on.
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "screens/EScreenLayers.h"

struct ScreenData {
    engine::Ref<engine::GameObject> m_Screen;  // root carries a BaseScreen and a canvas; empty = not made yet
    EScreenLayers m_DefaultLayer = EScreenLayers::Main;
};
