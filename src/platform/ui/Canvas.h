#pragma once
// The root of a tree of UI graphics. A screen-space canvas covers the screen (or its camera's target): its
// rect is the screen size divided by the scale factor of its CanvasScaler, and its world units are target
// pixels. A world-space canvas is placed by its own transform and drawn by the cameras that see its layer.
// Canvases are drawn, and hit by raycasts, in sorting order: sorting layer, then sorting order, then
// hierarchy order. A nested canvas sorts with its parent unless it overrides sorting.
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Camera.h"

namespace ui {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public engine::Behaviour {
public:
    Canvas() = default;
    Canvas(const Canvas& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<Canvas, engine::Behaviour>(
            &Canvas::renderMode, &Canvas::worldCamera, &Canvas::sortingLayerName, &Canvas::sortingOrder,
            &Canvas::planeDistance, &Canvas::overrideSorting, &Canvas::mScaleFactor);
    }

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    engine::Ref<graphics::Camera> worldCamera;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    float planeDistance = 100.0f;
    bool overrideSorting = false;

    // The sorting layers, bottom to top; unknown names sort as "Default".
    static const std::vector<std::string>& SortingLayers();
    int sortingLayerIndex() const;

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas whose sorting this one uses: itself when root or overriding, else its parent's.
    const Canvas* sortingCanvas() const;
    bool isScreenSpace() const { return rootCanvas()->renderMode != RenderMode::WorldSpace; }
    float scaleFactor() const { return mScaleFactor; }
    RectTransform* rectTransform() const;

    // Every enabled canvas, in no particular order.
    static std::vector<Canvas*> AllCanvases();
    // Sizes the screen-space root canvases and runs the layout now.
    static void ForceUpdateCanvases();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void FitToScreen();
    float mScaleFactor = 1.0f;
};

}  // namespace ui
