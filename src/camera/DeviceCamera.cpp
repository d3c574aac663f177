/*
 * Runs a photo from live camera to frozen still. Start opens the camera unless a still is already
 * held, and StartUp waits for real frames before it builds the keying material and work target
 * that the raw image and Composite share. Frames then flow from the raw image's texture through
 * its material into the target, which Stop reads back into the still. CleanUp belongs after Stop,
 * because what it may destroy depends on what the raw image shows by then. A picture given to
 * ShowPicture takes the same path in place of the camera texture.
 */
#include "camera/DeviceCamera.h"

#include "comic/ComicManager.h"
#include "platform/camera/CameraAuthorization.h"
#include "platform/camera/Cameras.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/FocusManager.h"

namespace {
constexpr int kRequestedFrameRate = 30;
}

// The camera, material, target, picture and start-up flag keep their defaults here, so the copy
// has nothing live of its own to release. The raw image and aspect fitter are copied as they stand
// and go through RemapReferences like the other references.
DeviceCamera::DeviceCamera(const DeviceCamera& other)
    : engine::Behaviour(other),
      greenScreenSelected(other.greenScreenSelected),
      _shader(other._shader),
      _greenShader(other._greenShader),
      _rawImage(other._rawImage),
      _aspectFitter(other._aspectFitter),
      _releaseTexture(other._releaseTexture),
      _chromaThreshold(other._chromaThreshold),
      _rotation(other._rotation) {}

// This reads the camera even while a picture is shown in its place, and gives an empty list when
// there is a picture but no camera.
std::vector<engine::Color32> DeviceCamera::pixels() const {
    if (!gameObject()->activeInHierarchy() || !mCameraTexture)
        return {};
    return mCameraTexture->GetPixels32();
}

bool DeviceCamera::deliversFrames() const {
    if (!gameObject()->activeInHierarchy())
        return false;
    if (_picture)
        return true;
    // The placeholder has 16 * 16 = 256 pixels, so the comparison must be strict: 256 is refused,
    // 640 * 480 = 307200 passes. Widening before the multiplication keeps the product from
    // overflowing an int.
    return mCameraTexture && int64_t(mCameraTexture->width()) * mCameraTexture->height() > 256;
}

int DeviceCamera::stillWidth() const {
    if (mCameraTexture && int64_t(mCameraTexture->width()) * mCameraTexture->height() > 256)
        return mCameraTexture->width();
    // Without real frames the width comes from a default camera request, so callers get a usable
    // size before, or without, a camera. stillHeight falls back the same way, which keeps the two
    // a matching pair.
    return camera::CameraRequest{}.width;
}

int DeviceCamera::stillHeight() const {
    if (mCameraTexture && int64_t(mCameraTexture->width()) * mCameraTexture->height() > 256)
        return mCameraTexture->height();
    return camera::CameraRequest{}.height;
}

// A camera delivering 1280 x 720 at an angle of 90 gives 720 x 1280 here; at 0 or 180 the size
// stays 1280 x 720.
void DeviceCamera::UprightStillSize(int& width, int& height) const {
    const int angle = RotationAngle();
    const bool onItsSide = angle == 90 || angle == 270;
    width = onItsSide ? stillHeight() : stillWidth();
    height = onItsSide ? stillWidth() : stillHeight();
}

void DeviceCamera::Start() {
    // A picture that was taken (and every copy of it: page copies for playback, thumbnails, the cover) shows its
    // still and never opens the camera again.
    if (_releaseTexture)
        return;
    StartCoroutine(StartUp());
}

