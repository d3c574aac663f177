#pragma once
// A running camera. Sources deliver frames either on a worker thread (devices) or when the main thread calls
// Update with the game time (file and synthetic cameras, so they are deterministic); the main thread only
// ever takes the newest frame. A camera that goes away is "lost": it delivers nothing more, the last picture
// stays, and the loss is logged once on the main thread.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/camera/CameraDevice.h"
#include "platform/camera/CameraFrame.h"

namespace camera {

enum class FocusMode { Continuous, Triggered };

class CameraSource {
public:
    explicit CameraSource(CameraDevice device) : mDevice(std::move(device)) {}
    virtual ~CameraSource() = default;
    CameraSource(const CameraSource&) = delete;
    CameraSource& operator=(const CameraSource&) = delete;

    const CameraDevice& device() const { return mDevice; }
    // The size of the frames this source delivers (fixed once it is open).
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    int frameRate() const { return mFrameRate; }

    // Main thread, once a frame: sources paced by game time produce their frame here.
    virtual void Update(double gameTime) { (void)gameTime; }
    // The newest frame not taken yet, else nullptr. Logs the loss of the camera the first time it is seen.
    std::shared_ptr<const CameraFrame> TakeNewestFrame();
    bool lost() const { return mLost.load(); }
    // Stops delivering; returns without waiting on the device.
    virtual void Stop() {}
    // Switches the focus mode where the camera has focus controls; false where it has none.
    virtual bool SetFocusMode(FocusMode mode) {
        (void)mode;
        return false;
    }

    // The one message for a camera that cannot be used, whether unplugged, unreadable or never there.
    static std::string UnavailableMessage(const std::string& cameraId, const std::string& reason);

protected:
    void SetFormat(int width, int height, int frameRate) {
        mWidth = width;
        mHeight = height;
        mFrameRate = frameRate;
    }
    // Any thread: a frame of this size to fill, reusing one that nobody holds any more.
    std::shared_ptr<CameraFrame> AcquireFrame(int width, int height);
    // Any thread: hands over a finished frame, replacing one that was not taken yet.
    void Publish(std::shared_ptr<CameraFrame> frame);
    // Any thread: the camera went away for `reason`.
    void MarkLost(std::string reason);

private:
    CameraDevice mDevice;
    int mWidth = 0, mHeight = 0, mFrameRate = 0;
    std::mutex mMutex;
    std::shared_ptr<const CameraFrame> mNewest;
    std::vector<std::shared_ptr<CameraFrame>> mPool;
    uint64_t mPublished = 0;
    std::string mLostReason;
    std::atomic<bool> mLost{false};
    bool mLossLogged = false;
};

}  // namespace camera
