#pragma once
// The hidden companion of the rendering screen: it owns the travelling camera that plays the comic's pages once,
// with their panel sounds mixed into the music channel, and the camera the video is filmed with.
#include "platform/engine/Ref.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/ui/Mask.h"
#include "presentation/CameraTravelling.h"
#include "screens/BaseScreen.h"

class PopupRenderingCanvas : public BaseScreen {
public:
    PopupRenderingCanvas() = default;
    PopupRenderingCanvas(const PopupRenderingCanvas& other) = default;

    engine::Ref<CameraTravelling> m_TravelingCamera;
    engine::Ref<graphics::Camera> renderCamera;
    engine::Ref<ui::Mask> mask;

    // Makes the comic scene object look as its video does: the editor's panel numbers and empty-panel icons
    // hidden, and the comic's title written on the cover in place of its localised placeholder.
    static void PrepareForVideo(engine::GameObject& comic);
    // Starts the travel across every page.
    void StartAnimation();
    // Films into `target`, cleared to the comic's background colour; nullptr stops filming into a texture.
    void SetRenderTarget(graphics::RenderTexture* target);
    // The travel is over: the rendering screen stops recording.
    void OnTravelComplete();

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;

private:
    engine::Ref<engine::GameObject> mStage;  // holds the travelling camera while it plays
};
