/*
 * Builds what a menu needs before each test and supplies the helpers that act on it. SetUp
 * registers the templates first, then creates the app root and the managers while inactive, fills
 * in their fields, activates them, and instantiates the sound and comic managers last. The helpers
 * work through the shared manager: ShowAndSettle, Click and PressBackKey each cause a change and
 * then call Settle, so the test finds a finished screen change.
 */
#pragma once
// The menus on a real screen manager: the app root (without its start-up), the sound manager, the installed term
// tables, and every screen whose template is registered; buttons are pressed through their click event.
#include <string>

#include "app/AppContent.h"
#include "comic/ComicManager.h"
#include "core/Managers.h"
#include "core/QuillmoorComicMakerApp.h"
#include "menus/MenuTemplates.h"
#include "platform/devices/Permissions.h"
#include "platform/devices/WebView.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Object.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/localization/LocalizationManager.h"
#include "screens/ScreenManager.h"
#include "sound/SoundManager.h"
#include "support/EngineTest.h"
#include "widgets/SmartButton.h"

namespace menutest {

class MenuFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed step makes delays independent of the speed of the machine: half a second is
        // always 15 frames.
        host.SetFixedDelta(1.0f / 30.0f);
        // The term tables and the current language are global, so they are cleared and loaded
        // again to keep one test from affecting the next.
        localization::LocalizationManager::Clear();
        localization::LocalizationManager::EnsureLoaded();
        SoundManager::RegisterTemplate();
        ComicManager::RegisterTemplate();
        RegisterMenuTemplates();

        engine::GameObject* root = engine::GameObject::Create("QuillmoorComicMakerApp");
        // Components wake when added to an active object. The root is kept inactive until
        // m_RunStartup is false, or the start-up would already have run.
        root->SetActive(false);
        root->AddComponent<QuillmoorComicMakerApp>()->m_RunStartup = false;
        root->SetActive(true);

        engine::GameObject* managers = engine::GameObject::Create("Managers");
        // Kept inactive for the same reason: the screen and layer maps must be filled before
        // ScreenManager wakes.
        managers->SetActive(false);
        managers->AddComponent<Managers>();
        auto* screens =
            engine::GameObject::Create("ScreenManager", managers->transform())->AddComponent<ScreenManager>();
        screens->m_ScreenCamera = engine::GameObject::Create("ScreenCamera")->AddComponent<graphics::Camera>();
        std::vector<std::pair<EScreen, ScreenData>> entries;
        // Each enum value gets an entry with its layer. A screen without a registered template
        // keeps an empty m_Screen, so Load is not asked for a missing one.
        for (EScreen id : engine::Enum<EScreen>::Values()) {
            ScreenData data;
            data.m_DefaultLayer = ScreenDefaultLayer(id);
            if (engine::Resources::HasTemplate(ScreenTemplatePath(id)))
                data.m_Screen = engine::Resources::Load<engine::GameObject>(ScreenTemplatePath(id));
            entries.emplace_back(id, data);
        }
        screens->m_ScreenMap.Configure(entries);
        screens->m_LayerMap.Configure({{EScreenLayers::Back, {false, false, 500}},
                                       {EScreenLayers::Main, {false, false, 400}},
                                       {EScreenLayers::Loading, {true, false, 300}},
                                       {EScreenLayers::Popup, {true, true, 200}},
                                       {EScreenLayers::Overlay, {true, false, 150}},
                                       {EScreenLayers::Top, {true, false, 100}}});
        managers->SetActive(true);
        manager = screens;
        for (const char* path : {"SoundManager", "ComicManager"})
            engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>(path));
    }
    void TearDown() override {
        // Input frames are global state; a key or touch left by a test would otherwise reach the
        // next one.
        engine::Input::Reset();
        EngineTest::TearDown();
    }

    QuillmoorComicMakerApp* app() const { return QuillmoorComicMakerApp::Instance(); }
    bool Shown(EScreen id) const { return manager->HaveScreen(id); }
    template <class T = BaseScreen>
    T* Get(EScreen id) const {
        return manager->GetScreen<T>(id);
    }

    // Runs frames until the screen manager is idle.
    void Settle(int maxFrames = 300) {
        // The bound keeps a manager that never becomes idle from hanging the run. After 300
        // frames, 10 seconds of engine time, the loop just ends and the test's own checks have to
        // fail.
        for (int i = 0; i < maxFrames; ++i) {
            Frame();
            // The first three frames do not count, because a request made just before may not have
            // started and the manager would look idle. The earliest exit is in the fourth frame (i
            // = 3), so with the two frames below Settle runs at least six.
            if (i > 2 && !manager->InTransition() && manager->CommandControl().QueuedCount() == 0 &&
                !manager->CommandControl().CurrentCommand()) {
                break;
            }
        }
        Frame(2);
    }
    void ShowAndSettle(EScreen id, EScreenHistory history = EScreenHistory::ClearAndRegister) {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // next line.
        ASSERT_TRUE(manager->Show(id, history));
        Settle();
    }
    // The active button of that name ("BTN_Options") on a shown screen, clicked.
    void Click(EScreen screen, const std::string& name) {
        BaseScreen* s = Get(screen);
        ASSERT_NE(s, nullptr) << engine::Enum<EScreen>::Name(screen) << " is not shown";
        SmartButton* button = nullptr;
        // The argument false leaves out inactive buttons. If several active ones share the name,
        // the last one found is clicked.
        for (SmartButton* b : s->gameObject()->GetComponentsInChildren<SmartButton>(false)) {
            if (b->gameObject()->name == name)
                button = b;
        }
        ASSERT_NE(button, nullptr) << name;
        // Invokes the event directly, without a pointer position, so a button covered by a popup
        // can be pressed too.
        button->onClick.Invoke();
        Settle();
    }
    void PressBackKey() {
        engine::Input::Frame down;
        down.keysDown.push_back(engine::KeyCode::Escape);
        engine::Input::SetFrame(down);
        // Press and release need a frame each, since screens may react to either one.
        Frame();
        engine::Input::Frame up;
        up.keysUp.push_back(engine::KeyCode::Escape);
        engine::Input::SetFrame(up);
        Frame();
        engine::Input::SetFrame({});
        Settle();
    }
    // How many popups of that template are placed (shown or on their way).
    int Popups(const std::string& templateName) const {
        int n = 0;
        // Counts placed screens, which Shown cannot do: it tells only whether there is one, not
        // whether there are two.
        for (BaseScreen* s : manager->GetAllScreenFromLayer(EScreenLayers::Popup)) {
            if (s->TemplateName() == templateName)
                ++n;
        }
        return n;
    }

    engine::Ref<ScreenManager> manager;
};

}  // namespace menutest