engine::Task<> DeviceCamera::StartUp() {
    _rawImage = GetComponent<ui::RawImage>();
    _aspectFitter = GetComponent<ui::AspectRatioFitter>();
    gameObject()->tag = "AnimateableImage";

    const bool granted = co_await camera::CameraAuthorization::Request();
    if (!granted) {
        engine::Debug::Log("DeviceCamera: no camera may be used, so none is shown");
        // Each early exit sets this flag too, so code waiting on startedUp() does not wait forever
        // for a camera that will not come.
        mStartedUp = true;
        co_return;
    }
    // The first camera that does not face the user, else the default (first) one.
    const auto devices = camera::Cameras::devices();
    if (devices.empty()) {
        mStartedUp = true;
        co_return;
    }
    const camera::CameraDevice* chosen = &devices.front();
    for (const auto& d : devices) {
        if (!d.isFrontFacing) {
            chosen = &d;
            break;
        }
    }
    auto* texture = engine::Object::New<camera::CameraTexture>(*chosen, graphics::Screen::width(),
                                                               graphics::Screen::height(), kRequestedFrameRate);
    // The texture is stored in the member only once it plays, so a camera that fails to start is
    // destroyed here and the other methods never see it.
    if (!texture->Play()) {
        engine::Object::Destroy(texture);
        mStartedUp = true;
        co_return;
    }
    mCameraTexture = texture;

    co_await engine::Until([this] {
        // ReleaseLive may clear the camera during the wait; the wait then ends, and the check
        // after it leaves before anything touches the missing texture.
        if (!mCameraTexture)
            return true;
        mCameraTexture->Update();
        return mCameraTexture->width() != camera::CameraTexture::kPlaceholderSize &&
               mCameraTexture->height() != camera::CameraTexture::kPlaceholderSize;
    });
    mStartedUp = true;
    if (!mCameraTexture)
        co_return;

    // A picture chosen meanwhile stays on show; the camera waits behind it.
    if (!_picture) {
        // Only now is the true frame size known. Preparing earlier would size the work target
        // after the placeholder.
        PrepareLive(mCameraTexture->width(), mCameraTexture->height());
        if (_rawImage) {
            _rawImage->SetTexture(mCameraTexture.get());
            _rawImage->SetMaterial(_baseMaterial.get());
        }
    }
    ApplyOrientation();
    // The comic remembers how its photos are turned; the mirroring only drives the material.
    if (ComicManager::IsInstantiated()) {
        if (ComicData* comic = ComicManager::Instance()->currentComic()) {
            // ApplyOrientation has just written this value, in radians: a camera turned by 90
            // degrees stores about 1.571.
            comic->cameraRotation = _baseMaterial->GetFloat("_Rotation");
            comic->cameraScale = 1;
        }
    }
}

int DeviceCamera::RotationAngle() const {
    return mCameraTexture ? mCameraTexture->videoRotationAngle() : 0;
}

// The material is made once and outlives a change of size, so a background already set on it is
// kept; only the target is replaced when width or height differ.
void DeviceCamera::PrepareLive(int width, int height) {
    if (!_baseMaterial) {
        _baseMaterial = engine::Object::New<graphics::Material>(_greenShader);
        _baseMaterial->EnableKeyword("_SecondaryTexture");
        _baseMaterial->SetFloat("_thresh", KeyingThreshold());
    }
    if (_tempRender && (_tempRender->width() != width || _tempRender->height() != height)) {
        engine::Object::Destroy(_tempRender.get());
        _tempRender = nullptr;
    }
    if (!_tempRender)
        _tempRender = engine::Object::New<graphics::RenderTexture>(width, height, 24);
}

// Without a camera the angle is 0 and the scale 1, so a picture is then shown exactly as it was
// given.
void DeviceCamera::ApplyOrientation() {
    if (!mCameraTexture && !_picture)
        return;
    const int angle = RotationAngle();
    _rotation = float(angle) * kPi / 180.0f;
    if (_baseMaterial) {
        _baseMaterial->SetFloat("_Rotation", _rotation);
        _baseMaterial->SetFloat("_Scale", mCameraTexture && mCameraTexture->videoVerticallyMirrored() ? -1.0f : 1.0f);
    }
    if (_aspectFitter) {
        // The picture comes first because it is what the raw image shows. It is already stored in
        // the camera's orientation, so the same swap fits both: 1280 x 720 at 90 degrees gives 720
        // / 1280 = 0.5625, at 0 degrees about 1.78.
        const float w = float(_picture ? _picture->width() : mCameraTexture->width());
        const float h = float(_picture ? _picture->height() : mCameraTexture->height());
        _aspectFitter->SetAspectMode(ui::AspectRatioFitter::AspectMode::EnvelopeParent);
        _aspectFitter->SetAspectRatio(angle == 90 || angle == 270 ? h / w : w / h);
    }
}

void DeviceCamera::FixRotation() {
    ApplyOrientation();
}

void DeviceCamera::Update() {
    if (!mCameraTexture && !_picture)
        return;
    if (mCameraTexture)
        mCameraTexture->Update();
    // Space presses the control that has the keyboard focus instead, when one has it.
    if (engine::Input::GetKeyDown(engine::KeyCode::Space) && !ui::FocusManager::HasFocus())
        ToggleChromaKey();
}

engine::Task<> DeviceCamera::TakePicture() {
    Composite();
    co_await engine::NextFrame();
}

