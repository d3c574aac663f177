#include "platform/video/CameraInput.h"

#include "platform/engine/GameObject.h"
#include "platform/video/MP4Recorder.h"
#include "platform/video/RecordingClock.h"

namespace video {

CameraInput* CameraInput::Create(std::shared_ptr<MP4Recorder> recorder, graphics::Camera* camera,
                                 std::shared_ptr<RecordingClock> clock) {
    engine::GameObject* go = engine::GameObject::Create("CameraInput");
    go->SetActive(false);
    CameraInput* input = go->AddComponent<CameraInput>();
    input->mRecorder = std::move(recorder);
    input->mClock = std::move(clock);
    input->mCamera = camera;
    go->SetActive(true);
    return input;
}

void CameraInput::OnEnable() {
    if (mRecorder)
        StartCoroutine(CaptureEveryFrame());
}

engine::Task<> CameraInput::CaptureEveryFrame() {
    for (;;) {
        co_await engine::EndOfFrame();
        Capture();
    }
}

void CameraInput::Capture() {
    graphics::Camera* camera = mCamera;
    if (!camera || !mRecorder || !mClock || mRecorder->state() != MP4Recorder::State::Recording)
        return;
    graphics::RenderTexture* source = camera->targetTexture;
    if (!source || !camera->isActiveAndEnabled()) {
        const RecorderSettings& s = mRecorder->settings();
        if (!mTarget)
            mTarget = engine::Object::New<graphics::RenderTexture>(s.evenWidth(), s.evenHeight());
        engine::Ref<graphics::RenderTexture> previous = camera->targetTexture;
        camera->targetTexture = mTarget;
        camera->Render();
        camera->targetTexture = previous;
        source = mTarget;
    }
    if (mRecorder->CommitFrame(source->surface(), mClock->time()))
        ++mFrames;
}

void CameraInput::Dispose() {
    mRecorder.reset();
    engine::Object::Destroy(gameObject());
}

void CameraInput::OnDestroy() {
    if (mTarget)
        engine::Object::Destroy(mTarget.get());
    mRecorder.reset();
}

}  // namespace video
