#pragma once
// A screen manager with the app's layers and the screens a test names, a running sound manager and comic manager,
// and stand-in screens for the ones the tested screens hand over to. Header only: it needs the app.
#include <string>
#include <utility>
#include <vector>

#include "comic/ComicManager.h"
#include "core/Managers.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "screens/ScreenManager.h"
#include "sound/SoundManager.h"
#include "support/EngineTest.h"

class ScreenFixture : public EngineTest {
protected:
    // Stands in for a screen the tested ones lead to.
    class StandInScreen : public BaseScreen {};

    // Registers and loads an empty screen template at `path` on `layer`.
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

    // Starts the managers with these screens (their templates registered, with SoundManager's and
    // ComicManager's), an event system when asked, and the sound and comic managers.
    void StartScreens(const std::vector<std::pair<EScreen, ScreenData>>& entries, bool withEventSystem = true) {
        engine::GameObject* managers = engine::GameObject::Create("Managers");
        managers->SetActive(false);
        managers->AddComponent<Managers>();
        auto* sm = engine::GameObject::Create("ScreenManager", managers->transform())->AddComponent<ScreenManager>();
        sm->m_ScreenCamera = engine::GameObject::Create("ScreenCamera")->AddComponent<graphics::Camera>();
        ScreenMap map;
        map.Configure(entries);
        sm->m_ScreenMap = map;
        sm->m_LayerMap = ScreenLayerMap::AppLayers();
        managers->SetActive(true);
        screens = sm;
        if (withEventSystem)
            engine::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("SoundManager"));
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("ComicManager"));
        manager = ComicManager::Instance();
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

    ComicManager* manager = nullptr;
    ScreenManager* screens = nullptr;
};
