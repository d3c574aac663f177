// Keyboard focus on the toolkit's controls: keys step, move and press; a popup keeps the focus; the ring shows only
// after a key; sliders, fields being typed into, page flippers and scroll views keep the keys they need.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "UiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TemplateBuilder.h"
#include "platform/ui/Text.h"

namespace {

using engine::KeyCode;
using engine::Vector2;

// Turns pages with the left and right arrows while it is enabled, as the comic views do.
class PageFlipper : public engine::Behaviour, public ui::IArrowKeyUser {
public:
    // Follows the enabled state, so disabling the component hands the left and right arrows back
    // to the focus.
    bool UsesLeftAndRightArrows() const override { return isActiveAndEnabled(); }
};

// Puts a FocusManager beside the event system and gives the tests buttons that count their clicks,
// a popup canvas and single key presses. Tests read the result by name through Focused() and
// `clicks`, so names within a test should differ.
class FocusTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The base SetUp has to come first, because the event system's object is needed here.
        focus = eventSystem->gameObject()->AddComponent<ui::FocusManager>();
    }

    ui::Button* MakeButton(const std::string& name, engine::Transform* parent, Vector2 position,
                           Vector2 size = {200, 200}) {
        auto* button = MakeImage(name, parent, position, size)->gameObject()->AddComponent<ui::Button>();
        // The name is captured by value, since the listener runs long after this call has
        // returned.
        button->onClick.AddListenerUntargeted([this, name] { ++clicks[name]; });
        return button;
    }
    // A second root canvas above the test's canvas, inactive until shown.
    engine::GameObject* MakePopup() {
        engine::GameObject* go = engine::GameObject::CreateWith<ui::RectTransform>("POPUP_Question");
        go->AddComponent<ui::CanvasScaler>();
        go->AddComponent<ui::Canvas>()->sortingOrder = 10;
        go->SetActive(false);
        return go;
    }
    // One frame with the key going down (and `held` held), then one without keys.
    void Key(KeyCode key, std::vector<KeyCode> held = {}) {
        // Only `key` counts as newly pressed; modifiers go in as held. Shift+Tab is therefore Tab
        // going down with LeftShift held. The closing frame without keys makes the next call a
        // fresh press, even of the same key.
        engine::Input::Frame down;
        down.keysDown = {key};
        down.keysHeld = std::move(held);
        engine::Input::SetFrame(down);
        Frame();
        NoInput();
    }
    // Gives a readable name when nothing has the focus, so a failed check prints "(none)" and does
    // not follow a null pointer.
    std::string Focused() const { return focus->focused() ? focus->focused()->gameObject()->name : "(none)"; }

    ui::FocusManager* focus = nullptr;
    // Reading a name that was never clicked adds it with 0, so tests can compare counts without
    // looking it up first.
    std::map<std::string, int> clicks;
};

TEST_F(FocusTest, KeysStepMoveAndPressAndTheRingShowsOnlyAfterAKey) {
    engine::Transform* t = canvasObject->transform();
    // Two rows of three: BTN_1 to BTN_3 at y 150 and BTN_4 to BTN_6 at y -150, with x at -300, 0
    // and 300. BTN_6 thus lies right below BTN_3.
    for (int i = 0; i < 6; ++i)
        MakeButton("BTN_" + std::to_string(i + 1), t, {-300.0f + 300.0f * float(i % 3), i < 3 ? 150.0f : -150.0f});
    NoInput();
    EXPECT_EQ(Focused(), "BTN_1") << "the focus starts on the first control in reading order";
    EXPECT_FALSE(focus->ringShown());

    Key(KeyCode::Tab);
    EXPECT_EQ(Focused(), "BTN_1") << "the first key only shows where the focus is";
    EXPECT_TRUE(focus->ringShown());
    EXPECT_TRUE(focus->ring()->visible());
    EXPECT_EQ(focus->ring()->target(), ui::FocusManager::ScreenRect(focus->focused()));

    // Each step starts where the one before ended, beginning at BTN_1, so the order of the entries
    // matters. The last one leaves the focus on BTN_2, which the presses below rely on.
    const std::pair<std::vector<KeyCode>, std::string> steps[] = {
        {{KeyCode::Tab}, "BTN_2"},
        {{KeyCode::Right}, "BTN_3"},
        {{KeyCode::Down}, "BTN_6"},
        {{KeyCode::Right}, "BTN_6"},  // nothing that way
        {{KeyCode::Tab}, "BTN_1"},    // Tab wraps around
        {{KeyCode::Tab, KeyCode::LeftShift}, "BTN_6"},
        {{KeyCode::Left}, "BTN_5"},
        {{KeyCode::Up}, "BTN_2"},
    };
    for (const auto& [keys, expected] : steps) {
        // The first key of an entry goes down, the others are held with it.
        Key(keys[0], std::vector<KeyCode>(keys.begin() + 1, keys.end()));
        EXPECT_EQ(Focused(), expected) << "after key " << int(keys[0]);
    }

    Key(KeyCode::Return);
    Key(KeyCode::Space);
    EXPECT_EQ(clicks["BTN_2"], 2);
    Key(KeyCode::Return, {KeyCode::LeftAlt});
    EXPECT_EQ(clicks["BTN_2"], 2) << "Alt+Enter belongs to the window";

    // A spot away from all six buttons, so the tap changes the ring without pressing anything.
    Tap(Screen({900, 700}));
    EXPECT_FALSE(focus->ringShown()) << "a touch puts the ring away";
    // ringShown() turns false at once, but the drawn ring may need some frames to go, so a few are
    // run before it is checked.
    Frame(3);
    EXPECT_FALSE(focus->ring()->visible());
    Tap(Screen({300, -150}));
    EXPECT_EQ(Focused(), "BTN_6") << "a control the pointer presses takes the focus";
    EXPECT_FALSE(focus->ringShown());
}