void DeviceCamera::Composite() {
    if (_tempRender && _rawImage) {
        graphics::Material* rendering = _rawImage->material();
        // The threshold is written before the versions are read below, so they describe the
        // material as the blit will use it.
        if (rendering)
            rendering->SetFloat("_thresh", KeyingThreshold());
        if (_baseMaterial)
            _baseMaterial->SetFloat("_thresh", KeyingThreshold());
        // Only picture mode may skip the work; a live camera is composited on every call, since
        // its frame may have changed.
        if (_picture) {
            const uint64_t texture = _rawImage->texture() ? _rawImage->texture()->version() : 0;
            const uint64_t material = rendering ? rendering->version() : 0;
            if (texture == mCompositedTexture && material == mCompositedMaterial)
                return;
            mCompositedTexture = texture;
            mCompositedMaterial = material;
        }
        // The active target is shared state, so the previous one is put back after the blit.
        graphics::RenderTexture* previous = graphics::RenderTexture::active();
        graphics::RenderTexture::SetActive(_tempRender.get());
        // No clear first: the blit replaces every pixel of the target, transparent ones included.
        graphics::Graphics::Blit(_rawImage->texture(), _tempRender.get(), rendering);
        graphics::RenderTexture::SetActive(previous);
    }
}

// Without a work target there is nothing to freeze, and the raw image is left as it was. Otherwise
// the still takes the target's size, which PrepareLive matched to the camera or the picture.
void DeviceCamera::Stop() {
    if (!_tempRender)
        return;
    // The live picture is shaded only where the screen shows it; the still is keyed at the camera's size (a
    // picture from the computer already composited is not composited again).
    Composite();
    const int w = _tempRender->width(), h = _tempRender->height();
    auto* still = engine::Object::New<graphics::Material>(_shader);
    auto* texture = engine::Object::New<graphics::Texture2D>(w, h, graphics::TextureFormat::RGB24, false);
    still->SetMainTexture(texture);
    still->SetFloat("_thresh", KeyingThreshold());
    // The still is shown turned and mirrored as the live picture was.
    if (_baseMaterial) {
        still->SetFloat("_Rotation", _baseMaterial->GetFloat("_Rotation"));
        still->SetFloat("_Scale", _baseMaterial->GetFloat("_Scale"));
    }

    graphics::RenderTexture* previous = graphics::RenderTexture::active();
    // ReadPixels takes its pixels from the active target, so the work target has to be active
    // until the read is done.
    graphics::RenderTexture::SetActive(_tempRender.get());
    texture->ReadPixels({0, 0, float(w), float(h)}, 0, 0);
    texture->Apply();
    graphics::RenderTexture::SetActive(previous);

    // Moving the raw image to the still's own material and texture is what lets a later CleanUp
    // destroy the live material and the picture.
    if (_rawImage) {
        _rawImage->SetMaterial(still);
        _rawImage->SetTexture(texture);
    }
    // Holding the still also marks the object as taken: Start returns early for it and for its
    // copies.
    _releaseTexture = texture;
    _rotation = float(RotationAngle()) * kPi / 180.0f;
}

void DeviceCamera::CleanUp() {
    // The live picture's resources are released here rather than merely forgotten, so that every photo
    // taken does not leave a camera-sized target and material behind.
    ReleaseLive(false);
}

// With destroyingObject false, whatever the raw image still shows is spared; with true everything
// live goes, as the object itself is ending.
void DeviceCamera::ReleaseLive(bool destroyingObject) {
    if (mCameraTexture) {
        mCameraTexture->Stop();
        engine::Object::Destroy(mCameraTexture.get());
    }
    // The live material stays while the raw image still shows it (no still was taken).
    if (_baseMaterial && (destroyingObject || !_rawImage || _rawImage->material() != _baseMaterial.get()))
        engine::Object::Destroy(_baseMaterial.get());
    if (_tempRender)
        engine::Object::Destroy(_tempRender.get());
    if (_rotationFixedTexture)
        engine::Object::Destroy(_rotationFixedTexture.get());
    if (_picture && (destroyingObject || !_rawImage || _rawImage->texture() != _picture.get()))
        ReleasePicture();
    // The picture is not cleared here: ReleasePicture clears it when it is destroyed, and one
    // still on show stays held.
    mCameraTexture = nullptr;
    _baseMaterial = nullptr;
    _tempRender = nullptr;
    _rotationFixedTexture = nullptr;
}

void DeviceCamera::ChangeBackground(graphics::Texture2D* newTexture) {
    if ((!mCameraTexture && !_picture) || !engine::IsAlive(newTexture))
        return;
    // The background is turned to match the frames, which lie on their side at 90 and 270 degrees.
    graphics::Texture2D* turned = FixRotation(newTexture);
    graphics::Material* rendering = _rawImage ? _rawImage->material() : nullptr;
    if (rendering) {
        rendering->EnableKeyword("_SecondaryTexture");
        rendering->SetTexture("_SecondaryTexture", turned);
    }
    // The raw image may be showing a material other than the live one, so both receive the
    // background.
    if (_baseMaterial)
        _baseMaterial->SetTexture("_SecondaryTexture", turned);
}

