/*
 * Compares game time with the last trigger on every update and, once the interval has passed,
 * starts a coroutine that triggers one focus and then returns the camera to continuous focus.
 */
#include "camera/CameraAutofocus.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Time.h"

void CameraAutofocus::Start() {
    m_LastAutoFocusTimeDone = engine::Time::time();
}

void CameraAutofocus::Update() {
    const float now = engine::Time::time();
    if (now - m_LastAutoFocusTimeDone >= m_AutoFocusTriggerIntervalInSec) {
        // Stamped at the trigger, not at the end of the coroutine: with a 3 s interval and a 1 s
        // delay, continuous focus runs for about 2 s.
        m_LastAutoFocusTimeDone = now;
        StartCoroutine(TriggerFocus());
    }
}

ar::ArCamera* CameraAutofocus::Camera() const {
    if (m_ArCamera)
        return m_ArCamera.get();
    if (auto* own = GetComponent<ar::ArCamera>())
        return own;
    return engine::GameObject::FindObjectOfType<ar::ArCamera>();
}

engine::Task<> CameraAutofocus::TriggerFocus() {
    if (ar::ArCamera* camera = Camera())
        camera->SetFocusMode(ar::FocusMode::TriggerAuto);
    co_await engine::Seconds(CONTINIOUS_AUTO_FOCUS_TRIGGER_DELAY);
    // Looked up again because the camera may have gone during the wait.
    if (ar::ArCamera* camera = Camera())
        camera->SetFocusMode(ar::FocusMode::ContinuousAuto);
}

void CameraAutofocus::RemapReferences(engine::ReferenceMap& map) {
    map(m_ArCamera);
    engine::Behaviour::RemapReferences(map);
}
