// The live camera view on one core: compositing a fresh 1280 x 720 synthetic frame through the keying material
// into the work target, and the shutter (freeze the still, encode it as PNG).
#include <benchmark/benchmark.h>

#include "camera/DeviceCamera.h"
#include "platform/camera/Cameras.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/World.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/RectTransform.h"

namespace {

// A live camera object with keying on against a full-size background.
struct LiveCamera {
    engine::HeadlessHost host{1.0f / 30.0f};
    DeviceCamera* cam = nullptr;

    LiveCamera() {
        engine::World::Get().Reset();
        graphics::ImageDecoder::RegisterLoaders();
        graphics::Screen::SetResolution(1280, 960);
        std::string error;
        camera::Cameras::Configure("synthetic", error);
        auto* go = engine::GameObject::Create("IMG_WebCam");
        go->AddComponent<ui::RectTransform>();
        go->AddComponent<ui::RawImage>();
        go->AddComponent<ui::AspectRatioFitter>();
        cam = go->AddComponent<DeviceCamera>();
        host.RunUntil([this] { return cam->deliversFrames() && cam->rawImage()->material(); }, 100);
        auto* background = engine::Object::New<graphics::Texture2D>(1280, 720);
        for (int i = 0; i < 1280 * 720; ++i)
            background->mutableData()[i] = engine::Color32(uint8_t(i % 200), 60, uint8_t(i / 7200), 255);
        background->Apply();
        cam->ChangeBackground(background);
        cam->ToggleChromaKey();
        cam->SetEnabled(false);  // the benchmark composites by itself
    }
    ~LiveCamera() { engine::World::Get().Reset(); }

    // A new camera frame, as every frame of a live camera brings one.
    void NextFrame() {
        host.Frame();
        cam->cameraTexture()->Update();
    }
};

void BM_CompositeKeyed720p(benchmark::State& state) {
    LiveCamera live;
    for (auto _ : state) {
        state.PauseTiming();
        live.NextFrame();
        state.ResumeTiming();
        live.cam->Composite();
    }
}
BENCHMARK(BM_CompositeKeyed720p)->Unit(benchmark::kMillisecond);

void BM_ShutterFreezeAndEncode720p(benchmark::State& state) {
    LiveCamera live;
    live.NextFrame();
    live.cam->Composite();
    for (auto _ : state) {
        live.cam->Stop();
        std::vector<uint8_t> png = live.cam->texture2D()->EncodeToPNG();
        benchmark::DoNotOptimize(png.data());
        state.PauseTiming();
        engine::Object::DestroyImmediate(live.cam->rawImage()->material());
        engine::Object::DestroyImmediate(live.cam->texture2D());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShutterFreezeAndEncode720p)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
