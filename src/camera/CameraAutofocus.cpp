#include "camera/CameraAutofocus.h"

#include "camera/DeviceCamera.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Time.h"

void CameraAutofocus::Start() {
    m_LastAutoFocusTimeDone = engine::Time::time();
}

void CameraAutofocus::Update() {
    const float now = engine::Time::time();
    if (now - m_LastAutoFocusTimeDone >= m_AutoFocusTriggerIntervalInSec) {
        m_LastAutoFocusTimeDone = now;
        StartCoroutine(TriggerFocus());
    }
}

camera::CameraSource* CameraAutofocus::Source() const {
    camera::CameraTexture* texture = mCamera.get();
    if (!texture) {
        if (auto* device = GetComponent<DeviceCamera>())
            texture = device->cameraTexture();
    }
    return texture ? texture->source() : nullptr;
}

engine::Task<> CameraAutofocus::TriggerFocus() {
    if (auto* source = Source())
        source->SetFocusMode(camera::FocusMode::Triggered);
    co_await engine::Seconds(CONTINIOUS_AUTO_FOCUS_TRIGGER_DELAY);
    if (auto* source = Source())
        source->SetFocusMode(camera::FocusMode::Continuous);
}

void CameraAutofocus::RemapReferences(engine::ReferenceMap& map) {
    map(mCamera);
    engine::Behaviour::RemapReferences(map);
}
