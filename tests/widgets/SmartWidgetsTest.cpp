/*
 * Checks how the smart button and toggle react to user clicks as opposed to changes made from
 * code, and how buttons enter and leave the registry that finds them by identifier. The fixture
 * starts a real SoundManager, so click sounds are judged by what its audio source is playing.
 * Toggles are built with a small animator and a listener that records user changes, which lets a
 * test see sound, animation and notification separately.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/ControllerBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "sound/SoundManager.h"
#include "support/EngineTest.h"
#include "widgets/SmartButton.h"
#include "widgets/SmartToggle.h"

namespace {

class SmartWidgetsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SoundManager::RegisterTemplate();
        // The template has to be registered before it can be loaded, and Instance() is read once
        // the object has been created.
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("SoundManager"));
        sounds = SoundManager::Instance();
    }
    // A source without a clip is treated as silent, so the name is read only when there is one.
    bool ClickSoundPlaying() const {
        auto* s = sounds->soundAudioSource.get();
        return s->isPlaying() && s->clip() && s->clip()->name == "UIClick";
    }
    template <class T>
    static T* Make(const std::string& name) {
        return engine::GameObject::CreateWith<ui::RectTransform>(name)->AddComponent<T>();
    }
    static ui::PointerEventData Click(
        ui::PointerEventData::InputButton button = ui::PointerEventData::InputButton::Left) {
        ui::PointerEventData e;
        e.button = button;
        return e;
    }
    // A toggle with an animator holding the "Selected" bool, and a record of its user changes.
    SmartToggle* MakeToggle() {
        engine::GameObject* go = engine::GameObject::CreateWith<ui::RectTransform>("TOGGLE_Sound");
        animation::ControllerBuilder b("Toggle");
        // One state and one bool are enough: the tests read the parameter itself, not an
        // animation.
        b.Bool("Selected").State("Idle");
        go->AddComponent<animation::Animator>()->SetController(b.Build());
        auto* t = go->AddComponent<SmartToggle>();
        t->SetSoundId("UIClick");
        t->onUserValueChanged.AddListenerUntargeted([this](bool on) { userChanges.push_back(on); });
        return t;
    }
    static bool Selected(SmartToggle* t) { return t->GetComponent<animation::Animator>()->GetBool("Selected"); }

    SoundManager* sounds = nullptr;
    std::vector<bool> userChanges;
};

// Logs after the base class has handled the click, so a test can place OnClick in order against
// the onClick listeners. It also serves as a type that a plain SmartButton is not.
class LoggingButton : public SmartButton {
public:
    std::vector<std::string>* log = nullptr;
    void OnClick() override {
        SmartButton::OnClick();
        if (log)
            log->push_back("OnClick");
    }
};

}  // namespace

TEST_F(SmartWidgetsTest, ButtonPlaysItsSoundBeforeTheScreensListeners) {
    std::vector<std::string> log;
    auto* button = Make<LoggingButton>("BTN_Back");
    button->log = &log;
    button->SetSoundId("UIClick");
    // The sound is probed at the moment the listener runs, so the log shows whether it had already
    // started by then.
    button->onClick.AddListenerUntargeted(
        [&] { log.push_back(ClickSoundPlaying() ? "screen after sound" : "screen"); });
    auto e = Click();
    button->OnPointerClick(e);
    EXPECT_EQ(log, (std::vector<std::string>{"OnClick", "screen after sound"}));

    // Stopping the source first makes the final check speak for the second click alone.
    sounds->soundAudioSource->Stop();
    button->SetSoundId("");
    button->OnPointerClick(e);
    EXPECT_FALSE(sounds->soundAudioSource->isPlaying());
}

TEST_F(SmartWidgetsTest, UserClickOnAnOffToggle) {
    SmartToggle* t = MakeToggle();
    auto e = Click();
    t->OnPointerClick(e);
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(Selected(t));
    EXPECT_TRUE(ClickSoundPlaying());
    // Exactly one user change, carrying the new value. A change made from code leaves this list
    // empty, as the next test shows.
    EXPECT_EQ(userChanges, std::vector<bool>{true});
}

TEST_F(SmartWidgetsTest, ChangesFromCodeOnlyMoveTheAnimator) {
    SmartToggle* t = MakeToggle();
    t->SetIsOn(true);
    EXPECT_TRUE(Selected(t));
    EXPECT_FALSE(sounds->soundAudioSource->isPlaying());
    EXPECT_TRUE(userChanges.empty());
    t->SetIsOn(false);
    EXPECT_FALSE(Selected(t));
}

TEST_F(SmartWidgetsTest, ClicksThatChangeNothing) {
    SmartToggle* t = MakeToggle();
    // Three clicks are refused for three reasons: the wrong button, a toggle that is not
    // interactable and an inactive object. Interactability is restored before the last one, so
    // that click is refused for inactivity alone.
    auto right = Click(ui::PointerEventData::InputButton::Right);
    t->OnPointerClick(right);
    t->SetInteractable(false);
    auto left = Click();
    t->OnPointerClick(left);
    t->SetInteractable(true);
    t->gameObject()->SetActive(false);
    t->OnPointerClick(left);
    EXPECT_FALSE(t->isOn());
    EXPECT_TRUE(userChanges.empty());
    EXPECT_FALSE(sounds->soundAudioSource->isPlaying());
}

TEST_F(SmartWidgetsTest, ToggleSwitchedOnWhileAwayShowsOnWhenBack) {
    SmartToggle* t = MakeToggle();
    // A disabled toggle still takes the new value. Clearing the bool by hand then means that a
    // true reading can come only from enabling the toggle again, which writes its value to the
    // animator.
    t->SetEnabled(false);
    t->SetIsOn(true);
    auto* animator = t->GetComponent<animation::Animator>();
    animator->SetBool("Selected", false);  // as an animator that started afresh
    t->SetEnabled(true);
    EXPECT_TRUE(Selected(t));
}

TEST_F(SmartWidgetsTest, RegistryKeepsOneButtonPerIdentifier) {
    using Registry = ButtonRegistry<EButtonId>;
    const auto id = static_cast<EButtonId>(7);  // an identifier of a test's own
    Registry& registry = BaseSmartButton<EButtonId>::Registry();
    auto* first = Make<SmartButton>("BTN_First");
    auto* second = Make<SmartButton>("BTN_Second");
    registry.Register(first, id);
    registry.Register(second, id);
    // Registering the same button twice adds no second entry. The later button takes over the
    // identifier, but the earlier one stays in the list, hence a size of 2.
    registry.Register(second, id);
    EXPECT_EQ(registry.GetButton<SmartButton>(id), second);
    EXPECT_EQ(registry.GetButton<LoggingButton>(id), nullptr);  // stored, but not of that type
    EXPECT_EQ(registry.GetButtons().size(), 2u);

    // The cast selects removal by reference, which drops the first button from the list and leaves
    // the identifier with the second.
    registry.Unregister(static_cast<ui::Button*>(first));  // by its own reference
    EXPECT_EQ(registry.GetButton<SmartButton>(id), second);
    EXPECT_EQ(registry.GetButtons(), std::vector<ui::Button*>{second});

    // Passed as a smart button, the first one stands only for identifier 7, so the second button,
    // stored under it, is the one removed.
    first->SetButtonId(id);
    registry.Unregister(first);  // a smart button: by its identifier, whoever is stored there
    EXPECT_EQ(registry.GetButton<SmartButton>(id), nullptr);
    EXPECT_TRUE(registry.GetButtons().empty());
}

TEST_F(SmartWidgetsTest, SmartButtonsRegisterFromTheirFirstTickUntilDestroyed) {
    const auto id = static_cast<EButtonId>(3);
    auto* named = Make<SmartButton>("BTN_Named");
    named->SetButtonId(id);
    auto* plain = Make<SmartButton>("BTN_Plain");
    auto& registry = BaseSmartButton<EButtonId>::Registry();
    // Setting the identifier does not register the button yet; that happens during the first
    // frame.
    EXPECT_EQ(registry.GetButton<SmartButton>(id), nullptr);
    Frame();
    EXPECT_EQ(registry.GetButton<SmartButton>(id), named);
    EXPECT_EQ(registry.GetButtons(), std::vector<ui::Button*>{named});  // None is never registered
    (void)plain;
    // The destruction and the removal from the registry are checked after a further frame, not
    // right after the call.
    engine::Object::Destroy(named->gameObject());
    Frame();
    EXPECT_EQ(registry.GetButton<SmartButton>(id), nullptr);
    EXPECT_TRUE(registry.GetButtons().empty());
}

TEST_F(SmartWidgetsTest, IconSpriteNeedsAnIconAndAPicture) {
    auto* button = Make<SmartButton>("BTN_Icon");
    auto* texture = engine::Object::New<graphics::Texture2D>(2, 2);
    auto* sprite = graphics::Sprite::Create(texture, engine::Rect{0, 0, 2, 2});
    // Without an icon the call is ignored rather than failing, and the getter returns null.
    button->SetIconSprite(sprite);  // no icon configured
    EXPECT_EQ(button->IconSprite(), nullptr);
    button->m_Icon = engine::GameObject::CreateWith<ui::RectTransform>("IMG_Ico")->AddComponent<ui::Image>();
    button->SetIconSprite(sprite);
    EXPECT_EQ(button->IconSprite(), sprite);
    // A null sprite is ignored, so the icon keeps its earlier picture and cannot be cleared this
    // way.
    button->SetIconSprite(nullptr);
    EXPECT_EQ(button->IconSprite(), sprite);
}