TEST_F(FocusTest, APopupKeepsTheFocusInsideItselfAndGivesItBackWhenItCloses) {
    MakeButton("BTN_A", canvasObject->transform(), {-300, 0});
    MakeButton("BTN_B", canvasObject->transform(), {300, 0});
    engine::GameObject* popup = MakePopup();
    MakeButton("BTN_Close", popup->transform(), {400, 300}, {120, 120});
    MakeButton("BTN_Yes", popup->transform(), {-150, -100});
    MakeButton("BTN_No", popup->transform(), {150, -100});
    // The answer depends on whether the popup is active at the time of asking, so switching the
    // popup on or off is enough to change the scope. `avoid` only keeps BTN_Close from being the
    // starting point; Tab still reaches it.
    ui::FocusManager::SetScopeProvider([&] {
        engine::GameObject* top = popup->activeSelf() ? popup : canvasObject;
        ui::FocusRoot root;
        root.root = top->transform();
        root.avoid = [](const ui::Selectable* s) { return s->gameObject()->name == "BTN_Close"; };
        return std::vector<ui::FocusRoot>{root};
    });
    NoInput();
    Key(KeyCode::Tab);
    // The first Tab only showed the ring on BTN_A; this one moves on to BTN_B.
    Key(KeyCode::Tab);
    ASSERT_EQ(Focused(), "BTN_B");

    popup->SetActive(true);
    NoInput();
    // BTN_Close sits highest and would come first in reading order, so this start shows that
    // `avoid` was heeded.
    EXPECT_EQ(Focused(), "BTN_Yes") << "the popup's start, not its close button";
    std::vector<std::string> visited;
    for (int i = 0; i < 4; ++i) {
        Key(KeyCode::Tab);
        visited.push_back(Focused());
    }
    // The reading order is Close, Yes, No. From Yes, Tab goes to No, wraps to Close, and then
    // comes to Yes and No again.
    EXPECT_EQ(visited, (std::vector<std::string>{"BTN_No", "BTN_Close", "BTN_Yes", "BTN_No"}));
    Key(KeyCode::Left);
    // The first Left goes from No to Yes. The second finds nothing further left in the popup and
    // must not pick BTN_A on the canvas beneath.
    Key(KeyCode::Left);
    EXPECT_EQ(Focused(), "BTN_Yes") << "the arrows stay inside the popup too";
    Key(KeyCode::Return);
    EXPECT_EQ(clicks["BTN_Yes"], 1);
    EXPECT_EQ(clicks["BTN_A"] + clicks["BTN_B"], 0);

    popup->SetActive(false);
    NoInput();
    EXPECT_EQ(Focused(), "BTN_B") << "back where the focus was before the popup";
}

