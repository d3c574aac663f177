/*
 * Drives toggles, toggle groups, sliders and scroll views both through their setters and through
 * simulated touches, and compares the resulting state with the events raised. Controls are built
 * on images under the fixture's canvas, so touches given in canvas units find them by raycast. The
 * scroll tests share a further fixture with a viewport, a taller content and a button, and a
 * helper that spreads a drag over several frames. One test clones a whole panel to check that
 * references between its parts are moved to the copy.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

// A toggle that tells user clicks apart from changes made by code, as the app's own toggles do.
class UserToggle : public ui::Toggle {
public:
    int userChanges = 0;
    // Replaces the base handler, so it has to repeat the checks for button, activity and
    // interactability itself. SetIsOn raises onValueChanged before the counter goes up, so a
    // listener still sees the old userChanges.
    void OnPointerClick(ui::PointerEventData& d) override {
        if (d.button != ui::PointerEventData::InputButton::Left || !IsActive() || !IsInteractable())
            return;
        SetIsOn(!isOn());
        ++userChanges;
    }
};

class ControlsTest : public UiTest {
protected:
    template <class T>
    T* MakeControl(const std::string& name, Vector2 pos, Vector2 size) {
        return MakeImage(name, canvasObject->transform(), pos, size)->gameObject()->AddComponent<T>();
    }
};

TEST_F(ControlsTest, ToggleFromCodeRaisesOnlyValueChangedAndWithoutNotifyNothing) {
    auto* toggle = MakeControl<UserToggle>("TOGGLE_Chroma", {0, 0}, {120, 120});
    std::vector<bool> values;
    toggle->onValueChanged.AddListenerUntargeted([&](bool v) { values.push_back(v); });

    toggle->SetIsOn(true);
    toggle->SetIsOn(true);  // no change, no event
    EXPECT_EQ(values, std::vector<bool>{true});
    EXPECT_EQ(toggle->userChanges, 0);

    toggle->SetIsOnWithoutNotify(false);
    // The silent change must still take effect: the tap below then turns the toggle on and adds a
    // second true. Had the value stayed on, the tap would have added false.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(values.size(), 1u);

    Tap(Screen({0, 0}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(values, (std::vector<bool>{true, true}));
    EXPECT_EQ(toggle->userChanges, 1);

    // Not interactable: a click changes nothing.
    toggle->SetInteractable(false);
    Tap(Screen({0, 0}));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    auto* groupObject = MakeRect("PNL_Group", canvasObject->transform(), {0, 0}, {10, 10})->gameObject();
    auto* group = groupObject->AddComponent<ui::ToggleGroup>();
    auto* a = MakeControl<ui::Toggle>("TOGGLE_A", {-200, 0}, {120, 120});
    auto* b = MakeControl<ui::Toggle>("TOGGLE_B", {200, 0}, {120, 120});
    // Membership comes from SetGroup, not from the hierarchy: the toggles are children of the
    // canvas, not of the group object.
    a->SetGroup(group);
    b->SetGroup(group);
    int offEvents = 0;
    a->onValueChanged.AddListenerUntargeted([&](bool v) { offEvents += v ? 0 : 1; });
    a->SetIsOn(true);
    // Turning b on makes the group turn a off, and that change raises a's own event with false.
    // The listener counts only those, so a's earlier switch to on adds nothing.
    b->SetIsOn(true);
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(offEvents, 1);
    // Without allowSwitchOff a click on the only one that is on leaves it on.
    Tap(Screen({200, 0}));
    EXPECT_TRUE(b->isOn());
    group->allowSwitchOff = true;
    Tap(Screen({200, 0}));
    EXPECT_FALSE(b->isOn());
}

TEST_F(ControlsTest, SliderClampsAndFollowsTheFinger) {
    auto* slider = MakeControl<ui::Slider>("PNL_Progress", {0, 0}, {400, 40});
    // The fill has no size of its own, so its rectangle is exactly the span between its anchors,
    // which the slider moves with the value.
    auto* fill = MakeRect("IMG_Fill", slider->transform(), {0, 0}, {0, 0});
    slider->fillRect = fill;
    slider->SetMinValue(0);
    slider->SetMaxValue(1);
    std::vector<float> values;
    slider->onValueChanged.AddListenerUntargeted([&](float v) { values.push_back(v); });
    slider->SetValue(2.5f);
    // 2.5 is cut to the maximum of 1, and the full value puts the fill's right anchor at the end
    // of the track.
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(fill->anchorMax().x, 1.0f);
    slider->SetValueWithoutNotify(0.25f);
    EXPECT_EQ(values.size(), 1u);

    // The fill's parent (the slider) is the track: a press at three quarters sets 0.75, a drag follows.
    Touch(Screen({100, 0}), TouchPhase::Began);
    // The track runs from x = -200 to 200, so a press at 100 gives (100 + 200) / 400 = 0.75, and
    // the move to -100 gives 100 / 400 = 0.25.
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    Touch(Screen({-100, 0}), TouchPhase::Moved);
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    Touch(Screen({-100, 0}), TouchPhase::Ended);
    // A quarter of the 400 wide track.
    EXPECT_NEAR(fill->rect().width, 100, 1e-3f);
    slider->SetWholeNumbers(true);
    slider->SetMaxValue(10);
    // With whole numbers on, 3.6 is rounded to the nearest integer rather than cut down to 3.
    slider->SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
}

TEST_F(ControlsTest, CopiesOfATemplatePointAtTheirOwnParts) {
    auto* panel = MakeRect("PNL_Template", canvasObject->transform(), {0, 0}, {800, 800});
    auto* group = panel->gameObject()->AddComponent<ui::ToggleGroup>();
    auto* toggle = MakeImage("TOGGLE_A", panel, {0, 0}, {120, 120})->gameObject()->AddComponent<ui::Toggle>();
    toggle->SetGroup(group);
    auto* check = MakeImage("IMG_Check", toggle->transform(), {0, 0}, {80, 80});
    toggle->graphic = check;
    auto* view = MakeImage("PNL_List", panel, {0, 0}, {300, 300})->gameObject()->AddComponent<ui::ScrollRect>();
    view->content = MakeRect("PNL_Content", view->transform(), {0, 0}, {300, 900});

    // References between objects inside the cloned tree must be redirected to their counterparts
    // in the clone. Copied as they stand, the new toggle would join the template's group and
    // switch the template's check mark.
    auto* copy = engine::Object::Instantiate(panel->gameObject(), canvasObject->transform());
    auto* copyToggle = copy->transform()->Find("TOGGLE_A")->gameObject()->GetComponent<ui::Toggle>();
    auto* copyView = copy->transform()->Find("PNL_List")->gameObject()->GetComponent<ui::ScrollRect>();
    EXPECT_EQ(copyToggle->group(), copy->GetComponent<ui::ToggleGroup>());
    EXPECT_EQ(copyToggle->graphic.get(),
              copy->transform()->Find("TOGGLE_A/IMG_Check")->gameObject()->GetComponent<ui::Image>());
    // The target graphic was never assigned here; it has to resolve to the image on the toggle's
    // own object, in the copy as well.
    EXPECT_EQ(copyToggle->GetTargetGraphic(), copyToggle->gameObject()->GetComponent<ui::Image>());
    EXPECT_EQ(copyView->content.get(), copy->transform()->Find("PNL_List/PNL_Content"));
    EXPECT_EQ(static_cast<ui::RectTransform*>(copy->transform())->rect().size(), Vector2(800, 800));
}

class ScrollRectTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // A 400 x 400 viewport over a 400 x 1200 column of content, anchored at its top.
        ui::Image* view = MakeImage("MASK_View", canvasObject->transform(), {0, 0}, {400, 400});
        scroll = view->gameObject()->AddComponent<ui::ScrollRect>();
        content = MakeRect("PNL_Content", view->transform(), {0, 0}, {400, 1200}, {0.5f, 1});
        // With anchor and pivot both at the top, anchoredPosition().y is the distance scrolled: 0
        // shows the top, and 1200 - 400 = 800 shows the bottom.
        content->SetPivot({0.5f, 1});
        scroll->content = content;
        scroll->horizontal = false;
        button = MakeImage("BTN_Item", content, {0, -100}, {300, 100})->gameObject()->AddComponent<ui::Button>();
        button->onClick.AddListenerUntargeted([this] { ++clicks; });
        Frame();
    }
    // Drags a finger from `from` to `to` (screen pixels), one step per frame.
    void Drag(Vector2 from, Vector2 to, int steps, bool release = true) {
        Touch(from, TouchPhase::Began);
        // The cast keeps the division from being done in integers, which would give 0 until the
        // last step. At i == steps the fraction is 1, so the last move ends exactly on the target.
        for (int i = 1; i <= steps; ++i)
            Touch(from + (to - from) * (static_cast<float>(i) / steps), TouchPhase::Moved);
        // Without release the finger stays down, and the caller has to send the Ended touch
        // itself.
        if (release)
            Touch(to, TouchPhase::Ended);
    }
    ui::ScrollRect* scroll = nullptr;
    ui::RectTransform* content = nullptr;
    ui::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollRectTest, DragScrollsToANormalisedPositionAndCancelsTheClick) {
    // Turned off so that the content stays where the finger left it and the position can be
    // compared exactly, also after a frame without input.
    scroll->inertia = false;
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f) << "starts at the top";
    // The drag starts once the finger has moved 10 pixels; from there 400 pixels up reveal half the rest.
    Touch(Screen({0, 100}), TouchPhase::Began);
    Touch(Screen({0, 112}), TouchPhase::Moved);
    Drag(Screen({0, 112}), Screen({0, 512}), 4);
    // The position counts from 1 at the top to 0 at the bottom: 400 of the 800 hidden pixels
    // scrolled gives 1 - 400 / 800 = 0.5.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_EQ(clicks, 0) << "a drag over a button is not a click";
    NoInput();
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-4f);

    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 800, 1e-3f);
    scroll->SetNormalizedPosition({0, 0.25f});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollRectTest, InertiaCarriesOnAndElasticEdgesPullBack) {
    // 200 pixels upwards in steps of 50, released at once, so the content still has speed when the
    // finger lifts.
    Drag(Screen({0, -150}), Screen({0, 50}), 4);
    float released = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity().y, 0);
    NoInput();
    NoInput();
    EXPECT_GT(content->anchoredPosition().y, released) << "keeps moving after release";
    for (int i = 0; i < 100; ++i)
        NoInput();
    // Compared with exact zero: the speed must really end, not just shrink towards nothing.
    EXPECT_EQ(scroll->velocity().y, 0) << "and comes to rest";
    // The bottom limit is 800; however far the inertia carries, the content must have settled no
    // further than that.
    EXPECT_LE(content->anchoredPosition().y, 800.01f);

    // Pulled down past the top, the content follows less than the finger and springs back.
    scroll->SetVerticalNormalizedPosition(1.0f);
    NoInput();
    // The finger goes down 300 pixels and stays down, so the stretch is measured before the
    // content can spring back.
    Drag(Screen({0, 100}), Screen({0, -200}), 6, false);
    // Pulling below the top makes the position negative, so the sign is turned to get the
    // overshoot as a positive length.
    float over = -content->anchoredPosition().y;
    EXPECT_GT(over, 0);
    EXPECT_LT(over, 290) << "rubber band";
    Touch(Screen({0, -200}), TouchPhase::Ended);
    for (int i = 0; i < 60; ++i)
        NoInput();
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-3f);
}

}  // namespace
