#pragma once
// An orthographic camera: renders the world-space trees on the layers of its culling mask, and the canvases
// that name it, into its target texture or the screen. Cameras render by depth, lowest first.
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Matrix2D.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"
#include "platform/graphics/RenderTexture.h"

namespace graphics {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public engine::Behaviour {
public:
    Camera() = default;
    Camera(const Camera& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<Camera, engine::Behaviour>(&Camera::orthographic, &Camera::orthographicSize,
                                                         &Camera::clearFlags, &Camera::backgroundColor,
                                                         &Camera::cullingMask, &Camera::depth, &Camera::targetTexture);
    }

    bool orthographic = true;                                    // the renderer draws every camera orthographically
    float orthographicSize = 5.0f;                               // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;  // Skybox clears like SolidColor
    engine::Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    int cullingMask = -1;  // bit n selects object layer n
    float depth = 0.0f;
    engine::Ref<RenderTexture> targetTexture;  // none: the screen

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }

    // World (y up) to target pixels (origin bottom-left, y up), from the camera's position and size.
    engine::Matrix2D WorldToPixelMatrix() const;
    engine::Vector3 WorldToScreenPoint(engine::Vector3 world) const;
    engine::Vector3 ScreenToWorldPoint(engine::Vector3 screen) const;

    // Renders this camera now (clear, then every render pass), as the Renderer does each frame.
    void Render();

    // The enabled camera tagged "MainCamera", else nullptr.
    static Camera* main();
    // Enabled cameras on active objects, by depth (stable for equal depths).
    static std::vector<Camera*> allCameras();
    // Leaves `layer` to `owner`: every other enabled camera stops drawing it (trees kept for one camera).
    static void GiveLayer(int layer, const Camera* owner);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace graphics
