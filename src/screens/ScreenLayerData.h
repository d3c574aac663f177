#pragma once
// One entry of the layer map: how a screen layer stacks and blocks the layers below it.
struct ScreenLayerData {
    bool m_MultipleScreens = false;  // several screens at once; when false a show first hides the top screen
    bool m_BlockInput = false;       // while topmost with a screen, everything below is non-interactable
    float m_PlaneDistance = 100.0f;  // distance from the screen camera of the layer's canvases
};
