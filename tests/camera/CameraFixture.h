#pragma once
// A fixture with the synthetic (or another chosen) camera and a camera object as the take-picture screen has
// it: a raw image with an aspect-ratio fitter and the DeviceCamera component.
#include <string>

#include "camera/DeviceCamera.h"
#include "platform/camera/Cameras.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"

class CameraFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        graphics::ImageDecoder::RegisterLoaders();
        graphics::Screen::SetResolution(1280, 960);
        UseCamera("synthetic");
    }
    void TearDown() override {
        UseCamera(camera::Cameras::kAuto);
        camera::Cameras::SetOrientation(0, false);
        EngineTest::TearDown();
    }
    static void UseCamera(std::string_view selection) {
        std::string error;
        ASSERT_TRUE(camera::Cameras::Configure(selection, error)) << error;
    }
    DeviceCamera* MakeCamera() {
        auto* go = engine::GameObject::Create("IMG_WebCam");
        go->AddComponent<ui::RectTransform>();
        go->AddComponent<ui::RawImage>();
        go->AddComponent<ui::AspectRatioFitter>();
        return go->AddComponent<DeviceCamera>();
    }
    // Runs frames until the camera shows real frames; false when it never does within two seconds.
    bool RunUntilLive(DeviceCamera* cam) {
        return host.RunUntil([cam] { return cam->deliversFrames() && cam->rawImage()->material(); }, 20);
    }
};
