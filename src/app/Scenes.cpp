/*
 * Builds the app's three scenes in code and registers each builder under its name. The launch
 * scene holds a single launcher object, the title scene a loading screen with its progress
 * widgets, and the main scene the app object, a camera, the event system and the managers.
 * Builders create objects first and then wire them together by storing pointers in component
 * fields, so a target has to exist before the field that refers to it is set.
 */
#include <exception>

#include "app/AppContent.h"
#include "comic/ContentCatalogues.h"
#include "core/Launcher.h"
#include "core/Managers.h"
#include "core/QuillmoorComicMakerApp.h"
#include "events/EventManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Sprite.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/TextBase.h"
#include "platform/ui/Theme.h"
#include "screens/ScreenLoading.h"
#include "screens/ScreenManager.h"
#include "unlocks/UnlockManager.h"

namespace {

void BuildLaunch(engine::Scene&) {
    engine::GameObject::Create("Launcher")->AddComponent<Launcher>();
}

// Makes one entry for each EScreen value, so a new value is picked up here without a change to
// this function. A screen without a template still gets its layer, while m_Screen keeps its
// default.
ScreenMap AppScreens() {
    std::vector<std::pair<EScreen, ScreenData>> entries;
    for (EScreen id : engine::Enum<EScreen>::Values()) {
        ScreenData data;
        data.m_DefaultLayer = ScreenDefaultLayer(id);
        const std::string path = ScreenTemplatePath(id);
        // Asked before loading, so that Load is called only for templates known to exist.
        if (engine::Resources::HasTemplate(path))
            data.m_Screen = engine::Resources::Load<engine::GameObject>(path);
        entries.emplace_back(id, data);
    }
    ScreenMap map;
    map.Configure(entries);
    return map;
}

void BuildMain(engine::Scene&) {
    engine::GameObject* root = engine::GameObject::Create("QuillmoorComicMakerApp");
    auto* app = root->AddComponent<QuillmoorComicMakerApp>();
    app->m_StartScreen = EScreen::Screen_MainMenu;
    // A catalogue that cannot be read costs the stickers, not the start: the error is logged and
    // the rest of the scene is still built.
    try {
        app->m_StickerLibrary = ContentCatalogues::Shared().stickers;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("The sticker catalogue cannot be read: ") + e.what());
    }

    engine::GameObject* camera = engine::GameObject::Create("ScreenCamera");
    auto* screenCamera = camera->AddComponent<graphics::Camera>();
    screenCamera->clearFlags = graphics::CameraClearFlags::Depth;
    // Touches, clicks and keys reach the screens through the one event system; the keys move its focus.
    engine::GameObject* events = engine::GameObject::Create("EventSystem");
    events->AddComponent<ui::EventSystem>();
    events->AddComponent<ui::FocusManager>();

    engine::GameObject* managers = engine::GameObject::Create("Managers");
    managers->AddComponent<Managers>();
    engine::GameObject::Create("EventManager", managers->transform())->AddComponent<EventManager>();
    auto* screens = engine::GameObject::Create("ScreenManager", managers->transform())->AddComponent<ScreenManager>();
    // These fields are filled after AddComponent has returned, so code that runs while the
    // component is being added cannot rely on them. The camera must already exist, which is why it
    // is created further up.
    screens->m_ScreenCamera = screenCamera;
    screens->m_LayerMap = ScreenLayerMap::AppLayers();
    screens->m_ScreenMap = AppScreens();
    engine::GameObject::Create("UnlockManager", managers->transform())->AddComponent<UnlockManager>();
}

void BuildTitle(engine::Scene&) {
    engine::GameObject* screen = ui::TemplateBuilder::Screen("SCREEN_Loading", "Loading");
    auto* loading = screen->AddComponent<ScreenLoading>();
    loading->track = false;  // not a place the user navigates to
    engine::Transform* t = screen->transform();
    auto* background = ui::TemplateBuilder::StretchPanel("PNL_Background", t, 0, ui::Theme::kBackground);
    // The logo is optional: without the sprite the screen is built with the remaining widgets.
    if (auto* logo = engine::Resources::TryLoad<graphics::Sprite>("ui/logo")) {
        ui::TemplateBuilder::MakeImage("IMG_Logo", background, logo, {0, 180}, {900, 540});
    }
    ui::Slider* bar = ui::TemplateBuilder::MakeSlider("PNL_Progress", background, {0, -260}, {1100, 64});
    bar->SetInteractable(false);  // a progress bar, not a control: no handle, no dragging
    // Not every slider needs a handle, so the pointer is tested before its object is hidden.
    if (bar->handleRect)
        bar->handleRect->gameObject()->SetActive(false);
    ui::TextBase* percent = ui::TemplateBuilder::Label("TXT_Percent", background, "0%", {0, -360}, {400, 90},
                                                       ui::Theme::kButtonLabelSize, ui::Theme::kInk);
    ui::TextBase* version = ui::TemplateBuilder::Label("TXT_Version", background, engine::Application::version(),
                                                       {-40, 40}, {400, 60}, 28, ui::Theme::kInk, true, {1, 0});
    // The screen gets its widgets last, once all three exist; they are the same objects as those
    // placed under the background.
    loading->m_ProgressBar = bar;
    loading->m_LoadingText = percent;
    loading->m_TxtVersion = version;
}

}  // namespace

// Has to run before one of these scenes is loaded by name. Registration only hands over the
// builder functions.
void RegisterAppScenes() {
    engine::SceneManager::RegisterScene("Launch", BuildLaunch);
    engine::SceneManager::RegisterScene("Main", BuildMain);
    engine::SceneManager::RegisterScene("Title", BuildTitle);
}
