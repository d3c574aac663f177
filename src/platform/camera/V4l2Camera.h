#pragma once
// A real webcam through libv4l2. It captures YUYV or motion JPEG at the offered size nearest to the request
// on a worker thread that waits on the device with poll, so neither it nor the main thread ever blocks on a
// camera that stops answering; an unplugged camera is reported as lost and its last picture stays.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/camera/CameraFormats.h"
#include "platform/camera/CameraSource.h"

namespace camera {

class V4l2Camera final : public CameraSource {
public:
    // The capture devices under /dev that offer a picture format we convert; others are skipped with a log line.
    static std::vector<CameraDevice> Devices();
    // Whether the device opens as a capture device with a usable format, without starting it.
    static bool Probe(const CameraDevice& device, std::string& error);
    // Nullptr with the reason when the device cannot be opened or offers no usable format.
    static std::unique_ptr<V4l2Camera> Open(CameraDevice device, CameraRequest request, std::string& error);
    ~V4l2Camera() override;

    void Stop() override;
    bool SetFocusMode(FocusMode mode) override;

private:
    struct Buffer {
        void* start = nullptr;
        size_t length = 0;
    };
    explicit V4l2Camera(CameraDevice device) : CameraSource(std::move(device)) {}
    void Capture();
    void Convert(const Buffer& buffer, size_t used);

    int mFd = -1;
    int mWake = -1;
    uint32_t mPixelFormat = 0;
    int mStride = 0;
    std::vector<Buffer> mBuffers;
    std::thread mWorker;
    std::atomic<bool> mStopping{false};
    bool mStopped = false;
};

}  // namespace camera
