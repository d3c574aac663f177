#pragma once
// The AR camera: while pictures are wanted (shown, or markers listened for), takes the newest picture of its
// frame source every engine frame, hands it to the marker manager, and, while its background is shown, draws it to
// cover the whole target behind everything else (the camera object's graphics camera renders first; the UI camera must
// then clear nothing).
#include <memory>

#include "platform/ar/ArPictureTexture.h"
#include "platform/ar/FocusMode.h"
#include "platform/ar/IFrameSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace graphics {
class Camera;
class Painter;
}  // namespace graphics

namespace ar {

class ArCamera : public engine::Behaviour {
public:
    ArCamera() = default;
    ArCamera(const ArCamera& other);

    void SetFrameSource(std::shared_ptr<IFrameSource> source);
    IFrameSource* frameSource() const { return mSource.get(); }

    // Focus: applied to the source's focus controls when it has them; remembered either way.
    bool SetFocusMode(FocusMode mode);
    FocusMode focusMode() const { return mFocusMode; }

    // Shows or hides the camera picture behind the interface.
    void SetBackgroundVisible(bool visible);
    bool backgroundVisible() const { return mBackgroundVisible; }
    // The picture the background shows (null before the first picture arrived).
    ArPictureTexture* backgroundTexture() const { return mTexture.get(); }

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

private:
    void UploadBackground(const std::shared_ptr<const camera::CameraFrame>& frame);
    void DrawBackground(graphics::Camera& camera, graphics::Painter& painter);

    std::shared_ptr<IFrameSource> mSource;
    FocusMode mFocusMode = FocusMode::Normal;
    bool mBackgroundVisible = false;
    bool mSourceActive = false;
    std::shared_ptr<const camera::CameraFrame> mLastFrame;
    std::weak_ptr<const camera::CameraFrame> mUploadedFrame;  // the picture the background texture shows
    engine::Ref<ArPictureTexture> mTexture;
    int mPass = -1;
};

}  // namespace ar
