#pragma once
// Re-triggers auto-focus every few seconds on the camera it watches: a single triggered focus, then back to
// continuous focus a second later. Cameras without focus controls are left alone.
#include "platform/camera/CameraTexture.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

class CameraAutofocus : public engine::Behaviour {
public:
    static constexpr float CONTINIOUS_AUTO_FOCUS_TRIGGER_DELAY = 1.0f;

    float m_LastAutoFocusTimeDone = 0;
    float m_AutoFocusTriggerIntervalInSec = 3;

    // The camera to focus; without one, the camera of a DeviceCamera on the same object.
    void SetCamera(camera::CameraTexture* aCamera) { mCamera = aCamera; }

    void Start() override;
    void Update() override;
    void RemapReferences(engine::ReferenceMap& map) override;

private:
    engine::Task<> TriggerFocus();
    camera::CameraSource* Source() const;

    engine::Ref<camera::CameraTexture> mCamera;
};
