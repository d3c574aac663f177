/*
 * Draws a frame: cameras with a render texture go to their targets, and the remaining cameras plus
 * the overlay passes go into one PaintList for the screen. Before drawing, the same passes are
 * recorded into a signature, and a match with the last drawing lets the old pixels stand. Two
 * lists take turns, so the new one can be compared with the one before and just the changed
 * rectangles painted. What is remembered between frames lives in one State, which writes from
 * outside RenderFrame must mark as stale.
 */
#include "platform/graphics/Renderer.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/engine/World.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/PaintList.h"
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
    // Starts true so that the first frame is drawn in full.
    bool redrawAll = true;
    bool screenValid = false;  // screenSignature describes the frame's pixels
    uint64_t screenSignature = 0;
    uint64_t screenVersion = 0;
    int camerasDrawn = 0;
    uint64_t drawingFrames = 0;
    std::unordered_map<const Camera*, LastDrawing> cameras;
    // The screen's list of this frame and of the frame before, whose pixels the screen frame holds when valid.
    PaintList lists[2];
    // Index of the list to fill next; the other one holds the last drawn screen.
    int current = 0;
    bool previousValid = false;
    std::vector<PixelRect> changes;
};

State& S() {
    static State s;
    // A reset starts the screen afresh; the counts and the choice to keep still frames go on.
    static bool hooked = (engine::World::AddResetHook([] {
                              s.redrawAll = true;
                              s.screenValid = false;
                              s.screenSignature = 0;
                              // The version goes up rather than back to 0, so a host that
                              // remembers an older number still sees a change.
                              ++s.screenVersion;
                              s.camerasDrawn = 0;
                              s.cameras.clear();
                              for (PaintList& list : s.lists)
                                  list.Reset(0, 0);
                              s.previousValid = false;
                              s.changes.clear();
                          }),
                          true);
    (void)hooked;
    return s;
}

// A camera that does not clear paints over what is there, so its result depends on more than its
// own signature.
bool ClearsTarget(const Camera& camera) {
    return camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox;
}

// The camera's settings and everything its passes would draw.
void AddCamera(PaintSignature& signature, Camera& camera) {
    signature.Add(static_cast<const void*>(&camera));
    signature.Add(static_cast<uint64_t>(camera.clearFlags));
    signature.Add(camera.backgroundColor);
    signature.Add(static_cast<const void*>(camera.targetTexture.get()));
    // This painter records into the signature and draws no pixels. The passes can thus run twice
    // in a frame, once here and once to draw, and must issue the same drawing both times.
    Painter recorder(signature, camera.pixelWidth(), camera.pixelHeight(), camera.WorldToPixelMatrix());
    RenderPipeline::RunCameraPasses(camera, recorder);
}

void RunCamera(Camera& camera, Painter& painter) {
    if (ClearsTarget(camera))
        painter.Clear(camera.backgroundColor);
    RenderPipeline::RunCameraPasses(camera, painter);
}

void DrawCamera(Camera& camera) {
    RenderTexture* rt = camera.targetTexture.get();
    const Surface target = rt ? rt->surface() : Screen::frame();
    if (!target)
        return;
    {
        Painter painter(target, camera.WorldToPixelMatrix());
        RunCamera(camera, painter);
    }
    // Comes after the painter's scope has closed, so the texture is marked once the drawing is
    // complete.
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
        // Drops the remembered drawing, so once the camera can be judged again it is first drawn
        // anew.
        s.cameras.erase(&camera);
        DrawCamera(camera);
        return;
    }
    PaintSignature signature;
    AddCamera(signature, camera);
    auto it = s.cameras.find(&camera);
    // The version test catches other writers: a blit into the target changes its version though
    // the camera's signature stays the same.
    if (!s.redrawAll && it != s.cameras.end() && it->second.signature == signature.value() && it->second.target == rt &&
        it->second.targetVersion == rt->version())
        return;
    DrawCamera(camera);
    // The version is read after DrawCamera, which has just marked the target as changed; an
    // earlier reading would not match next frame.
    s.cameras[&camera] = {signature.value(), rt, rt->version()};
}

}  // namespace

