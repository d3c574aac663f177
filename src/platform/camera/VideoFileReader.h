#pragma once
// Reads the pictures of a video file in order with FFmpeg's libraries, starting over at the end.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/camera/CameraFrame.h"

namespace camera {

class VideoFileReader {
public:
    // Nullptr with the reason when the file holds no video stream that decodes.
    static std::unique_ptr<VideoFileReader> Open(const std::filesystem::path& file, std::string& error);
    ~VideoFileReader();

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    // Pictures per second as the file states it (30 when it states none).
    double frameRate() const { return mFrameRate; }
    // The next picture into `frame` (of the video's size); after the last one the first comes again. False
    // with the reason when the file cannot be read any more.
    bool Next(CameraFrame& frame, std::string& error);

private:
    VideoFileReader() = default;
    bool Receive(CameraFrame& frame, bool& got, std::string& error);
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    int mWidth = 0, mHeight = 0;
    double mFrameRate = 30;
};

}  // namespace camera
