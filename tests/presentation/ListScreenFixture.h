#pragma once
// The comic list, reader, preview and music popup on a configured screen manager with a running comic manager
// and sound manager; the screens they hand over to stand in as empty screens. Header only: one test file uses it.
#include <string>
#include <vector>

#include "comic/ComicManager.h"
#include "core/Managers.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ScreenTemplates.h"
#include "screens/ScreenManager.h"
#include "sound/SoundManager.h"
#include "support/EngineTest.h"

class ListScreenFixture : public EngineTest {
protected:
    // Stands in for the screens the tested ones lead to.
    class StandInScreen : public BaseScreen {};

    static engine::GameObject* StandIn(const std::string& path, const std::string& layer) {
        engine::Resources::RegisterTemplate(path, [path, layer] {
            engine::GameObject* root = engine::GameObject::CreateWith<ui::RectTransform>(path);
            root->AddComponent<ui::Canvas>()->sortingLayerName = layer;
            root->AddComponent<StandInScreen>();
            return root;
        });
        return engine::Resources::Load<engine::GameObject>(path);
    }
    static engine::GameObject* Template(const std::string& path) {
        return engine::Resources::Load<engine::GameObject>(path);
    }

    void SetUp() override {
        EngineTest::SetUp();
        graphics::Screen::SetResolution(2048, 1536);
        graphics::ImageDecoder::RegisterLoaders();
        ComicManager::RegisterTemplate();
        SoundManager::RegisterTemplate();
        ScreenTemplates::Register();
        engine::GameObject* managers = engine::GameObject::Create("Managers");
        managers->SetActive(false);
        managers->AddComponent<Managers>();
        auto* sm = engine::GameObject::Create("ScreenManager", managers->transform())->AddComponent<ScreenManager>();
        sm->m_ScreenCamera = engine::GameObject::Create("ScreenCamera")->AddComponent<graphics::Camera>();
        ScreenMap map;
        map.Configure({{EScreen::Screen_MyStories, {Template("SCREEN_MyStories"), EScreenLayers::Main}},
                       {EScreen::Popup_DeleteComic, {Template("POPUP_DeleteComic"), EScreenLayers::Popup}},
                       {EScreen::Screen_ReadComic, {Template("SCREEN_ReadComic"), EScreenLayers::Main}},
                       {EScreen::Screen_Animation, {Template("SCREEN_Animation"), EScreenLayers::Main}},
                       {EScreen::Screen_Backdrop, {Template("SCREEN_Backdrop"), EScreenLayers::Back}},
                       {EScreen::Popup_Preview, {Template("POPUP_Preview"), EScreenLayers::Popup}},
                       {EScreen::Popup_Music, {Template("POPUP_Music"), EScreenLayers::Popup}},
                       {EScreen::Screen_SelectStory, {Template("SCREEN_SelectStory"), EScreenLayers::Main}},
                       {EScreen::Popup_ItemLocked, {StandIn("POPUP_ItemLocked", "Popup"), EScreenLayers::Popup}},
                       {EScreen::Screen_MainMenu, {StandIn("SCREEN_MainMenu", "Main"), EScreenLayers::Main}},
                       {EScreen::Screen_EditComic, {StandIn("SCREEN_EditComic", "Main"), EScreenLayers::Main}}});
        sm->m_ScreenMap = map;
        ScreenLayerMap layers;
        layers.Configure({{EScreenLayers::Back, {false, false, 500}},
                          {EScreenLayers::Main, {false, false, 400}},
                          {EScreenLayers::Loading, {true, false, 300}},
                          {EScreenLayers::Popup, {true, true, 200}},
                          {EScreenLayers::Overlay, {true, false, 150}},
                          {EScreenLayers::Top, {true, false, 100}}});
        sm->m_LayerMap = layers;
        managers->SetActive(true);
        screens = sm;
        engine::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("SoundManager"));
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("ComicManager"));
        manager = ComicManager::Instance();
        sound = SoundManager::Instance();
        Frame();
    }

    // Frames until the screen manager has nothing left to do.
    void Settle(int maxFrames = 120) {
        for (int i = 0; i < maxFrames; ++i) {
            Frame();
            if (i > 2 && !screens->InTransition() && screens->CommandControl().QueuedCount() == 0 &&
                !screens->CommandControl().CurrentCommand()) {
                break;
            }
        }
        Frame(3);
    }
    void Show(EScreen screen, EScreenHistory history = EScreenHistory::Register) {
        screens->Show(screen, history);
        Settle();
    }

    // A small PNG cover of one colour.
    static std::vector<uint8_t> Cover(uint8_t red) {
        std::vector<engine::Color32> px(20 * 28, engine::Color32(red, 90, 200, 255));
        return graphics::PngCodec::Encode(px.data(), 20, 28, false);
    }
    // A blank comic with pages of these layouts after the cover, saved (and so listed with a file) when asked.
    int Comic(const std::string& title, const std::vector<EComicLayouts>& pages, bool save = true, bool draft = true) {
        manager->CreateBlankComic();
        for (EComicLayouts layout : pages)
            manager->AddPage(layout);
        Frame();
        ComicData* comic = manager->currentComic();
        comic->coverData->storyName = title;
        comic->coverData->isDraft = draft;
        comic->coverData->image = Cover(static_cast<uint8_t>(40 * comic->coverData->id));
        if (save)
            manager->SaveComic();
        return comic->coverData->id;
    }

    ComicManager* manager = nullptr;
    SoundManager* sound = nullptr;
    ScreenManager* screens = nullptr;
};
