#pragma once
// A frame source that shows one picture until it is given another: for tools, tests and a camera-less desktop.
#include <memory>
#include <utility>

#include "platform/ar/IFrameSource.h"

namespace ar {

class StillFrameSource : public IFrameSource {
public:
    StillFrameSource() = default;
    explicit StillFrameSource(camera::CameraFrame frame) { SetFrame(std::move(frame)); }

    // Shows `frame` from now on, as a new picture.
    void SetFrame(camera::CameraFrame frame) {
        frame.index = ++mIndex;
        mFrame = std::make_shared<const camera::CameraFrame>(std::move(frame));
    }
    void Clear() { mFrame.reset(); }
    std::shared_ptr<const camera::CameraFrame> LatestFrame() override { return mFrame; }

private:
    std::shared_ptr<const camera::CameraFrame> mFrame;
    uint64_t mIndex = 0;
};

}  // namespace ar
