/*
 * Manages a surface that exists from construction, can be dropped by Release and is made again by
 * surface() when next needed. The active target and the pool of released temporaries live in one
 * shared state, which a world reset empties. Code that changes the pixels must report it through
 * Touch, as Clear and Release do here.
 */
#include "platform/graphics/RenderTexture.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/graphics/PixelConvert.h"

namespace graphics {

namespace {
struct State {
    engine::Ref<RenderTexture> active;
    // A pooled texture can be destroyed while it waits, so readers must expect empty refs.
    std::vector<engine::Ref<RenderTexture>> pool;  // released temporaries, for reuse
};
State& S() {
    static State s;
    static bool hooked = (engine::World::AddResetHook([] { S() = State{}; }), true);
    (void)hooked;
    return s;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format) : mDepth(depth) {
    (void)format;
    // Checked before the surface is allocated.
    if (!IsValidSize(width, height)) {
        throw std::invalid_argument("RenderTexture: size " + std::to_string(width) + " x " + std::to_string(height) +
                                    " is not positive or exceeds " + std::to_string(kMaxDimension) +
                                    " pixels a side; pass a smaller size");
    }
    SetSize(width, height);
    mSurface = Surface(width, height);
}

// Clone gives the copy its own pixels; a copy of a released texture has none until surface() makes
// them.
RenderTexture::RenderTexture(const RenderTexture& other)
    : Texture(other), mDepth(other.mDepth), mSurface(other.mSurface ? other.mSurface.Clone() : Surface()) {}

bool RenderTexture::Create() {
    // Existing pixels are kept, so a repeated call does not wipe a drawing.
    if (!mSurface)
        mSurface = Surface(width(), height());
    return true;
}

void RenderTexture::Release() {
    mSurface = Surface();
    Touch();
}

const Surface& RenderTexture::surface() {
    Create();
    return mSurface;
}

void RenderTexture::Clear(engine::Color color) {
    // The surface holds premultiplied pixels, so the straight colour is converted first. Going
    // through surface() also brings back released pixels.
    surface().Fill(PixelConvert::Premultiply(engine::Color32::From(color)));
    Touch();
}

RenderTexture* RenderTexture::active() {
    return S().active.get();
}
void RenderTexture::SetActive(RenderTexture* target) {
    S().active = target;
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depth) {
    auto& pool = S().pool;
    for (size_t i = 0; i < pool.size(); ++i) {
        RenderTexture* rt = pool[i].get();
        // Only an exact size match is reused; depth plays no part.
        if (rt && rt->width() == width && rt->height() == height) {
            pool.erase(pool.begin() + static_cast<long>(i));
            // Wipes what the previous user drew, so a reused texture starts transparent.
            rt->Clear(engine::Color::clear());
            return rt;
        }
    }
    return engine::Object::New<RenderTexture>(width, height, depth);
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    if (!engine::IsAlive(texture))
        return;
    auto& pool = S().pool;
    // Sweeps out refs whose textures have died, so they do not pile up in the pool.
    std::erase_if(pool, [](const engine::Ref<RenderTexture>& r) { return !r; });
    pool.emplace_back(texture);
}

}  // namespace graphics
