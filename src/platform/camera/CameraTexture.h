#pragma once
// The live picture of a camera as a texture that images and materials can show. Before the first frame it is
// a 16 x 16 black placeholder; afterwards it has the camera's size and shows the newest frame, whose pixels its
// surface shares (the frame stays alive while anything holds the surface). Owners call Update once a frame
// (drawing does too; further calls in the same frame do nothing).
#include <memory>
#include <vector>

#include "platform/camera/CameraDevice.h"
#include "platform/camera/CameraSource.h"
#include "platform/engine/Color.h"
#include "platform/graphics/Texture.h"

namespace camera {

class CameraTexture final : public graphics::Texture {
public:
    static constexpr int kPlaceholderSize = 16;

    CameraTexture(CameraDevice device, int requestedWidth, int requestedHeight, int requestedFPS);
    ~CameraTexture() override;

    const CameraDevice& device() const { return mDevice; }
    const std::string& deviceName() const { return mDevice.name; }
    // Opens the camera (logging why when it cannot); false when it did not open.
    bool Play();
    // Closes the camera; the last picture stays.
    void Stop();
    bool isPlaying() const { return mSource != nullptr && !mSource->lost(); }
    // The camera went away while playing.
    bool lost() const { return mSource != nullptr && mSource->lost(); }
    int videoRotationAngle() const { return mDevice.rotationAngle; }
    bool videoVerticallyMirrored() const { return mDevice.verticallyMirrored; }
    bool didUpdateThisFrame() const;

    void Update();
    // The current picture, straight RGBA bottom row first (the placeholder's 256 pixels before a frame came).
    std::vector<engine::Color32> GetPixels32() const;
    // The newest frame, or nullptr before the first.
    const std::shared_ptr<const CameraFrame>& frame() const { return mFrame; }
    // The source while playing (focus controls), else nullptr.
    CameraSource* source() const { return mSource.get(); }

    const graphics::Surface& surface() override;
    bool live() const override { return true; }

protected:
    void OnTearDown() override { Stop(); }

private:
    // A surface over the frame's own pixels that keeps the frame alive.
    static graphics::Surface SurfaceOver(const std::shared_ptr<const CameraFrame>& frame);

    CameraDevice mDevice;
    CameraRequest mRequest;
    std::unique_ptr<CameraSource> mSource;
    std::shared_ptr<const CameraFrame> mFrame;
    graphics::Surface mSurface;
    int mUpdatedFrame = -1;
    int mNewFrameAt = -1;
};

}  // namespace camera