void Renderer::RenderCamera(Camera& camera) {
    // Without a target texture the camera paints straight onto the screen frame, which then no
    // longer matches the stored signature and list.
    if (!camera.targetTexture)
        ScreenDrawnElsewhere();
    DrawCamera(camera);
}

void Renderer::ScreenDrawnElsewhere() {
    State& s = S();
    s.screenValid = false;
    s.previousValid = false;
    ++s.screenVersion;
    s.changes = {{0, 0, Screen::width(), Screen::height()}};
}

void Renderer::RenderFrame() {
    State& s = S();
    s.camerasDrawn = 0;
    const std::vector<Camera*> cameras = Camera::allCameras();
    // Cameras that share a target overwrite one another's pixels, so a count above 1 rules out
    // skipping them.
    std::unordered_map<const RenderTexture*, int> camerasPerTarget;
    // The camera count stands for no screen camera found; until one is found, i > firstScreen
    // below cannot be true.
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
    // Texture cameras ahead of the first screen camera are drawn before the screen is recorded, so
    // the passes find those targets up to date.
    for (size_t i = 0; i < firstScreen; ++i)
        drawTextureCamera(*cameras[i]);

    const Surface frame = Screen::frame();
    bool keepScreen = false;
    // With interleaved cameras some textures are drawn midway through the screen, so a signature
    // taken now would come too early to describe it.
    if (s.skip && !interleaved) {
        PaintSignature signature;
        for (size_t i = firstScreen; i < cameras.size(); ++i)
            AddCamera(signature, *cameras[i]);
        {
            Painter recorder(signature, frame.width(), frame.height());
            RenderPipeline::RunOverlayPasses(recorder);
        }
        // Must be worked out before the next lines overwrite the stored signature and its flag.
        keepScreen = !s.redrawAll && s.screenValid && signature.value() == s.screenSignature;
        s.screenSignature = signature.value();
        s.screenValid = true;
    } else {
        s.screenValid = false;
    }
    // When the screen is kept, the lists and their index stay untouched, so the previous list goes
    // on describing the frame's pixels.
    if (!keepScreen) {
        PaintList& list = s.lists[s.current];
        list.Reset(frame.width(), frame.height());
        {
            Painter clear(list);
            clear.Clear(engine::Color::black());
        }
        for (size_t i = firstScreen; i < cameras.size(); ++i) {
            if (cameras[i]->targetTexture) {
                drawTextureCamera(*cameras[i]);
            } else {
                Painter painter(list, cameras[i]->WorldToPixelMatrix());
                RunCamera(*cameras[i], painter);
                ++s.camerasDrawn;
            }
        }
        {
            Painter overlay(list);
            RenderPipeline::RunOverlayPasses(overlay);
        }
        const PaintList& previous = s.lists[1 - s.current];
        // The comparison works only if the other list describes what the frame holds now;
        // otherwise the whole frame is one changed rectangle.
        s.changes = s.redrawAll || !s.skip || !s.previousValid || interleaved
                        ? std::vector<PixelRect>{{0, 0, frame.width(), frame.height()}}
                        : list.ChangedSince(previous);
        list.Draw(frame, s.changes);
        s.current = 1 - s.current;
        // After an interleaved frame the textures may have changed while the list was being built,
        // so the next frame does not compare against it.
        s.previousValid = !interleaved;
        // A signature can differ while the lists show no changed rectangle; the version then stays
        // and hosts have nothing to upload.
        if (!s.changes.empty())
            ++s.screenVersion;
        // Cached pictures age only while the screen is drawn, so a still frame does not drop what it shows.
        ShadedImageCache::EndFrame();
    }
    // A frame that kept the screen still counts if a texture camera drew.
    if (!keepScreen || s.camerasDrawn > 0)
        ++s.drawingFrames;
    // Forget cameras that are gone, so a new camera at the same address starts afresh.
    std::erase_if(s.cameras, [&](const auto& entry) {
        return std::find(cameras.begin(), cameras.end(), entry.first) == cameras.end();
    });
    // Cleared at the end because both the texture cameras and the screen consult it during the
    // frame.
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

const std::vector<PixelRect>& Renderer::screenChanges() {
    return S().changes;
}

uint64_t Renderer::drawingFrames() {
    return S().drawingFrames;
}

int Renderer::camerasDrawn() {
    return S().camerasDrawn;
}

}  // namespace graphics
