#pragma once
// A camera that shows a file: a PNG or JPEG picture held steady, or a video played in a loop at its own frame
// rate (paced by game time). The frames have the file's own size.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/camera/CameraSource.h"
#include "platform/camera/VideoFileReader.h"

namespace camera {

class FileCamera final : public CameraSource {
public:
    static constexpr const char* kPrefix = "file:";

    static CameraDevice Device(const std::filesystem::path& file);
    // Nullptr with the reason when the file is missing or is neither a picture nor a video.
    static std::unique_ptr<FileCamera> Open(CameraDevice device, std::string& error);

    bool isVideo() const { return mVideo != nullptr; }
    void Update(double gameTime) override;
    void Stop() override { mStopped = true; }

private:
    explicit FileCamera(CameraDevice device) : CameraSource(std::move(device)) {}

    std::shared_ptr<CameraFrame> mStill;
    std::unique_ptr<VideoFileReader> mVideo;
    double mStart = -1;
    int64_t mDecoded = 0;
    bool mStopped = false;
};

}  // namespace camera
