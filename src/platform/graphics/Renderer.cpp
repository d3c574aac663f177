#include "platform/graphics/Renderer.h"

#include "platform/graphics/Camera.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RenderPipeline.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/ShadedImageCache.h"

namespace graphics {

namespace {
int gFrames = 0;
}

void Renderer::RenderCamera(Camera& camera) {
    RenderTexture* rt = camera.targetTexture.get();
    const Surface target = rt ? rt->surface() : Screen::frame();
    if (!target)
        return;
    {
        Painter painter(target, camera.WorldToPixelMatrix());
        if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
            painter.Clear(camera.backgroundColor);
        }
        RenderPipeline::RunCameraPasses(camera, painter);
    }
    if (rt)
        rt->MarkChanged();
}

void Renderer::RenderFrame() {
    const Surface frame = Screen::frame();
    {
        Painter clear(frame);
        clear.Clear(engine::Color::black());
    }
    for (Camera* camera : Camera::allCameras())
        RenderCamera(*camera);
    {
        Painter overlay(frame);
        RenderPipeline::RunOverlayPasses(overlay);
    }
    ShadedImageCache::EndFrame();
    ++gFrames;
}

int Renderer::frameCount() {
    return gFrames;
}

}  // namespace graphics
