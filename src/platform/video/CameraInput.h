#pragma once
// Feeds a camera's picture to a recorder once a frame, at the end of the frame. A camera that renders into a
// texture is read from it (the recorder scales it to the video size), and drawn into it first when the
// renderer did not run this frame; any other camera is drawn into a texture of the video size for the
// recorder alone. Lives on a hidden object of its own until disposed.
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/RenderTexture.h"

namespace video {

class MP4Recorder;
class RecordingClock;

class CameraInput : public engine::Behaviour {
public:
    static CameraInput* Create(std::shared_ptr<MP4Recorder> recorder, graphics::Camera* camera,
                               std::shared_ptr<RecordingClock> clock);
    // Stops capturing and removes the input's object.
    void Dispose();

    // Captures the camera's current picture now (the end-of-frame task calls this).
    void Capture();
    int framesCaptured() const { return mFrames; }

    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Task<> CaptureEveryFrame();

    std::shared_ptr<MP4Recorder> mRecorder;
    std::shared_ptr<RecordingClock> mClock;
    engine::Ref<graphics::Camera> mCamera;
    engine::Ref<graphics::RenderTexture> mTarget;
    int mFrames = 0;
    int mRendererFrames = -1;  // the renderer's frame count at the last capture
};

}  // namespace video
