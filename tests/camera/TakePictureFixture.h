#pragma once
// The camera fixture with a screen manager that knows the take-picture popup and its overlays, and helpers
// that tap controls the way a finger does.
#include "CameraFixture.h"
#include "camera/CameraTemplates.h"
#include "camera/PictureBrowserTemplates.h"
#include "camera/ScreenTakePicture.h"
#include "core/Managers.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Toggle.h"
#include "screens/ScreenManager.h"

class TakePictureFixture : public CameraFixture {
protected:
    void SetUp() override {
        CameraFixture::SetUp();
        CameraTemplates::Register();
        ScreenMap screens;
        auto entry = [](const char* path, EScreenLayers layer) {
            return ScreenData{engine::Resources::Load<engine::GameObject>(path), layer};
        };
        screens.Configure(
            {{EScreen::Popup_TakePicture, entry(CameraTemplates::kTakePicture, EScreenLayers::Popup)},
             {EScreen::Overlay_ChromaKey, entry(CameraTemplates::kChromaKey, EScreenLayers::Overlay)},
             {EScreen::Overlay_BackgroundSelect, entry(CameraTemplates::kBackgroundSelect, EScreenLayers::Overlay)},
             {EScreen::Popup_PictureBrowser, entry(PictureBrowserTemplates::kPictureBrowser, EScreenLayers::Popup)}});
        engine::GameObject* managers = engine::GameObject::Create("Managers");
        managers->SetActive(false);
        managers->AddComponent<Managers>();
        auto* sm = engine::GameObject::Create("ScreenManager", managers->transform())->AddComponent<ScreenManager>();
        sm->m_ScreenMap = screens;
        sm->m_LayerMap = ScreenLayerMap::AppLayers();
        sm->m_ScreenCamera = engine::GameObject::Create("ScreenCamera")->AddComponent<graphics::Camera>();
        managers->SetActive(true);
        manager = sm;
    }
    void TearDown() override {
        engine::Input::Reset();
        CameraFixture::TearDown();
    }

    // Shows the popup (for a panel, when one is given) and runs until its camera is live.
    ScreenTakePicture* Open(std::any aPanel = {}) {
        EXPECT_TRUE(manager->ShowWithParameter(EScreen::Popup_TakePicture, aPanel, EScreenHistory::None));
        Frame(25);  // start-up, the camera's first frames and the default background a second later
        return manager->GetScreen<ScreenTakePicture>(EScreen::Popup_TakePicture);
    }
    template <class T = BaseScreen>
    T* Shown(EScreen id) const {
        return manager->GetScreen<T>(id);
    }
    static void Click(ui::Selectable* control) {
        ui::PointerEventData e;
        e.button = ui::PointerEventData::InputButton::Left;
        if (auto* toggle = dynamic_cast<ui::Toggle*>(control))
            toggle->OnPointerClick(e);
        else if (auto* button = dynamic_cast<ui::Button*>(control))
            button->OnPointerClick(e);
    }
    // One frame in which the device back key goes down.
    void PressBackKey() {
        engine::Input::Frame escape;
        escape.keysDown = {engine::KeyCode::Escape};
        engine::Input::SetFrame(escape);
        Frame();
        engine::Input::SetFrame({});
    }
    void Tap(ui::Selectable* control) {
        Click(control);
        Frame(6);
    }

    engine::Ref<ScreenManager> manager;
};
