/*
 * Keeps camera and overlay passes in one list sorted by order. Both Run methods walk a copy of it
 * and call the entries that hold their kind of function, so the two kinds share one set of handles
 * and one sort order. A world reset empties the list.
 */
#include "platform/graphics/RenderPipeline.h"

#include <algorithm>
#include <vector>

#include "platform/engine/World.h"

namespace graphics {

namespace {
struct Pass {
    int handle;
    int order;
    RenderPipeline::CameraPass camera;
    RenderPipeline::OverlayPass overlay;
};
std::vector<Pass>& Passes() {
    static std::vector<Pass> passes;
    static bool hooked = (engine::World::AddResetHook([] { passes.clear(); }), true);
    (void)hooked;
    return passes;
}
int Add(Pass pass) {
    static int next = 0;
    // Handles go on counting after a reset, so one kept from before it cannot remove a newer pass.
    pass.handle = ++next;
    auto& passes = Passes();
    // Finds the place after equal orders: with 0, 0, 5 in the list, a new 0 goes in at index 2.
    auto at = std::upper_bound(passes.begin(), passes.end(), pass.order,
                               [](int order, const Pass& p) { return order < p.order; });
    passes.insert(at, std::move(pass));
    return next;
}
}  // namespace

int RenderPipeline::AddPass(CameraPass pass, int order) {
    return Add({0, order, std::move(pass), {}});
}
int RenderPipeline::AddOverlayPass(OverlayPass pass, int order) {
    return Add({0, order, {}, std::move(pass)});
}

void RenderPipeline::RemovePass(int handle) {
    std::erase_if(Passes(), [&](const Pass& p) { return p.handle == handle; });
}

void RenderPipeline::RemoveAllPasses() {
    Passes().clear();
}

void RenderPipeline::RunCameraPasses(Camera& camera, Painter& painter) {
    const std::vector<Pass> passes = Passes();  // a pass may add or remove passes
    for (const Pass& p : passes) {
        if (p.camera)
            p.camera(camera, painter);
    }
}

void RenderPipeline::RunOverlayPasses(Painter& painter) {
    // Copied as for cameras: a pass removed during the run is still called this time, and an added
    // one waits for the next run.
    const std::vector<Pass> passes = Passes();
    for (const Pass& p : passes) {
        if (p.overlay)
            p.overlay(painter);
    }
}

}  // namespace graphics
