/*
 * Cameras register themselves while enabled, and every lookup here goes through that shared list.
 * OnEnable adds a Ref and OnDisable removes it; allCameras drops dead Refs, filters and sorts, and
 * both main and GiveLayer build on its result. The coordinate methods all derive from
 * WorldToPixelMatrix, which reads the target's current size, so a conversion is valid only for the
 * target and position at that moment.
 */
#include "platform/graphics/Camera.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/World.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"

namespace graphics {

namespace {
std::vector<engine::Ref<Camera>>& Registered() {
    static std::vector<engine::Ref<Camera>> cameras;
    // The static initialiser adds the hook once, on first use, so World::Reset also empties this
    // list.
    static bool hooked = (engine::World::AddResetHook([] { Registered().clear(); }), true);
    (void)hooked;
    return cameras;
}
}  // namespace

int Camera::pixelWidth() const {
    RenderTexture* rt = targetTexture.get();
    return rt ? rt->width() : Screen::width();
}

int Camera::pixelHeight() const {
    RenderTexture* rt = targetTexture.get();
    return rt ? rt->height() : Screen::height();
}

float Camera::aspect() const {
    return pixelHeight() > 0 ? float(pixelWidth()) / float(pixelHeight()) : 1.0f;
}

engine::Matrix2D Camera::WorldToPixelMatrix() const {
    // The floor keeps the division finite for a zero or negative size.
    const float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    // Pixels per world unit: a 1000 pixel high target with size 5 gives 1000 / 10 = 100.
    const float s = pixelHeight() / (2.0f * size);
    const engine::Vector3 p = transform() ? transform()->position() : engine::Vector3{};
    return {s, 0, 0, s, pixelWidth() * 0.5f - p.x * s, pixelHeight() * 0.5f - p.y * s};
}

engine::Vector3 Camera::WorldToScreenPoint(engine::Vector3 world) const {
    const engine::Vector2 p = WorldToPixelMatrix().MultiplyPoint({world.x, world.y});
    return {p.x, p.y, world.z};
}

engine::Vector3 Camera::ScreenToWorldPoint(engine::Vector3 screen) const {
    const engine::Vector2 p = WorldToPixelMatrix().Inverse().MultiplyPoint({screen.x, screen.y});
    return {p.x, p.y, screen.z};
}

void Camera::Render() {
    Renderer::RenderCamera(*this);
}

Camera* Camera::main() {
    for (Camera* c : allCameras()) {
        if (c->gameObject() && c->gameObject()->CompareTag("MainCamera"))
            return c;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    auto& reg = Registered();
    // Dead Refs must go first, as the loop below dereferences each one.
    std::erase_if(reg, [](const engine::Ref<Camera>& r) { return !r; });
    for (const auto& r : reg) {
        if (r->isActiveAndEnabled())
            out.push_back(r.get());
    }
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

// Only cameras enabled at the time of the call lose the bit; one enabled later keeps its mask.
void Camera::GiveLayer(int layer, const Camera* owner) {
    for (Camera* c : allCameras()) {
        if (c != owner)
            c->cullingMask &= ~(1 << layer);
    }
}

void Camera::OnEnable() {
    auto& reg = Registered();
    if (std::find(reg.begin(), reg.end(), engine::Ref<Camera>(this)) == reg.end())
        reg.emplace_back(this);
}

void Camera::OnDisable() {
    auto& reg = Registered();
    std::erase(reg, engine::Ref<Camera>(this));
}

}  // namespace graphics
