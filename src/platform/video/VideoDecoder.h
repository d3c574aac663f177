#pragma once
// Reads a video file with FFmpeg: its pictures as premultiplied ARGB surfaces at the video's size and its sound
// as interleaved float samples in the format asked for, one piece at a time in file order.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/Surface.h"

namespace video {

class VideoDecoder {
public:
    enum class Item { Picture, Sound, End, Error };

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens the file; its sound (if any) is converted to `sampleRate` and `channels`. Without `pictures` only the
    // sound is decoded (and the other way round). False with the reason.
    bool Open(const std::filesystem::path& file, std::string& error, int sampleRate, int channels, bool pictures = true,
              bool sound = true);
    // The next picture or block of sound; End after the last, Error (see error()) when the file is damaged.
    Item Next();

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    double frameRate() const { return mFrameRate; }
    double duration() const { return mDuration; }
    bool hasSound() const;
    // The last picture Next returned, and the second of the video it shows from.
    const graphics::Surface& picture() const { return mPicture; }
    double pictureTime() const { return mPictureTime; }
    // The last block of sound Next returned.
    std::span<const float> samples() const { return mSamples; }
    const std::string& error() const { return mError; }

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    int mWidth = 0, mHeight = 0;
    double mFrameRate = 0, mDuration = 0, mPictureTime = 0;
    graphics::Surface mPicture;
    std::vector<float> mSamples;
    std::string mError;
};

}  // namespace video
