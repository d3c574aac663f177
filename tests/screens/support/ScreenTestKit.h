#pragma once
// Test screens for the screen manager's tests: screens that write every hook they get into a journal, a
// transition that "animates" for a fixed time, templates for them, and a fixture with a configured manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "core/Managers.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "screens/AnimatedScreenTransition.h"
#include "screens/BaseScreen.h"
#include "screens/ScreenManager.h"
#include "support/EngineTest.h"

namespace screentest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// How many journal lines are "<screen>.<hook>".
inline int Count(const std::string& line) {
    return static_cast<int>(std::count(Journal().begin(), Journal().end(), line));
}
// The position of the first such line, or -1.
inline int IndexOf(const std::string& line) {
    auto it = std::find(Journal().begin(), Journal().end(), line);
    return it == Journal().end() ? -1 : static_cast<int>(it - Journal().begin());
}

class TestScreen : public BaseScreen {
public:
    bool allowHide = true;
    bool allowBack = true;
    bool consumeApplicationBack = false;
    bool markAsPopup = false;
    std::any lastParameter;

    void Awake() override {
        BaseScreen::Awake();
        if (markAsPopup)
            isPopup = true;
    }

protected:
    void Note(const std::string& hook) const { Journal().push_back(TemplateName() + "." + hook); }
    void OnBeforeActivate() override { Note("OnBeforeActivate"); }
    void OnBeforeDeactivate() override { Note("OnBeforeDeactivate"); }
    void OnActivate() override { Note("OnActivate"); }
    void OnDeactivate() override { Note("OnDeactivate"); }
    void OnBeforeShow() override { Note("OnBeforeShow"); }
    void OnAfterShow() override { Note("OnAfterShow"); }
    void OnBeforeHide() override { Note("OnBeforeHide"); }
    void OnAfterHide() override { Note("OnAfterHide"); }
    void OnInit(const std::any& p) override {
        lastParameter = p;
        Note("OnInit");
    }
    void OnShow() override { Note("OnShow"); }
    void OnHide() override { Note("OnHide"); }
    bool OnValidateBeforeHide() override {
        Note("OnValidateBeforeHide");
        return allowHide;
    }
    void OnInteractableStateChanged(bool b) override { Note(b ? "Interactable(true)" : "Interactable(false)"); }
    bool OnApplicationBack() override {
        Note("OnApplicationBack");
        return consumeApplicationBack;
    }
    bool OnBack() override {
        Note("OnBack");
        return allowBack;
    }
};

// Stands in for the animator: the in and out "animations" end after `duration` seconds of game time and
// report their end the way the animator's state behaviours do (Activate / Deactivate on the screen).
class TestTransition : public AnimatedScreenTransition {
public:
    float duration = 0.3f;
    bool hasController = true;

protected:
    bool SetTrigger(const std::string& aTrigger) override {
        if (hasController)
            Journal().push_back(GetComponent<BaseScreen>()->TemplateName() + ".trigger:" + aTrigger);
        return hasController;
    }
    void OnTransitionIn() override {
        Invoke("EndIn", duration, [this] { GetComponent<BaseScreen>()->Activate(); });
    }
    void OnTransitionOut() override {
        Invoke("EndOut", duration, [this] { GetComponent<BaseScreen>()->Deactivate(); });
    }
};

// How the test screens move in and out: not at all, by a timed stand-in, or by the real transition animator.
enum class TransitionKind { None, Timed, Animator };

struct TemplateOptions {
    bool transition = false;
    bool animator = false;  // with `transition`: the standard animator transition instead of the timed one
    bool canvas = true;
    bool camera = false;  // a camera left in the template, which placing must remove
    bool popup = false;
    bool nestedCanvas = false;
};

// Registers a screen template under `path` and returns its root.
inline engine::GameObject* MakeTemplate(const std::string& path, TemplateOptions o) {
    engine::Resources::RegisterTemplate(path, [o] {
        engine::GameObject* root = engine::GameObject::CreateWith<ui::RectTransform>("root");
        if (o.canvas)
            root->AddComponent<ui::Canvas>();
        auto* s = root->AddComponent<TestScreen>();
        s->markAsPopup = o.popup;
        if (o.transition && o.animator) {
            AnimatedScreenTransition::AddStandard(root);
        } else if (o.transition) {
            root->AddComponent<TestTransition>();
        }
        if (o.camera)
            engine::GameObject::Create("CAM", root->transform())->AddComponent<graphics::Camera>();
        if (o.nestedCanvas) {
            engine::GameObject::CreateWith<ui::RectTransform>("PNL_Nested", root->transform())
                ->AddComponent<ui::Canvas>();
        }
        return root;
    });
    return engine::Resources::Load<engine::GameObject>(path);
}

// Screens of the tests: A, B, C share the single-screen Main layer, P and Q the Popup layer (several at once,
// blocking input), O the Overlay layer, K the Back layer and T the Top layer.
constexpr EScreen A = EScreen::Screen_MainMenu;
constexpr EScreen B = EScreen::Screen_Options;
constexpr EScreen C = EScreen::Screen_SelectStory;
constexpr EScreen P = EScreen::Popup_Support;
constexpr EScreen Q = EScreen::Popup_Quit;
constexpr EScreen O = EScreen::Overlay_ChromaKey;
constexpr EScreen K = EScreen::Screen_Backdrop;
constexpr EScreen T = EScreen::Screen_TestScene;
constexpr EScreen Missing = EScreen::Screen_EULA;  // its map entry has no template
constexpr EScreen NoCanvas = EScreen::Screen_PrivacyPolicy;

class ScreenFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Journal().clear();
    }
    void TearDown() override {
        engine::Input::Reset();
        EngineTest::TearDown();
    }

    // Builds the manager under a "Managers" object; `transitions` gives every test screen the timed transition.
    ScreenManager* MakeManager(bool transitions, bool popupsBlock = true) {
        return MakeManager(transitions ? TransitionKind::Timed : TransitionKind::None, popupsBlock);
    }
    ScreenManager* MakeManager(TransitionKind kind, bool popupsBlock = true) {
        auto tpl = [&](const char* path, bool popup = false) {
            TemplateOptions o;
            o.transition = kind != TransitionKind::None;
            o.animator = kind == TransitionKind::Animator;
            o.popup = popup;
            return MakeTemplate(path, o);
        };
        TemplateOptions noCanvas;
        noCanvas.canvas = false;
        ScreenMap screens;
        screens.Configure({{A, {tpl("SCREEN_A"), EScreenLayers::Main}},
                           {B, {tpl("SCREEN_B"), EScreenLayers::Main}},
                           {C, {tpl("SCREEN_C"), EScreenLayers::Main}},
                           {P, {tpl("POPUP_P"), EScreenLayers::Popup}},
                           {Q, {tpl("POPUP_Q", true), EScreenLayers::Popup}},
                           {O, {tpl("OVERLAY_O"), EScreenLayers::Overlay}},
                           {K, {tpl("BACK_K"), EScreenLayers::Back}},
                           {T, {tpl("TOP_T"), EScreenLayers::Top}},
                           {NoCanvas, {MakeTemplate("SCREEN_NoCanvas", noCanvas), EScreenLayers::Main}}});
        ScreenLayerMap layers;
        layers.Configure({{EScreenLayers::Back, {false, false, 500}},
                          {EScreenLayers::Main, {false, false, 400}},
                          {EScreenLayers::Loading, {true, false, 300}},
                          {EScreenLayers::Popup, {true, popupsBlock, 200}},
                          {EScreenLayers::Overlay, {true, false, 150}},
                          {EScreenLayers::Top, {true, false, 100}}});
        engine::GameObject* managers = engine::GameObject::Create("Managers");
        managers->SetActive(false);
        managers->AddComponent<Managers>();
        engine::GameObject* go = engine::GameObject::Create("ScreenManager", managers->transform());
        auto* camera = engine::GameObject::Create("ScreenCamera")->AddComponent<graphics::Camera>();
        auto* sm = go->AddComponent<ScreenManager>();
        sm->m_ScreenMap = screens;
        sm->m_LayerMap = layers;
        sm->m_ScreenCamera = camera;
        managers->SetActive(true);
        manager = sm;
        return sm;
    }

    TestScreen* Screen(EScreen id) const { return manager ? manager->GetScreen<TestScreen>(id) : nullptr; }
    // The top screen of a layer (recorded or not).
    TestScreen* Top(EScreenLayers layer) const { return manager->GetTopScreenByLayer<TestScreen>(layer); }

    // Shows and runs frames until the screen is shown and active (or visible, without transitions).
    void ShowAndSettle(EScreen id, EScreenHistory h = EScreenHistory::Register) {
        ASSERT_TRUE(manager->Show(id, h));
        Settle();
    }
    // Runs frames until the queue is idle.
    void Settle(int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            Frame();
            if (!manager->InTransition() && manager->CommandControl().QueuedCount() == 0 &&
                !manager->CommandControl().CurrentCommand() && i > 2) {
                break;
            }
        }
        Frame(2);
    }
    // Runs one frame in which the device back key goes down.
    void PressBackKey() {
        engine::Input::Frame f;
        f.keysDown.push_back(engine::KeyCode::Escape);
        engine::Input::SetFrame(f);
        Frame();
        engine::Input::SetFrame({});
    }

    engine::Ref<ScreenManager> manager;
};

// A fixture whose every test runs once per kind of transition, on a manager built for that kind.
class TransitionFixture : public ScreenFixture, public ::testing::WithParamInterface<TransitionKind> {
protected:
    bool transitions() const { return GetParam() != TransitionKind::None; }
    void SetUp() override {
        ScreenFixture::SetUp();
        MakeManager(GetParam());
    }
    // The hook a screen gets when its show starts / its hide starts.
    std::string ShowHook() const { return transitions() ? "OnBeforeShow" : "OnShow"; }
    std::string HideHook() const { return transitions() ? "OnBeforeHide" : "OnHide"; }
};

inline const auto kTransitionKinds =
    ::testing::Values(TransitionKind::None, TransitionKind::Timed, TransitionKind::Animator);

// Test names for the kinds: "Instant", "Timed", "Animator".
inline std::string TransitionName(const ::testing::TestParamInfo<TransitionKind>& info) {
    return info.param == TransitionKind::None ? "Instant" : info.param == TransitionKind::Timed ? "Timed" : "Animator";
}

}  // namespace screentest
