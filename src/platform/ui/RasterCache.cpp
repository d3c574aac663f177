#include "platform/ui/RasterCache.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/Painter.h"
#include "platform/graphics/Renderer.h"
#include "platform/ui/RectTransform.h"

namespace ui {

namespace {

// A picture not drawn for this many frames in which the renderer drew something is let go; a still screen keeps
// it, so the next frame that moves costs no redraw of the picture.
constexpr uint64_t kFramesKept = 2;

uint64_t NextStamp() {
    static uint64_t stamp = 0x5a17c0de00000000ull;
    return ++stamp;
}

}  // namespace

bool RasterCache::Draw(graphics::Painter& painter, const engine::Matrix2D& world,
                       const std::function<void(graphics::Painter&, const engine::Matrix2D&)>& drawContents) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (painter.recording() || !rt)
        return false;
    engine::Rect r = rt->rect();
    r = {r.x - margin, r.y - margin, r.width + 2 * margin, r.height + 2 * margin};
    if (r.width <= 0 || r.height <= 0)
        return false;
    const engine::Matrix2D device = painter.view() * world;
    const float onScreen =
        std::max(device.MultiplyVector({1, 0}).magnitude(), device.MultiplyVector({0, 1}).magnitude());
    if (!(onScreen > 0) || !std::isfinite(onScreen))
        return false;
    // At least one pixel per unit where that fits, so a subtree that zooms in from afar is drawn only once.
    const float longest = std::max(r.width, r.height);
    float scale = std::exp2(std::ceil(std::log2(onScreen)));
    if (scale < 1 && longest <= maxSide)
        scale = 1;
    if (longest * double(scale) > maxSide)
        return false;
    const int width = std::max(1, static_cast<int>(std::ceil(r.width * scale)));
    const int height = std::max(1, static_cast<int>(std::ceil(r.height * scale)));
    // The picture's pixels, origin bottom-left, over the kept rect.
    const engine::Matrix2D view{scale, 0, 0, scale, -r.x * scale, -r.y * scale};

    graphics::PaintSignature signature;
    {
        graphics::Painter recorder(signature, width, height, view);
        drawContents(recorder, engine::Matrix2D::Identity());
    }
    const bool stable = signature.value() == mLastSignature;
    mLastSignature = signature.value();
    mLastDrawnFrame = graphics::Renderer::drawingFrames();
    if (!mPicture || signature.value() != mPictureSignature) {
        if (!stable) {
            // Changing: drawn directly until it holds still; the old picture is of no more use.
            Release();
            return false;
        }
        if (!mPicture || mPicture.width() != width || mPicture.height() != height)
            mPicture = graphics::Surface(width, height);
        else
            mPicture.Fill(0);
        {
            graphics::Painter picturePainter(mPicture, view);
            drawContents(picturePainter, engine::Matrix2D::Identity());
        }
        mPicture.Flush();
        mPictureSignature = signature.value();
        mStamp = NextStamp();
        ++mRedraws;
    }
    painter.SetTransform(world);
    painter.DrawSurface(mPicture, mStamp, r);
    return true;
}

void RasterCache::Update() {
    if (mPicture && graphics::Renderer::drawingFrames() - mLastDrawnFrame > kFramesKept)
        Release();
}

void RasterCache::OnDisable() {
    Release();
}

void RasterCache::Release() {
    mPicture = graphics::Surface();
    mPictureSignature = 0;
}

}  // namespace ui
