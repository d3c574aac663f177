#pragma once
// A camera without hardware: the toys' pictures from the content folder drift slowly in front of a green
// cloth that is lit unevenly, with mild sensor noise, so keying has real work to do. Every frame is a pure
// function of its frame number (game time x frame rate), so runs repeat exactly.
#include <memory>
#include <string>
#include <vector>

#include "platform/camera/CameraFormats.h"
#include "platform/camera/CameraSource.h"
#include "platform/graphics/Surface.h"

namespace camera {

class SyntheticCamera final : public CameraSource {
public:
    static constexpr const char* kId = "synthetic";
    // The sizes it offers, as a webcam would; the nearest to the request is used.
    static constexpr FrameSize kSizes[] = {{640, 480}, {1280, 720}, {1920, 1080}};
    // The key green of the cloth where the light is even.
    static constexpr uint32_t kClothColour = 0xff1ab03au;

    static CameraDevice Device();
    SyntheticCamera(CameraDevice device, CameraRequest request);

    // Makes the synthetic cameras opened from now on draw their first `count` frames when they open and then show
    // those in a loop, so that a benchmark's frame times leave out the drawing of the test picture (0: each frame
    // is drawn when it is due, as always).
    static void DrawFramesAhead(int count);

    void Update(double gameTime) override;
    void Stop() override { mStopped = true; }

    // The picture of frame `n` (also what Update delivers for that frame).
    void Render(uint64_t n, CameraFrame& frame) const;
    // Whether the cloth shows at (x, y) of frame `n`, away from every toy and its shadow.
    bool IsCloth(uint64_t n, int x, int y) const;

private:
    struct Toy {
        graphics::Surface picture;
        double period = 10, phase = 0;
    };
    void ToyBox(size_t k, uint64_t n, int& x, int& y) const;

    graphics::Surface mBackdrop;
    std::vector<Toy> mToys;
    std::vector<int8_t> mNoise;
    std::vector<std::shared_ptr<CameraFrame>> mAhead;
    int64_t mLastFrame = -1;
    bool mStopped = false;
};

}  // namespace camera
