#pragma once
// Keeps what its object and the objects under it draw as one picture, for a subtree that moves, turns or zooms
// as a whole while its content stays (a comic page under a travelling camera): each frame then costs one
// picture instead of every photo, mask, sticker and text again.
//
// Every frame the subtree is recorded (not drawn) in the picture's own space; the picture is redrawn only when
// that recording changed and then stayed the same for a frame, so a subtree that keeps changing (a fade) is
// drawn directly meanwhile. The picture has one pixel per local unit, or the power of two at or above the
// subtree's on-screen scale when that is larger, so zooming in redraws it rarely; where it would have to be
// larger than `maxSide` pixels, the subtree is drawn directly. Only the object's rect (plus `margin`) is kept.
#include <cstdint>
#include <functional>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Matrix2D.h"
#include "platform/graphics/Surface.h"

namespace graphics {
class Painter;
}

namespace ui {

class RasterCache : public engine::Behaviour {
public:
    RasterCache() = default;
    // A copy keeps the settings, not the picture.
    RasterCache(const RasterCache& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<RasterCache, engine::Behaviour>(&RasterCache::maxSide, &RasterCache::margin);
    }

    int maxSide = 4096;  // pixels
    float margin = 0;    // local units kept around the rect

    // Draws the subtree through the picture; false when it must be drawn directly. `drawContents` draws the
    // object's own graphic and its children with the painter's transform as the object's local space.
    bool Draw(graphics::Painter& painter, const engine::Matrix2D& world,
              const std::function<void(graphics::Painter&, const engine::Matrix2D&)>& drawContents);

    // How often the picture was drawn anew (tests check the cache).
    int redraws() const { return mRedraws; }
    bool holdsPicture() const { return static_cast<bool>(mPicture); }

    void Update() override;
    void OnDisable() override;

private:
    void Release();

    graphics::Surface mPicture;
    uint64_t mPictureSignature = 0;
    uint64_t mStamp = 0;
    uint64_t mLastSignature = 0;
    uint64_t mLastDrawnFrame = 0;
    int mRedraws = 0;
};

}  // namespace ui