graphics::Texture2D* DeviceCamera::FixRotation(graphics::Texture2D* source) {
    // The previous turned copy is dropped, unless it is the source itself, whose pixels are still
    // to be read.
    if (_rotationFixedTexture && _rotationFixedTexture.get() != source)
        engine::Object::Destroy(_rotationFixedTexture.get());
    _rotationFixedTexture = nullptr;
    if (!engine::IsAlive(source)) {
        engine::Debug::LogWarning("DeviceCamera: the background's pixels cannot be read; it is used unturned");
        return source;
    }
    _rotationFixedTexture = Turned(source);
    return _rotationFixedTexture.get();
}

// The result is a new texture even when no turn is needed, so FixRotation can later destroy its
// copy without touching the caller's texture.
graphics::Texture2D* DeviceCamera::Turned(graphics::Texture2D* source) const {
    const std::vector<engine::Color32> src = source->GetPixels32();
    const int W = source->width(), H = source->height();
    const int angle = RotationAngle();
    graphics::Texture2D* result;
    if (angle == 90 || angle == 270) {
        engine::Debug::Log("Rotated");
        result = engine::Object::New<graphics::Texture2D>(H, W);
        engine::Color32* out = result->mutableData();
        const size_t last = size_t(W) * H - 1;
        for (int i = 0; i < H; ++i) {
            for (int j = 0; j < W; ++j) {
                const size_t s = size_t(i) * W + j;
                // Source row i becomes column H - 1 - i and column j becomes row j. With W = 3, H
                // = 2 and pixels 0 1 2 / 3 4 5, an angle of 90 gives 3 0 / 4 1 / 5 2. For 270 the
                // source is read from its end, giving 2 5 / 1 4 / 0 3.
                out[size_t(H - 1 - i) + size_t(j) * H] = src[angle == 90 ? s : last - s];
            }
        }
    } else {
        result = engine::Object::New<graphics::Texture2D>(W, H);
        result->SetPixels32(src);
    }
    result->Apply();
    return result;
}

void DeviceCamera::ShowPicture(graphics::Texture2D* upright) {
    if (!engine::IsAlive(upright))
        return;
    const int angle = RotationAngle();
    graphics::Texture2D* picture = upright;
    // An upright 720 x 1280 picture becomes 1280 x 720 here, like the camera's own frames, and the
    // material's rotation then turns it upright again on screen. The upright original is destroyed
    // because the component owns it and only the turned copy is kept.
    if (angle == 90 || angle == 270) {
        picture = Turned(upright);
        engine::Object::Destroy(upright);
    }
    ReleasePicture();
    _picture = picture;
    PrepareLive(picture->width(), picture->height());
    if (_rawImage) {
        _rawImage->SetTexture(picture);
        _rawImage->SetMaterial(_baseMaterial.get());
    }
    ApplyOrientation();
    // Forgetting the versions keeps those of an earlier picture from making Composite skip this
    // one.
    mCompositedTexture = mCompositedMaterial = 0;
    Composite();
}

void DeviceCamera::ShowCamera() {
    if (!mCameraTexture)
        return;
    // The picture must go before ApplyOrientation runs, which would otherwise take the aspect
    // ratio from it instead of the camera.
    ReleasePicture();
    PrepareLive(mCameraTexture->width(), mCameraTexture->height());
    if (_rawImage) {
        _rawImage->SetTexture(mCameraTexture.get());
        _rawImage->SetMaterial(_baseMaterial.get());
    }
    ApplyOrientation();
}

void DeviceCamera::ReleasePicture() {
    if (_picture)
        engine::Object::Destroy(_picture.get());
    _picture = nullptr;
}

void DeviceCamera::ToggleChromaKey() {
    engine::Debug::Log("And we toggle");
    greenScreenSelected = !greenScreenSelected;
    if (_rawImage && _rawImage->material())
        _rawImage->material()->SetFloat("_thresh", KeyingThreshold());
}

// While the green screen is off the value is only remembered; the material keeps receiving 0 until
// the key is switched on.
void DeviceCamera::AdjustChromaThreshold(float value) {
    _chromaThreshold = value;
    if (_rawImage && _rawImage->material())
        _rawImage->material()->SetFloat("_thresh", KeyingThreshold());
}

void DeviceCamera::OnDestroy() {
    ReleaseLive(true);
    // The still is let go but not destroyed, because copies of this object share it.
    _releaseTexture = nullptr;
}

// Every engine reference this class holds is passed to the map; a newly added one belongs here as
// well.
void DeviceCamera::RemapReferences(engine::ReferenceMap& map) {
    map(mCameraTexture);
    map(_rawImage);
    map(_aspectFitter);
    map(_baseMaterial);
    map(_tempRender);
    map(_releaseTexture);
    map(_rotationFixedTexture);
    map(_picture);
    engine::Behaviour::RemapReferences(map);
}
