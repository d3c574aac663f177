/*
 * Commits a camera's picture to a recorder at the end of each frame, stamped with the clock's
 * time. Create wires the component up, OnEnable starts the coroutine, and Capture either takes the
 * picture already drawn or renders the camera itself.
 */
#include "platform/video/CameraInput.h"

#include "platform/engine/GameObject.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/ShadedImageCache.h"
#include "platform/video/MP4Recorder.h"
#include "platform/video/RecordingClock.h"

namespace video {

CameraInput* CameraInput::Create(std::shared_ptr<MP4Recorder> recorder, graphics::Camera* camera,
                                 std::shared_ptr<RecordingClock> clock) {
    engine::GameObject* go = engine::GameObject::Create("CameraInput");
    // Kept inactive until the fields are set: OnEnable starts the capture only if it finds a
    // recorder.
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
        // Waits for the end of the frame so that any regular drawing of the camera is already
        // done.
        co_await engine::EndOfFrame();
        Capture();
    }
}

void CameraInput::Capture() {
    graphics::Camera* camera = mCamera;
    if (!camera || !mRecorder || !mClock || mRecorder->state() != MP4Recorder::State::Recording)
        return;
    // The renderer drew the camera's target this frame only if it ran and the camera is on; otherwise (the
    // headless host, or a host that skips drawing while recording) the input draws the camera itself.
    const bool rendererRan = graphics::Renderer::frameCount() != mRendererFrames;
    mRendererFrames = graphics::Renderer::frameCount();
    graphics::RenderTexture* source = camera->targetTexture;
    // A camera without a target texture is drawn again even if the renderer ran, because there is
    // no texture to read from.
    if (!source || !rendererRan || !camera->isActiveAndEnabled()) {
        if (!source) {
            const RecorderSettings& s = mRecorder->settings();
            if (!mTarget)
                mTarget = engine::Object::New<graphics::RenderTexture>(s.evenWidth(), s.evenHeight());
            source = mTarget;
        }
        // The target is lent for this one render and put back, so a camera that had none has none
        // again.
        engine::Ref<graphics::RenderTexture> previous = camera->targetTexture;
        camera->targetTexture = source;
        camera->Render();
        camera->targetTexture = previous;
        if (!rendererRan)
            graphics::ShadedImageCache::EndFrame();
    }
    // Only frames the recorder accepts are counted.
    if (mRecorder->CommitFrame(source->surface(), mClock->time()))
        ++mFrames;
}

void CameraInput::Dispose() {
    // Released before the destroy, so a Capture that still runs in between returns early.
    mRecorder.reset();
    engine::Object::Destroy(gameObject());
}

void CameraInput::OnDestroy() {
    // Only the texture made here is destroyed; the camera's own target is left alone.
    if (mTarget)
        engine::Object::Destroy(mTarget.get());
    mRecorder.reset();
}

}  // namespace video