TEST_F(FocusTest, SlidersFieldsAndPageFlippersKeepTheKeysTheyUse) {
    engine::Transform* t = canvasObject->transform();
    // The controls stand in three rows, slider, field and buttons, at y 300, 0 and -300, so Down
    // visits them in that order.
    ui::Slider* slider = ui::TemplateBuilder::MakeSlider("Sound", t, {0, 300}, {700, 72});
    slider->gameObject()->name = "SLD_Sound";
    slider->SetValue(0.5f);
    ui::Image* box = MakeImage("PNL_Input", t, {0, 0}, {600, 120});
    auto* label = MakeRect("TXT_Text", box->transform(), {0, 0}, {580, 100})->gameObject()->AddComponent<ui::Text>();
    auto* field = box->gameObject()->AddComponent<ui::InputField>();
    field->SetTextComponent(label);
    MakeButton("BTN_Left", t, {-300, -300});
    MakeButton("BTN_Right", t, {300, -300});
    NoInput();
    Key(KeyCode::Tab);
    ASSERT_EQ(Focused(), "SLD_Sound");

    Key(KeyCode::Right);
    EXPECT_FLOAT_EQ(slider->value(), 0.6f) << "the arrows along a slider move it";
    Key(KeyCode::Left);
    // Each press moves the slider by 0.1: 0.5 to 0.6 with Right, then back through 0.5 to 0.4 with
    // two Lefts.
    Key(KeyCode::Left);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    Key(KeyCode::Down);
    EXPECT_EQ(Focused(), "PNL_Input") << "the arrows across it move the focus";
    EXPECT_TRUE(field->isFocused()) << "a field that takes the focus by key starts editing";

    engine::Input::Frame typed;
    typed.text = "Hi ";
    // The space comes both as text and as a key, as real typing does. It has to end up in the
    // field and not act as a press of the focused control.
    typed.keysDown = {KeyCode::Space};
    engine::Input::SetFrame(typed);
    Frame();
    Key(KeyCode::Left);
    EXPECT_EQ(Focused(), "PNL_Input") << "a field being typed into keeps the left and right arrows";
    EXPECT_EQ(field->text(), "Hi ");
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused()) << "Enter ends the edit";
    EXPECT_EQ(clicks["BTN_Left"] + clicks["BTN_Right"], 0) << "and presses nothing else";
    // With the edit over, the field no longer holds on to the keys and Down moves the focus again.
    Key(KeyCode::Down);
    EXPECT_EQ(Focused(), "BTN_Left");

    // A page flipper on the screen keeps left and right; up and down still move the focus.
    auto* flipper = canvasObject->AddComponent<PageFlipper>();
    Key(KeyCode::Right);
    EXPECT_EQ(Focused(), "BTN_Left");
    // The same key that did nothing a moment ago now moves the focus, so it was the flipper that
    // kept it.
    flipper->SetEnabled(false);
    Key(KeyCode::Right);
    EXPECT_EQ(Focused(), "BTN_Right");
}

TEST_F(FocusTest, OnlyControlsThatCanBeSeenAndUsedTakeTheFocus) {
    struct Case {
        const char* name;
        std::function<void(ui::Button*)> change;
        bool focusable;
    };
    // Every case starts from a fresh button that could take the focus and changes one thing.
    // Moving it from x 960 to x 1080 flips the answer, so what counts is how much of the button is
    // on the screen, not whether an edge still shows.
    const Case cases[] = {
        {"a plain button", [](ui::Button*) {}, true},
        {"inactive", [](ui::Button* b) { b->gameObject()->SetActive(false); }, false},
        {"not interactable", [](ui::Button* b) { b->SetInteractable(false); }, false},
        {"in a group that is not interactable",
         [](ui::Button* b) { b->gameObject()->AddComponent<ui::CanvasGroup>()->interactable = false; }, false},
        {"faded out", [](ui::Button* b) { b->gameObject()->AddComponent<ui::CanvasGroup>()->alpha = 0; }, false},
        {"an invisible catch-all",
         [](ui::Button* b) { b->GetComponent<ui::Image>()->SetColor(engine::Color::clear()); }, false},
        {"clear but with a visible picture inside",
         [](ui::Button* b) {
             // The button's own image is clear here as well; the visible child is what makes it a
             // control one can see.
             b->GetComponent<ui::Image>()->SetColor(engine::Color::clear());
             UiTest::MakeImage("IMG_Icon", b->transform(), {0, 0}, {100, 100});
         },
         true},
        {"off the screen",
         [](ui::Button* b) {
             static_cast<ui::RectTransform*>(b->transform())->SetAnchoredPosition({2000, 0});
         },
         false},
        {"mostly off the screen",
         [](ui::Button* b) {
             static_cast<ui::RectTransform*>(b->transform())->SetAnchoredPosition({1080, 0});
         },
         false},
        {"a little off the screen",
         [](ui::Button* b) {
             static_cast<ui::RectTransform*>(b->transform())->SetAnchoredPosition({960, 0});
         },
         true},
    };
    for (const Case& c : cases) {
        ui::Button* button = MakeButton("BTN_Test", canvasObject->transform(), {0, 0});
        c.change(button);
        // Lets the change take effect in a frame before the question is asked.
        Frame();
        EXPECT_EQ(ui::FocusManager::IsFocusable(button), c.focusable) << c.name;
        // Destroyed at once, so that the next case's button is not joined by this one at the same
        // place.
        engine::Object::DestroyImmediate(button->gameObject());
    }
}

