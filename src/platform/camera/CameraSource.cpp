/*
 * Passes frames from whichever thread produces them to the main thread through a single slot,
 * mNewest. A producer acquires a frame, fills it outside the lock and publishes it; a frame
 * published before the last one was taken replaces it. The mutex guards the slot, the pool and the
 * loss reason.
 */
#include "platform/camera/CameraSource.h"

#include "platform/engine/Debug.h"

namespace camera {

std::shared_ptr<const CameraFrame> CameraSource::TakeNewestFrame() {
    std::shared_ptr<const CameraFrame> frame;
    std::string lostReason;
    {
        std::lock_guard lock(mMutex);
        frame = std::move(mNewest);
        mNewest.reset();
        if (mLost.load() && !mLossLogged) {
            mLossLogged = true;
            lostReason = mLostReason;
        }
    }
    // Logged after the lock is released, so a producer never waits on the log.
    if (!lostReason.empty())
        engine::Debug::LogWarning(UnavailableMessage(mDevice.id, lostReason));
    return frame;
}

std::string CameraSource::UnavailableMessage(const std::string& cameraId, const std::string& reason) {
    return "Camera '" + cameraId + "' is not available: " + reason +
           ". The picture stays as it was; check the camera or choose another with --camera.";
}

std::shared_ptr<CameraFrame> CameraSource::AcquireFrame(int width, int height) {
    constexpr size_t kPoolSize = 3;
    std::lock_guard lock(mMutex);
    for (auto& f : mPool) {
        // A count of one means that only the pool still holds the frame, so nobody can be reading
        // it.
        if (f.use_count() == 1 && f->width == width && f->height == height)
            return f;
    }
    auto frame = std::make_shared<CameraFrame>(width, height);
    // Drops just the pool's reference; current holders keep the evicted frame alive.
    if (mPool.size() >= kPoolSize)
        mPool.erase(mPool.begin());
    mPool.push_back(frame);
    return frame;
}

void CameraSource::Publish(std::shared_ptr<CameraFrame> frame) {
    std::lock_guard lock(mMutex);
    frame->index = ++mPublished;
    mNewest = std::move(frame);
}

void CameraSource::MarkLost(std::string reason) {
    std::lock_guard lock(mMutex);
    if (mLost.load())
        return;
    mLostReason = reason.empty() ? "it stopped answering" : std::move(reason);
    mLost.store(true);
}

}  // namespace camera
