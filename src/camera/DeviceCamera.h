#pragma once
// Shows the camera on its raw image, optionally chroma-keyed against a background (drawn at the size the screen
// shows it), and on Stop composites the current frame into a work target of the camera's size and freezes it into
// a still that the raw image keeps showing (the panel view takes the object over afterwards). Once it holds a still it
// never opens the camera again, nor does any copy of it. A picture from the computer can take the camera's place: it
// is keyed, composited and frozen exactly as a camera frame is.
#include <string>
#include <vector>

#include "platform/camera/CameraTexture.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"

class DeviceCamera : public engine::Behaviour {
public:
    static constexpr float kDefaultThreshold = 0.81f;
    static constexpr float kPi = 3.1415927f;

    DeviceCamera() = default;
    // A copy (a comic copied for playback) shares the still but owns no camera, material or target.
    DeviceCamera(const DeviceCamera& other);

    bool greenScreenSelected = false;

    camera::CameraTexture* cameraTexture() const { return mCameraTexture.get(); }
    ui::RawImage* rawImage() const { return _rawImage.get(); }
    graphics::Texture2D* texture2D() const { return _releaseTexture.get(); }
    float chromaThreshold() const { return _chromaThreshold; }
    float rotation() const { return _rotation; }
    // The camera's current picture while the object is active and a camera is open; empty otherwise.
    std::vector<engine::Color32> pixels() const;
    // Whether there is a picture to take: a picture is shown, or the camera delivers real frames (more pixels
    // than the 16 x 16 placeholder), without copying them.
    bool deliversFrames() const;
    // Start-up has finished: the camera is open and delivering, or it is known that none will be.
    bool startedUp() const { return mStartedUp; }

    // The size of a still, turned as the camera is turned: the camera's own while it delivers frames, else the
    // size it is asked for.
    int stillWidth() const;
    int stillHeight() const;
    // The same size as the child sees it (width and height swapped when the camera is mounted on its side); a
    // picture given to ShowPicture has this size.
    void UprightStillSize(int& width, int& height) const;
    // Shows the picture (upright, UprightStillSize) in place of the camera; the camera keeps running unseen. The
    // component owns the texture from here on.
    void ShowPicture(graphics::Texture2D* upright);
    bool showingPicture() const { return bool(_picture); }
    // Shows the live camera again and lets the picture go (nothing while no camera is open).
    void ShowCamera();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Composites the current frame into the work target, then waits one frame.
    engine::Task<> TakePicture();
    // One compositing step: the raw image's texture through its material into the work target.
    void Composite();
    // Composites the current frame and freezes it into the still, which the raw image then shows.
    void Stop();
    // Stops the camera and releases what only the live picture needed; the still stays.
    void CleanUp();
    void ChangeBackground(graphics::Texture2D* newTexture);
    // A copy of the texture turned to the camera's orientation.
    graphics::Texture2D* FixRotation(graphics::Texture2D* source);
    // Re-applies rotation, mirroring and aspect ratio from the current camera.
    void FixRotation();
    void ToggleChromaKey();
    void AdjustChromaThreshold(float value);

    void RemapReferences(engine::ReferenceMap& map) override;

    // Configured: the still's shader and the live keying shader.
    std::string _shader = "Quillmoor/Still";
    std::string _greenShader = "Quillmoor/ChromaKey";

private:
    engine::Task<> StartUp();
    float KeyingThreshold() const { return greenScreenSelected ? _chromaThreshold : 0.0f; }
    void ApplyOrientation();
    void ReleaseLive(bool destroyingObject);
    int RotationAngle() const;
    // A copy of the texture turned to the camera's orientation.
    graphics::Texture2D* Turned(graphics::Texture2D* source) const;
    // The keying material and the work target, made for the still size when they are missing or of another size.
    void PrepareLive(int width, int height);
    void ReleasePicture();

    engine::Ref<camera::CameraTexture> mCameraTexture;
    engine::Ref<ui::RawImage> _rawImage;
    engine::Ref<ui::AspectRatioFitter> _aspectFitter;
    engine::Ref<graphics::Material> _baseMaterial;
    engine::Ref<graphics::RenderTexture> _tempRender;
    engine::Ref<graphics::Texture2D> _releaseTexture;
    engine::Ref<graphics::Texture2D> _rotationFixedTexture;
    // The picture shown instead of the camera, turned to the camera's orientation.
    engine::Ref<graphics::Texture2D> _picture;
    float _chromaThreshold = kDefaultThreshold;
    float _rotation = 0;
    bool mStartedUp = false;
    // What the work target last received in picture mode (texture and material versions): a still picture is
    // composited again only when something about it changed.
    uint64_t mCompositedTexture = 0, mCompositedMaterial = 0;
};