TEST_F(FocusTest, AScrollViewBringsTheFocusedControlIntoSight) {
    ui::ScrollRect* list = ui::TemplateBuilder::ScrollList("PNL_List", canvasObject->transform(), {0, 0}, {400, 500});
    for (int i = 0; i < 8; ++i) {
        ui::Button* b = MakeButton("BTN_Item" + std::to_string(i), list->content.get(), {0, 0}, {300, 200});
        // Eight items of 200 need at least 1600 in a window 500 high, so most of them start out of
        // sight.
        b->gameObject()->AddComponent<ui::LayoutElement>()->m_PreferredHeight = 200;
    }
    // All items were made at the same position. The list has to be laid out before the manager
    // picks the first one in reading order.
    ui::Canvas::ForceUpdateCanvases();
    NoInput();
    Key(KeyCode::Tab);
    ASSERT_EQ(Focused(), "BTN_Item0");
    const float top = list->verticalNormalizedPosition();
    // Seven steps lead from item 0 to item 7, and most of them go to an item that is hidden until
    // the list scrolls.
    for (int i = 0; i < 7; ++i)
        Key(KeyCode::Down);
    EXPECT_EQ(Focused(), "BTN_Item7") << "items out of sight in the list are reached";
    Frame();
    // The position gets smaller as the list scrolls down.
    EXPECT_LT(list->verticalNormalizedPosition(), top);
    const engine::Rect item = *ui::FocusManager::ScreenRect(focus->focused());
    const engine::Rect window = *ui::FocusManager::ScreenRect(list->viewport.get());
    EXPECT_GE(item.yMin(), window.yMin()) << "the focused item is inside the list's window";
    EXPECT_LE(item.yMax(), window.yMax());

    // A view that turns its pages itself does not follow: what it hides stays out of reach.
    list->followFocus = false;
    // From the last item, Tab would wrap around to item 0. With following off, that item is out of
    // sight and is passed over.
    Key(KeyCode::Tab);
    EXPECT_NE(Focused(), "BTN_Item0") << "the first item is scrolled out of sight now";
}

TEST_F(FocusTest, ControlsAPressBringsIntoSightTakeTheFocus) {
    MakeButton("BTN_Stickers", canvasObject->transform(), {600, 0});
    engine::GameObject* drawer =
        MakeImage("PNL_Drawer", canvasObject->transform(), {0, -500}, {1000, 250})->gameObject();
    MakeButton("BTN_Pow", drawer->transform(), {-200, 0});
    MakeButton("BTN_Boom", drawer->transform(), {200, 0});
    // While the drawer is inactive its buttons cannot take the focus, which leaves BTN_Stickers as
    // the only choice.
    drawer->SetActive(false);
    NoInput();
    ASSERT_EQ(Focused(), "BTN_Stickers");
    // The drawer opens a moment after the press, as the app's drawers slide in.
    ui::Button* stickers = static_cast<ui::Button*>(focus->focused());
    stickers->onClick.AddListenerUntargeted([drawer] { drawer->SetActive(true); });
    // Tab comes first to show the ring; Return then presses the focused button and its listener
    // opens the drawer.
    Key(KeyCode::Tab);
    Key(KeyCode::Return);
    // One more frame gives the manager time to notice the new controls. BTN_Pow is left of
    // BTN_Boom, so it comes first.
    Frame();
    EXPECT_EQ(Focused(), "BTN_Pow");
}

}  // namespace
