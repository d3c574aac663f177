/*
 * Sends simulated touches and mouse frames through the event system and checks which objects
 * react, in what order, and what is left untouched. Raycasts choose the target from canvas order,
 * hierarchy, groups and masks; the event then goes to handlers on the hit object or on a parent. A
 * recording component writes the events it gets into a string, while buttons count their clicks in
 * variables of the test. Several cases change the scene from inside a handler, by destroying,
 * throwing, disabling or clearing, and check that later input still behaves.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "UiTest.h"
#include "platform/engine/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectMask2D.h"

namespace {

using engine::TouchPhase;
using engine::Vector2;

// Records the pointer events an object receives.
class Recorder : public engine::Behaviour,
                 public ui::IPointerDownHandler,
                 public ui::IPointerUpHandler,
                 public ui::IPointerClickHandler,
                 public ui::IPointerEnterHandler,
                 public ui::IPointerExitHandler {
public:
    std::string log;
    bool throwOnClick = false;
    bool destroyOnDown = false;
    // The press position is stored before the optional destruction, because DestroyImmediate
    // removes the object this component sits on. Nothing may touch a member after that call.
    void OnPointerDown(ui::PointerEventData& d) override {
        log += "down ";
        lastPress = d.pressPosition;
        if (destroyOnDown)
            engine::Object::DestroyImmediate(gameObject());
    }
    void OnPointerUp(ui::PointerEventData&) override { log += "up "; }
    // The entry is logged before the throw, so the log shows the click arrived even when the
    // handler fails.
    void OnPointerClick(ui::PointerEventData&) override {
        log += "click ";
        if (throwOnClick)
            throw std::runtime_error("boom");
    }
    void OnPointerEnter(ui::PointerEventData&) override { log += "enter "; }
    void OnPointerExit(ui::PointerEventData&) override { log += "exit "; }
    Vector2 lastPress;
};

class EventSystemTest : public UiTest {
protected:
    ui::Button* MakeButton(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size, int* clicks) {
        ui::Image* img = MakeImage(name, parent, pos, size);
        auto* b = img->gameObject()->AddComponent<ui::Button>();
        // The listener keeps a bare pointer to the caller's counter, so the counter has to live as
        // long as clicks can arrive.
        b->onClick.AddListenerUntargeted([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(EventSystemTest, ClickGoesToTheTopGraphicOnly) {
    int below = 0, above = 0;
    MakeButton("BTN_Below", canvasObject->transform(), {0, 0}, {300, 300}, &below);
    MakeButton("BTN_Above", canvasObject->transform(), {100, 0}, {300, 300}, &above);
    // The two buttons overlap from x = -50 to 150. At 50 the later sibling lies on top and takes
    // the click alone; at -100 only the lower button is there.
    Tap(Screen({50, 0}));
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
    Tap(Screen({-100, 0}));
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
    Tap(Screen({600, 600}));  // nothing there
    EXPECT_EQ(below + above, 2);
}

TEST_F(EventSystemTest, CanvasGroupsBlockOrLetClicksThrough) {
    int clicks = 0;
    MakeButton("BTN_Play", canvasObject->transform(), {0, 0}, {200, 200}, &clicks);
    ui::Image* cover = MakeImage("PNL_Cover", canvasObject->transform(), {0, 0}, {400, 400});
    auto* group = cover->gameObject()->AddComponent<ui::CanvasGroup>();

    // A non-interactable group still blocks: the click lands on the cover, not the button below.
    group->interactable = false;
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 0);

    // A group that does not block raycasts is transparent to them.
    group->blocksRaycasts = false;
    Tap(Screen({0, 0}));
    EXPECT_EQ(clicks, 1);

    // A button inside a non-interactable group receives the click but does not act on it.
    group->blocksRaycasts = true;
    int inner = 0;
    MakeButton("BTN_Inner", cover->transform(), {0, 0}, {100, 100}, &inner);
    Tap(Screen({0, 0}));
    // The inner button is the top hit but its group forbids acting, and the click must not fall
    // through to BTN_Play either, which is why clicks still stands at 1 at the end.
    EXPECT_EQ(inner, 0);
    group->interactable = true;
    Tap(Screen({0, 0}));
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, RaycastOrderFollowsSortingLayerOrderAndHierarchy) {
    // A second canvas on a higher sorting layer is hit first although it comes earlier in the scene.
    auto* popupObject = engine::GameObject::CreateWith<ui::RectTransform>("Popup");
    // Placed first among its siblings, the popup would come last by hierarchy, so the sorting
    // layer alone has to put it in front.
    popupObject->transform()->SetSiblingIndex(0);
    auto* popup = popupObject->AddComponent<ui::Canvas>();
    popupObject->AddComponent<ui::CanvasScaler>();
    popup->sortingLayerName = "Popup";
    canvas->sortingLayerName = "Main";
    ui::Canvas::ForceUpdateCanvases();
    MakeImage("IMG_Main", canvasObject->transform(), {0, 0}, {100, 100});
    ui::Image* top = MakeImage("IMG_Popup", popupObject->transform(), {0, 0}, {100, 100});
    ui::Image* child = MakeImage("IMG_PopupChild", top->transform(), {0, 0}, {50, 50});

    auto hits = ui::GraphicRaycaster::RaycastAll(Screen({0, 0}));
    ASSERT_EQ(hits.size(), 3u);
    // Inside one canvas a child is drawn over its parent and is therefore hit before it; the
    // graphics of the lower canvas follow.
    EXPECT_EQ(hits[0].gameObject->name, "IMG_PopupChild");
    EXPECT_EQ(hits[1].gameObject->name, "IMG_Popup");
    EXPECT_EQ(hits[2].gameObject->name, "IMG_Main");

    // Only the layer name changes, with no forced canvas update, and the next raycast already has
    // to use the new order.
    popup->sortingLayerName = "Back";
    hits = ui::GraphicRaycaster::RaycastAll(Screen({0, 0}));
    EXPECT_EQ(hits[0].gameObject->name, "IMG_Main");

    // Graphics that are no raycast targets, inactive or disabled are not hit.
    child->SetRaycastTarget(false);
    top->SetEnabled(false);
    popupObject->SetActive(false);
    hits = ui::GraphicRaycaster::RaycastAll(Screen({0, 0}));
    // The one hit left is the main canvas's image, which none of the three changes touched.
    ASSERT_EQ(hits.size(), 1u);
}

TEST_F(EventSystemTest, MasksClipRaycasts) {
    auto* mask = MakeRect("MASK_View", canvasObject->transform(), {0, 0}, {100, 100});
    mask->gameObject()->AddComponent<ui::RectMask2D>();
    MakeImage("IMG_Wide", mask, {0, 0}, {400, 100});
    // The mask reaches 50 units to each side and the image 200. The mask object has no graphic of
    // its own, so the single hit at 20 is the image, and at 150 the image is there but clipped
    // away.
    EXPECT_EQ(ui::GraphicRaycaster::RaycastAll(Screen({20, 0})).size(), 1u);
    EXPECT_TRUE(ui::GraphicRaycaster::RaycastAll(Screen({150, 0})).empty()) << "outside the mask";
}

TEST_F(EventSystemTest, PointerEventsBubbleAndFollowThePointer) {
    ui::Image* parentImage = MakeImage("BTN_Parent", canvasObject->transform(), {0, 0}, {400, 400});
    auto* rec = parentImage->gameObject()->AddComponent<Recorder>();
    MakeImage("IMG_Icon", parentImage->transform(), {0, 0}, {100, 100});  // no handlers of its own

    // The icon is the top hit but has no handlers, so the events climb to the recorder on its
    // parent.
    Touch(Screen({10, 10}), TouchPhase::Began);
    EXPECT_EQ(rec->log, "enter down ");
    EXPECT_EQ(rec->lastPress, Screen({10, 10}));
    // Two pixels of movement are too few to start a drag, so the release still counts as a click.
    // Lifting a finger also ends its hover, hence the exit after the click.
    Touch(Screen({12, 10}), TouchPhase::Ended);
    EXPECT_EQ(rec->log, "enter down up click exit ");

    // Released outside: up but no click.
    rec->log.clear();
    Touch(Screen({10, 10}), TouchPhase::Began);
    Touch(Screen({900, 10}), TouchPhase::Moved);
    Touch(Screen({900, 10}), TouchPhase::Ended);
    // The move to x = 900 leaves the 400 wide parent, so exit comes before the release. The up
    // event still goes to the object that was pressed, wherever the finger is.
    EXPECT_EQ(rec->log, "enter down exit up ");

    // The mouse is finger 0 when no finger is down; it hovers without a press.
    rec->log.clear();
    // The same frame record is changed and submitted again for hover, press and release, with one
    // Frame() for each so that every change of the button is noticed.
    engine::Input::Frame f;
    f.mousePosition = Screen({0, 0});
    engine::Input::SetFrame(f);
    Frame();
    EXPECT_EQ(rec->log, "enter ");
    f.mouseButtons[0] = true;
    engine::Input::SetFrame(f);
    Frame();
    f.mouseButtons[0] = false;
    engine::Input::SetFrame(f);
    Frame();
    // No exit at the end, unlike with a finger: the mouse still hovers over the parent after the
    // button is released.
    EXPECT_EQ(rec->log, "enter down up click ");
}

TEST_F(EventSystemTest, DestroyedTargetsAndThrowingHandlersDoNotStopTheEventSystem) {
    ui::Image* img = MakeImage("BTN_Gone", canvasObject->transform(), {0, 0}, {100, 100});
    auto* doomed = img->gameObject()->AddComponent<Recorder>();
    doomed->destroyOnDown = true;
    // The recorder destroys its object during this call, so neither img nor doomed may be used
    // from here on.
    Touch(Screen({0, 0}), TouchPhase::Began);
    Touch(Screen({0, 0}), TouchPhase::Ended);  // the press target is gone: no up, no click, no crash
    NoInput();

    ui::Image* other = MakeImage("BTN_Throw", canvasObject->transform(), {0, 0}, {100, 100});
    auto* thrower = other->gameObject()->AddComponent<Recorder>();
    // Two recorders on one object both receive each event, so the second one's log shows whether
    // the first one's exception cut the delivery short.
    auto* second = other->gameObject()->AddComponent<Recorder>();
    thrower->throwOnClick = true;
    // Created before the tap so that it collects the error the event system logs for the
    // exception, which must name the object.
    engine::Debug::Capture log;
    Tap(Screen({0, 0}));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "BTN_Throw")) << log.Text();
    EXPECT_EQ(second->log, "enter down up click exit ") << "the other handler still ran";
    second->log.clear();
    thrower->throwOnClick = false;
    Tap(Screen({0, 0}));
    EXPECT_EQ(second->log, "enter down up click exit ") << "later events still arrive";
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsAndAHandlerMayStopTheEventSystem) {
    int left = 0, right = 0;
    MakeButton("BTN_Left", canvasObject->transform(), {-300, 0}, {200, 200}, &left);
    ui::Button* r = MakeButton("BTN_Right", canvasObject->transform(), {300, 0}, {200, 200}, &right);
    // Both fingers go down in one frame and up in the next. The ids 3 and 7 are neither zero nor
    // consecutive, so a press must be tracked by its id and not by its place in the list.
    for (auto phase : {TouchPhase::Began, TouchPhase::Ended}) {
        engine::Input::Frame f;
        f.touches.push_back({3, Screen({-300, 0}), {}, phase});
        f.touches.push_back({7, Screen({300, 0}), {}, phase});
        engine::Input::SetFrame(f);
        Frame();
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);

    // This listener runs after the counting one on the same click, and turns off the event system
    // while that system is still delivering the event.
    r->onClick.AddListener([this] { eventSystem->SetEnabled(false); }, eventSystem);
    Tap(Screen({300, 0}));
    EXPECT_EQ(right, 2);
    EXPECT_FALSE(eventSystem->enabled());
    Tap(Screen({300, 0}));
    EXPECT_EQ(right, 2) << "a disabled event system sends nothing";
    eventSystem->SetEnabled(true);
    // After being enabled again the system must accept a fresh press, with nothing left over from
    // the click that stopped it.
    Tap(Screen({-300, 0}));
    EXPECT_EQ(left, 2);
}

TEST_F(EventSystemTest, EventTriggerEntriesMayBeClearedFromTheirCallback) {
    ui::Image* img = MakeImage("IMG_Blocker", canvasObject->transform(), {0, 0}, {400, 400});
    auto* trigger = img->gameObject()->AddComponent<ui::EventTrigger>();
    int clicks = 0, downs = 0;
    trigger->Add(ui::EventTriggerType::PointerDown).AddListenerUntargeted([&](ui::BaseEventData*) { ++downs; });
    // Clearing the list removes the very entry whose callback is running, so it has to be the last
    // thing the callback does, and the trigger must cope with its list changing during the call.
    trigger->Add(ui::EventTriggerType::PointerClick).AddListenerUntargeted([&](ui::BaseEventData* d) {
        ++clicks;
        EXPECT_NE(dynamic_cast<ui::PointerEventData*>(d), nullptr);
        trigger->triggers.clear();
    });
    Tap(Screen({0, 0}));
    Tap(Screen({0, 0}));
    // The press of the first tap comes before its click clears the entries, so it counts once; the
    // second tap finds no entries at all.
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, SelectionFollowsPressesOnSelectables) {
    int clicks = 0;
    ui::Button* b = MakeButton("BTN_A", canvasObject->transform(), {0, 0}, {100, 100}, &clicks);
    Tap(Screen({0, 0}));
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), b->gameObject());
    EXPECT_EQ(b->currentSelectionState(), ui::Selectable::SelectionState::Selected);
    // A press on empty space clears the selection instead of leaving the last button selected.
    Tap(Screen({500, 500}));
    EXPECT_EQ(eventSystem->currentSelectedGameObject(), nullptr);
    b->SetInteractable(false);
    // The tint is read with no frame run in between, so disabling a button must recolour its
    // graphic at once.
    EXPECT_EQ(b->GetTargetGraphic()->tint(), b->colors.disabledColor);
}

}  // namespace
