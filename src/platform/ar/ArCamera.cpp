/*
 * Drives a camera feed from each engine update into two uses, marker search and a full-target
 * background. Update switches the source on or off, fetches its newest picture and passes it on; a
 * pass registered while the component is enabled draws the uploaded texture. mLastFrame tells new
 * pictures from old ones, while mUploadedFrame records which one the texture holds, so showing the
 * background again costs no needless upload.
 */
#include "platform/ar/ArCamera.h"

#include <algorithm>

#include "platform/ar/MarkerManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RenderPipeline.h"

namespace ar {

// The copy shares the source but starts with no last frame, texture or pass, so it registers its
// own pass and makes its own texture.
ArCamera::ArCamera(const ArCamera& other)
    : engine::Behaviour(other),
      mSource(other.mSource),
      mFocusMode(other.mFocusMode),
      mBackgroundVisible(other.mBackgroundVisible) {}

void ArCamera::SetFrameSource(std::shared_ptr<IFrameSource> source) {
    if (mSource && mSourceActive)
        mSource->SetActive(false);
    // The new source has not been switched on yet; with this false, the next Update activates it
    // if pictures are wanted.
    mSourceActive = false;
    mSource = std::move(source);
    mLastFrame.reset();
    if (mSource && mSource->FocusControl())
        mSource->FocusControl()->SetFocusMode(mFocusMode);
}

bool ArCamera::SetFocusMode(FocusMode mode) {
    mFocusMode = mode;
    IFocusControl* focus = mSource ? mSource->FocusControl() : nullptr;
    if (!focus || !focus->SupportsFocusMode(mode))
        return false;
    return focus->SetFocusMode(mode);
}

void ArCamera::SetBackgroundVisible(bool visible) {
    mBackgroundVisible = visible;
    if (auto* camera = GetComponent<graphics::Camera>())
        camera->SetEnabled(visible);
    // Update uploads only new pictures, so one that arrived while the background was hidden has to
    // be uploaded here.
    if (visible && mLastFrame)
        UploadBackground(mLastFrame);
}

void ArCamera::Update() {
    if (!mSource)
        return;
    // Pictures are wanted while they are shown or someone listens for markers.
    auto* markers = GetComponent<MarkerManager>();
    const bool wanted = mBackgroundVisible || (markers && markers->isActiveAndEnabled() && markers->callbackCount());
    if (wanted != mSourceActive) {
        mSourceActive = wanted;
        mSource->SetActive(wanted);
    }
    if (!wanted)
        return;
    std::shared_ptr<const camera::CameraFrame> frame = mSource->LatestFrame();
    // A new picture is a new frame object (a reopened device counts its frames from 1 again).
    if (!frame || !frame->Valid() || frame == mLastFrame)
        return;
    mLastFrame = frame;
    if (markers && markers->isActiveAndEnabled())
        markers->Submit(frame, engine::Time::timeAsDouble());
    if (mBackgroundVisible)
        UploadBackground(frame);
}

void ArCamera::UploadBackground(const std::shared_ptr<const camera::CameraFrame>& frame) {
    // The weak pointer does not keep the picture alive, and once expired it cannot match a new
    // frame that reuses the address.
    if (mUploadedFrame.lock() == frame && mTexture)
        return;
    if (!mTexture) {
        mTexture = engine::Object::New<ArPictureTexture>();
        mTexture->name = "ARCameraPicture";
    }
    mTexture->Show(*frame);
    mUploadedFrame = frame;
}

void ArCamera::DrawBackground(graphics::Camera& camera, graphics::Painter& painter) {
    if (camera.gameObject() != gameObject() || !mBackgroundVisible || !mTexture)
        return;
    const float w = static_cast<float>(painter.targetWidth()), h = static_cast<float>(painter.targetHeight());
    const float tw = static_cast<float>(mTexture->width()), th = static_cast<float>(mTexture->height());
    // Cover the target: crop the picture's longer side, keep its aspect.
    engine::Rect uv{0, 0, 1, 1};
    // A 1280 x 720 picture on a 720 x 720 target gives uv.width 1 / 1.778 = 0.5625 and uv.x
    // 0.21875, so the middle 720 columns fill the target.
    if (tw / th > w / h) {
        uv.width = (w / h) / (tw / th);
        uv.x = (1 - uv.width) / 2;
    } else {
        uv.height = (tw / th) / (w / h);
        uv.y = (1 - uv.height) / 2;
    }
    painter.SetView(engine::Matrix2D::Identity());
    painter.SetTransform(engine::Matrix2D::Identity());
    painter.DrawTexture(mTexture.get(), engine::Rect{0, 0, w, h}, uv);
}

void ArCamera::OnEnable() {
    // The id check stops a second registration; the pass captures a Ref instead of a bare pointer
    // and does nothing when that yields null.
    if (mPass < 0)
        mPass = graphics::RenderPipeline::AddPass(
            [ref = engine::Ref<ArCamera>(this)](graphics::Camera& camera, graphics::Painter& painter) {
                if (ArCamera* self = ref.get())
                    self->DrawBackground(camera, painter);
            },
            -100);
}

void ArCamera::OnDisable() {
    if (mPass >= 0)
        graphics::RenderPipeline::RemovePass(mPass);
    mPass = -1;
}

void ArCamera::OnDestroy() {
    if (mTexture)
        engine::Object::Destroy(mTexture.get());
    if (mSource && mSourceActive)
        mSource->SetActive(false);
    mSource.reset();
    mLastFrame.reset();
}

void ArCamera::RemapReferences(engine::ReferenceMap& map) {
    map(mTexture);
}

}  // namespace ar
