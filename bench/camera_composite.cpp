// The live camera view on one core: compositing a fresh 1280 x 720 synthetic frame through the keying material
// into the work target, and the shutter of the take-picture popup.
#include <benchmark/benchmark.h>

#include "camera/CameraTemplates.h"
#include "camera/DeviceCamera.h"
#include "camera/ScreenTakePicture.h"
#include "comic/ComicManager.h"
#include "core/Managers.h"
#include "platform/camera/Cameras.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicPanel.h"
#include "screens/ScreenManager.h"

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

// The shutter as the popup runs it for a panel of a blank comic: freeze the keyed frame, encode it as PNG into
// the panel record, hand the picture over to the panel view and release the camera.
void BM_ShutterIntoPanel720p(benchmark::State& state) {
    engine::World::Get().Reset();
    engine::HeadlessHost host{1.0f / 30.0f};
    graphics::ImageDecoder::RegisterLoaders();
    graphics::Screen::SetResolution(1280, 960);
    std::string error;
    camera::Cameras::Configure("synthetic", error);
    CameraTemplates::Register();
    ComicManager::RegisterTemplate();
    ScreenMap screens;
    screens.Configure(
        {{EScreen::Popup_TakePicture,
          {engine::Resources::Load<engine::GameObject>(CameraTemplates::kTakePicture), EScreenLayers::Popup}}});
    ScreenLayerMap layers;
    layers.Configure({{EScreenLayers::Main, {false, false, 400}}, {EScreenLayers::Popup, {true, true, 200}}});
    engine::GameObject* managers = engine::GameObject::Create("Managers");
    managers->SetActive(false);
    managers->AddComponent<Managers>();
    auto* sm = engine::GameObject::Create("ScreenManager", managers->transform())->AddComponent<ScreenManager>();
    sm->m_ScreenMap = screens;
    sm->m_LayerMap = layers;
    sm->m_ScreenCamera = engine::GameObject::Create("ScreenCamera")->AddComponent<graphics::Camera>();
    managers->SetActive(true);
    engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("ComicManager"));
    ComicManager::Instance()->CreateBlankComic();
    host.RunFrames(2);
    auto* panel = ComicManager::Instance()->comicObject->GetComponentInChildren<ComicPanel>(true);

    for (auto _ : state) {
        state.PauseTiming();
        sm->ShowWithParameter(EScreen::Popup_TakePicture, engine::Ref<ComicPanel>(panel), EScreenHistory::None);
        host.RunFrames(40);
        auto* popup = sm->GetScreen<ScreenTakePicture>(EScreen::Popup_TakePicture);
        popup->ToggleChroma();
        host.RunFrames(2);
        state.ResumeTiming();
        popup->OnCameraActivate();
        state.PauseTiming();
        host.RunFrames(20);
        state.ResumeTiming();
    }
    engine::World::Get().Reset();
}
BENCHMARK(BM_ShutterIntoPanel720p)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
