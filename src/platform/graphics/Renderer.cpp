#include "platform/graphics/Renderer.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/engine/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RenderPipeline.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/ShadedImageCache.h"

namespace graphics {

namespace {

// What a render texture camera drew last: its signature and the target's version right after.
struct LastDrawing {
    uint64_t signature = 0;
    const RenderTexture* target = nullptr;
    uint64_t targetVersion = 0;
};

struct State {
    int frames = 0;
    bool skip = true;
    bool redrawAll = true;
    bool screenValid = false;  // screenSignature describes the frame's pixels
    uint64_t screenSignature = 0;
    uint64_t screenVersion = 0;
    int camerasDrawn = 0;
    std::unordered_map<const Camera*, LastDrawing> cameras;
};

State& S() {
    static State s;
    static bool hooked = (engine::World::AddResetHook([] {
                              State fresh;
                              fresh.frames = s.frames;
                              fresh.skip = s.skip;
                              fresh.screenVersion = s.screenVersion + 1;
                              s = std::move(fresh);
                          }),
                          true);
    (void)hooked;
    return s;
}

bool ClearsTarget(const Camera& camera) {
    return camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox;
}

// The camera's settings and everything its passes would draw.
void AddCamera(PaintSignature& signature, Camera& camera) {
    signature.Add(static_cast<const void*>(&camera));
    signature.Add(static_cast<uint64_t>(camera.clearFlags));
    signature.Add(camera.backgroundColor);
    signature.Add(static_cast<const void*>(camera.targetTexture.get()));
    Painter recorder(signature, camera.pixelWidth(), camera.pixelHeight(), camera.WorldToPixelMatrix());
    RenderPipeline::RunCameraPasses(camera, recorder);
}

void DrawCamera(Camera& camera) {
    RenderTexture* rt = camera.targetTexture.get();
    const Surface target = rt ? rt->surface() : Screen::frame();
    if (!target)
        return;
    {
        Painter painter(target, camera.WorldToPixelMatrix());
        if (ClearsTarget(camera))
            painter.Clear(camera.backgroundColor);
        RenderPipeline::RunCameraPasses(camera, painter);
    }
    if (rt)
        rt->MarkChanged();
    ++S().camerasDrawn;
}

// Draws a render texture camera unless it would draw what its target already holds. Only a camera that
// clears its target and is the target's one camera can be judged alone.
void DrawCameraIfChanged(Camera& camera, bool judgeable) {
    State& s = S();
    RenderTexture* rt = camera.targetTexture.get();
    if (!judgeable || !s.skip || !ClearsTarget(camera)) {
        s.cameras.erase(&camera);
        DrawCamera(camera);
        return;
    }
    PaintSignature signature;
    AddCamera(signature, camera);
    auto it = s.cameras.find(&camera);
    if (!s.redrawAll && it != s.cameras.end() && it->second.signature == signature.value() && it->second.target == rt &&
        it->second.targetVersion == rt->version())
        return;
    DrawCamera(camera);
    s.cameras[&camera] = {signature.value(), rt, rt->version()};
}

}  // namespace

void Renderer::RenderCamera(Camera& camera) {
    if (!camera.targetTexture) {
        S().screenValid = false;  // drawn outside a frame: the next frame redraws the screen
        ++S().screenVersion;
    }
    DrawCamera(camera);
}

void Renderer::RenderFrame() {
    State& s = S();
    s.camerasDrawn = 0;
    const std::vector<Camera*> cameras = Camera::allCameras();
    std::unordered_map<const RenderTexture*, int> camerasPerTarget;
    size_t firstScreen = cameras.size();
    bool interleaved = false;  // a render texture camera draws after a screen camera
    for (size_t i = 0; i < cameras.size(); ++i) {
        if (const RenderTexture* rt = cameras[i]->targetTexture.get()) {
            ++camerasPerTarget[rt];
            interleaved = interleaved || i > firstScreen;
        } else if (firstScreen == cameras.size()) {
            firstScreen = i;
        }
    }
    auto drawTextureCamera = [&](Camera& camera) {
        DrawCameraIfChanged(camera, camerasPerTarget[camera.targetTexture.get()] == 1);
    };
    for (size_t i = 0; i < firstScreen; ++i)
        drawTextureCamera(*cameras[i]);

    const Surface frame = Screen::frame();
    bool keepScreen = false;
    if (s.skip && !interleaved) {
        PaintSignature signature;
        for (size_t i = firstScreen; i < cameras.size(); ++i)
            AddCamera(signature, *cameras[i]);
        {
            Painter recorder(signature, frame.width(), frame.height());
            RenderPipeline::RunOverlayPasses(recorder);
        }
        keepScreen = !s.redrawAll && s.screenValid && signature.value() == s.screenSignature;
        s.screenSignature = signature.value();
        s.screenValid = true;
    } else {
        s.screenValid = false;
    }
    if (!keepScreen) {
        {
            Painter clear(frame);
            clear.Clear(engine::Color::black());
        }
        for (size_t i = firstScreen; i < cameras.size(); ++i) {
            if (cameras[i]->targetTexture) {
                drawTextureCamera(*cameras[i]);
            } else {
                DrawCamera(*cameras[i]);
            }
        }
        {
            Painter overlay(frame);
            RenderPipeline::RunOverlayPasses(overlay);
        }
        ++s.screenVersion;
        // Cached pictures age only while the screen is drawn, so a still frame does not drop what it shows.
        ShadedImageCache::EndFrame();
    }
    // Forget cameras that are gone, so a new camera at the same address starts afresh.
    std::erase_if(s.cameras, [&](const auto& entry) {
        return std::find(cameras.begin(), cameras.end(), entry.first) == cameras.end();
    });
    s.redrawAll = false;
    ++s.frames;
}

int Renderer::frameCount() {
    return S().frames;
}

void Renderer::RedrawAll() {
    S().redrawAll = true;
}

void Renderer::SetSkipUnchanged(bool skip) {
    S().skip = skip;
}

bool Renderer::skipUnchanged() {
    return S().skip;
}

uint64_t Renderer::screenVersion() {
    return S().screenVersion;
}

int Renderer::camerasDrawn() {
    return S().camerasDrawn;
}

}  // namespace graphics
