#pragma once
// Re-triggers auto-focus every few seconds on the marker scan's camera: one triggered focus, then continuous
// focus again a second later. The AR camera passes both to the device's focus controls where it has them.
#include "platform/ar/ArCamera.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

class CameraAutofocus : public engine::Behaviour {
public:
    static constexpr float CONTINIOUS_AUTO_FOCUS_TRIGGER_DELAY = 1.0f;

    float m_LastAutoFocusTimeDone = 0;
    float m_AutoFocusTriggerIntervalInSec = 3;
    // Configured: the AR camera to focus; without one, the AR camera on this object or else in the scene.
    engine::Ref<ar::ArCamera> m_ArCamera;

    void Start() override;
    void Update() override;
    void RemapReferences(engine::ReferenceMap& map) override;

private:
    engine::Task<> TriggerFocus();
    ar::ArCamera* Camera() const;
};
