/*
 * Plays a file as if it were a camera. Opening looks at the content, not the extension: a PNG or
 * JPEG is decoded once up front, and anything else goes to the video reader. Updating then either
 * publishes the still a single time or decodes as many video pictures as game time has made due. A
 * decoding error marks the camera lost, after which updates do nothing.
 */
#include "platform/camera/FileCamera.h"

#include <cmath>

#include "platform/camera/CameraFormats.h"
#include "platform/engine/Files.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/JpegCodec.h"
#include "platform/graphics/PngCodec.h"

namespace camera {

namespace {
// Open reads the file before it knows its kind, so this limit is passed for videos too.
constexpr uint64_t kMaxPictureBytes = 256ull << 20;
// Pictures decoded in one frame at most, so a long pause never turns into a burst of decoding.
constexpr int64_t kMaxCatchUp = 4;
}  // namespace

CameraDevice FileCamera::Device(const std::filesystem::path& file) {
    CameraDevice d;
    d.name = file.filename().string();
    // Open strips the same prefix to get the path back, so the two must change together.
    d.id = std::string(kPrefix) + file.string();
    return d;
}

std::unique_ptr<FileCamera> FileCamera::Open(CameraDevice device, std::string& error) {
    const std::filesystem::path file = device.id.substr(std::string_view(kPrefix).size());
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "there is no file at '" + file.string() + "'";
        return nullptr;
    }
    std::unique_ptr<FileCamera> cam(new FileCamera(std::move(device)));
    auto head = engine::Files::ReadAll(file, kMaxPictureBytes);
    if (!head) {
        error = "the file '" + file.string() + "' cannot be read";
        return nullptr;
    }
    if (graphics::PngCodec::IsPng(*head) || graphics::JpegCodec::IsJpeg(*head)) {
        graphics::DecodedImage image;
        if (!graphics::ImageDecoder::Decode(*head, image, error)) {
            error = "the picture '" + file.string() + "' does not decode (" + error + ")";
            return nullptr;
        }
        cam->mStill = std::make_shared<CameraFrame>();
        CameraFormats::BottomUpToFrame(image.pixels, image.width, image.height, *cam->mStill);
        cam->SetFormat(image.width, image.height, 30);
        return cam;
    }
    // Frees the file's bytes before the video reader opens the file again by its path.
    head.reset();
    std::string why;
    cam->mVideo = VideoFileReader::Open(file, why);
    if (!cam->mVideo) {
        error = "'" + file.string() + "': " + why;
        return nullptr;
    }
    cam->SetFormat(cam->mVideo->width(), cam->mVideo->height(), int(std::lround(cam->mVideo->frameRate())));
    return cam;
}

void FileCamera::Update(double gameTime) {
    if (mStopped || lost())
        return;
    if (mStill) {
        // For a still, mDecoded only serves as the flag that it has been published.
        if (mStill.use_count() == 1 && mDecoded == 0) {
            mDecoded = 1;
            Publish(mStill);
        }
        return;
    }
    if (mStart < 0)
        mStart = gameTime;
    // Number of pictures that should have been decoded by now, counting the first at once: 0.1 s
    // after the start at 25 pictures a second, floor(2.5) + 1 = 3.
    const int64_t due = int64_t(std::floor((gameTime - mStart) * mVideo->frameRate())) + 1;
    if (due <= mDecoded)
        return;
    // Skipped pictures are counted without being read. With 3 decoded and 53 due, the count jumps
    // to 49 and four are decoded, so the video resumes near where it paused.
    mDecoded = std::max(mDecoded, due - kMaxCatchUp);
    auto frame = AcquireFrame(width(), height());
    std::string error;
    // Each pass overwrites the same frame, so only the newest picture is published.
    while (mDecoded < due) {
        if (!mVideo->Next(*frame, error)) {
            MarkLost(error);
            return;
        }
        ++mDecoded;
    }
    Publish(std::move(frame));
}

}  // namespace camera
