/*
 * Takes the panel editor through a child's session and compares the popup's elements, the panel's
 * view and the comic's stored record. A typical test fills record 1, the first panel after the
 * cover, opens the popup on it, acts, goes back and reads the record, because stickers and bubbles
 * are written back on leaving. Sound, filter and colours are checked while the popup is still
 * open. Input comes as taps on paths, as finger frames where hit testing matters, or as directly
 * invoked events where the exact order of begin and end matters. Frames run between steps let
 * drawers, focus and popups catch up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "app/AppStart.h"
#include "camera/CameraTemplates.h"
#include "camera/ScreenTakePicture.h"
#include "core/QuillmoorComicMakerApp.h"
#include "editing/EditPanelTemplates.h"
#include "editing/FingerFrames.h"
#include "editing/PanelEditorFixture.h"
#include "editing/ScreenEditPanel.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/speech/SpeechService.h"
#include "platform/ui/OnScreenKeyboard.h"
#include "platform/ui/PointerEventData.h"
#include "presentation/ComicCover.h"
#include "presentation/ComicPanel.h"
#include "sound/SoundManager.h"
#include "unlocks/UnlockCatalogue.h"
#include "unlocks/UnlockManager.h"

namespace {

// Runs a step once, inside the next frame's update, where a finger's tap is handled.
class InFrame : public engine::Behaviour {
public:
    std::function<void()> step;
    void Update() override {
        // The member is emptied before the call, so the step cannot run again even if it leads
        // back into Update. The function itself lives in a temporary until the call returns.
        if (step)
            std::exchange(step, nullptr)();
    }
};

class ScreenEditPanelTest : public PanelEditorFixture {};

// Position, scale in x and y, rotation and sticker number. The second has unequal scales, and the
// third's rotation of 300 would show a write-back that turned it into -60.
const std::vector<StickerData> kStickers = {
    {-120, 40, 0.5f, 0.5f, 0, 3}, {200, -80, 0.8f, 0.7f, 45, 7}, {10, 10, 1.2f, 1.2f, 300, 12}};
// Tail 3 and type 1 are both different from zero, so a field lost on the way and left at zero is
// noticed.
const std::vector<NarrationData> kBubbles = {{50, 60, 1, 1, 0, std::string("Hi there"), 3, 1}};

TEST_F(ScreenEditPanelTest, OpeningAndGoingBackLeavesEveryElementAsItWas) {
    // Both rounds use the same panel, so the second also shows that the first write-back neither
    // doubled nor moved anything.
    ComicPanel* panel = PanelWith(kStickers, kBubbles);
    for (const char* exit : {"back", "escape"}) {
        SCOPED_TRACE(exit);
        ScreenEditPanel* p = Open(panel);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->stickerElements().size(), 3u);
        EXPECT_EQ(p->speechElements().size(), 1u);
        // While the popup is open the elements hang under its editing layer instead of the panel.
        // Closing has to move them back, which the count at the end of the round checks.
        EXPECT_EQ(p->stickerElements()[0]->transform()->parent(), p->editingLayer());
        if (std::string(exit) == "back")
            TapIn("PNL_Content/BTN_Back");
        else
            Key(engine::KeyCode::Escape);
        Settle();
        EXPECT_EQ(popup(), nullptr);
        // If the same press were also handled by the comic screen underneath, the main menu would
        // be open now.
        EXPECT_EQ(screens->GetScreen(EScreen::Screen_MainMenu), nullptr) << "one back step only";
        const auto& record = *comic()->panelList.at(1);
        ASSERT_EQ(record.stickerList.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            // Position, scale and rotation have been through the view and back, so small float
            // differences are allowed. The sticker number must match exactly.
            EXPECT_NEAR(record.stickerList[i]->positionX, kStickers[i].positionX, 1e-3);
            EXPECT_NEAR(record.stickerList[i]->positionY, kStickers[i].positionY, 1e-3);
            EXPECT_NEAR(record.stickerList[i]->scaleX, kStickers[i].scaleX, 1e-4);
            EXPECT_NEAR(record.stickerList[i]->rotation, kStickers[i].rotation, 1e-3);
            EXPECT_EQ(record.stickerList[i]->sticker, kStickers[i].sticker);
        }
        ASSERT_EQ(record.narrationList.size(), 1u);
        EXPECT_EQ(record.narrationList[0]->text, kBubbles[0].text);
        EXPECT_EQ(record.narrationList[0]->tail, 3);
        EXPECT_EQ(record.narrationList[0]->type, 1);
        // The elements are back beside the panel's picture.
        EXPECT_EQ(panel->GetComponentsInChildren<StickerElement>(false).size(), 3u);
    }
}

TEST_F(ScreenEditPanelTest, ARetakeThroughTheCameraButtonKeepsEveryElement) {
    CameraTemplates::Register();
    // The editor fixture starts the manager without a template for the camera popup, so the test
    // has to supply one before the button can lead there.
    AddPopup(EScreen::Popup_TakePicture, CameraTemplates::kTakePicture);
    ComicPanel* panel = PanelWith(kStickers, kBubbles);
    Open(panel);
    TapIn("PNL_Content/BTN_Camera");
    Settle();
    EXPECT_EQ(popup(), nullptr);
    auto* camera = screens->GetScreen<ScreenTakePicture>(EScreen::Popup_TakePicture);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->comicPanel(), panel);
    // Written back before the camera opened.
    const auto& record = *comic()->panelList.at(1);
    // The reference stays on this record while the editor closes and opens again, so the checks at
    // the end read what the second closing wrote.
    EXPECT_EQ(record.stickerList.size(), 3u);
    EXPECT_EQ(record.narrationList.size(), 1u);
    // Leaving the camera without a new photo opens the editor again on the same elements.
    Key(engine::KeyCode::Escape);
    Settle();
    ScreenEditPanel* again = popup();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->stickerElements().size(), 3u);
    EXPECT_EQ(again->speechElements().size(), 1u);
    TapIn("PNL_Content/BTN_Back");
    Settle();
    // A full trip through editor, camera and editor again must not let the values drift.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(record.stickerList[i]->positionX, kStickers[i].positionX, 1e-3);
        EXPECT_EQ(record.stickerList[i]->sticker, kStickers[i].sticker);
    }
    EXPECT_EQ(record.narrationList[0]->text, kBubbles[0].text);
}

// A second finger closes the comic in the frame in which a panel asked for its popup: the popup is initialised a
// frame later, when the panel is gone, and must neither read it nor stay open.
TEST_F(ScreenEditPanelTest, APanelGoneBeforeItsPopupStartsLeavesNoPopupAndOtherPanelsStillOpenTheirs) {
    CameraTemplates::Register();
    AddPopup(EScreen::Popup_TakePicture, CameraTemplates::kTakePicture);
    struct Case {
        const char* name;
        bool photo;
        bool throughEditor;  // the request is the panel editor's camera button, not a tap on the panel
    };
    for (const Case& c :
         {Case{"a tap on a panel with a photo", true, false}, Case{"a tap on a panel without a photo", false, false},
          Case{"the panel editor's camera button", true, true}}) {
        SCOPED_TRACE(c.name);
        // The step below destroys the comic object with its panels, so each round needs a new
        // comic.
        BlankComic({EComicLayouts::Layout1});
        // PanelWith gives the panel a photo even with empty lists. The case without one takes the
        // view straight from the page.
        ComicPanel* panel = c.photo ? PanelWith({}, {}) : PageViews().at(1)->panelList.at(0).get();
        ScreenEditPanel* editor = c.throughEditor ? Open(panel) : nullptr;
        auto* finger = engine::GameObject::Create("Finger")->AddComponent<InFrame>();
        // The step refers to this round's locals, so it has to run before the round ends. The
        // Settle below sees to that, and the emptied member keeps no reference afterwards.
        finger->step = [&] {
            if (editor)
                editor->m_CameraButton->onClick.Invoke();
            else
                panel->OnSelect();
            // The request comes first and the destruction second, within one update. In the other
            // order the panel would be gone before it asked, and the late start of the popup would
            // not be tested.
            engine::Object::Destroy(manager->comicObject.get());
        };
        Settle();
        // Whichever popup the case asked for, neither may be left open.
        EXPECT_EQ(popup(), nullptr);
        EXPECT_EQ(screens->GetScreen(EScreen::Popup_TakePicture), nullptr);

        // The tap guard of the destroyed panel does not keep the next comic's panels from opening.
        BlankComic({EComicLayouts::Layout1});
        // This panel has no photo, so a working tap leads to the camera popup.
        PageViews().at(1)->panelList.at(0)->OnSelect();
        Settle();
        EXPECT_NE(screens->GetScreen(EScreen::Popup_TakePicture), nullptr);
        // Closed again so that the next round's check for a missing camera popup starts from a
        // clean state.
        screens->Hide(EScreen::Popup_TakePicture);
        Settle();
    }
}

TEST_F(ScreenEditPanelTest, KoreanTypesThroughThePlainTextPathIntoTheCoverTitle) {
    engine::GameObject* root = engine::GameObject::Create("App");
    // The object is inactive while the component is added, so the component wakes only when both
    // flags are set. Otherwise it could start up with the default values.
    root->SetActive(false);
    auto* app = root->AddComponent<QuillmoorComicMakerApp>();
    app->m_RunStartup = false;
    app->asianFontRequired = true;
    root->SetActive(true);
    GivePhoto(0);
    Frame();
    // Page 0 is the cover and has one panel to open, which is what brings up the title button used
    // below.
    ScreenEditPanel* p = Open(PageViews().at(0)->panelList.at(0).get());
    ASSERT_TRUE(p->asianLocalization());
    EXPECT_TRUE(p->m_AsianInputField->gameObject()->activeSelf());
    EXPECT_FALSE(p->m_TextInputField->gameObject()->activeSelf());
    TapIn("PNL_Content/BTN_Title");
    EXPECT_EQ(p->_asianTitleText->text(), "");
    // Typed text goes to the box that has the focus, so the title's field is given time to open
    // and take it.
    Frame(30);
    Type("우리 만화");
    EXPECT_EQ(p->_asianTitleText->text(), "우리 만화");
    // One typed title has to arrive in three places: the editor's own text, the cover in the comic
    // view and the comic's story name.
    EXPECT_EQ(PageViews().at(0)->GetComponentInChildren<ComicCover>(true)->coverAsianText->text(), "우리 만화");
    EXPECT_EQ(comic()->storyName(), "우리 만화");
}

TEST_F(ScreenEditPanelTest, DamagedRecordOpensWithTheUnknownItemsAsNoneAndKeepsThem) {
    auto record = comic()->panelList.at(1);
    // The bad values are set before PanelWith hands the record to the panel's view, so the view is
    // built from them as well.
    record->soundEffect = static_cast<EPanelSound>(4000);
    record->filter = static_cast<EFilter>(77);
    ComicPanel* panel = PanelWith({{0, 0, 1, 1, 0, 9999}, kStickers[0]}, {});
    ScreenEditPanel* p = Open(panel);
    ASSERT_NE(p, nullptr);
    // The record holds two stickers, but number 9999 is not in the library and gets no element.
    EXPECT_EQ(p->stickerElements().size(), 1u);
    for (const auto& toggle : p->filterToggles()) {
        auto* button = toggle->GetComponent<FilterButton>();
        // The toggle for no filter is the one expected to be on. A toggle without a FilterButton
        // is expected to be off.
        EXPECT_EQ(toggle->isOn(), button && button->filter == EFilter::None) << toggle->gameObject()->name;
    }
    for (const auto& sound : p->soundButtons())
        EXPECT_FALSE(sound->soundEnum != EPanelSound::None && sound->smartToggle()->isOn());
    TapIn("PNL_Content/BTN_Back");
    Settle();
    // The sticker without an element must survive the write-back: two in the record, one shown,
    // two in the record again. The same goes for the unknown filter and sound, which an untouched
    // editor must not reset.
    EXPECT_EQ(record->stickerList.size(), 2u);
    EXPECT_EQ(record->filter, static_cast<EFilter>(77));
    EXPECT_EQ(record->soundEffect, static_cast<EPanelSound>(4000));
}

TEST_F(ScreenEditPanelTest, BubblesOfEachKindTakeTypingAndSpeechTailsTurn) {
    struct Case {
        const char* toggle;
        int type;
        bool turns;
    };
    // The three rounds share this panel, so the bubbles add up to 1, 2 and 3. Each opening
    // therefore also loads what the earlier rounds wrote.
    ComicPanel* panel = PanelWith({}, {});
    size_t count = 0;
    for (const Case& c : {Case{"TOGGLE_SpeechBubble", 0, true}, Case{"TOGGLE_ThoughtBubble", 1, true},
                          Case{"TOGGLE_NarationBubble", 2, false}}) {
        SCOPED_TRACE(c.toggle);
        ScreenEditPanel* p = Open(panel);
        ++count;
        TapIn("PNL_Content/BTN_Text");
        Settle();
        EXPECT_EQ(p->drawerState(), ScreenEditPanel::Text);
        TapIn(std::string("PNL_Content/PNL_TextDrawer/PNL_BubbleKinds/MASK_Viewport/PNL_Content/") + c.toggle);
        ASSERT_EQ(p->speechElements().size(), count);
        // New bubbles are added at the end of the list, so the last one belongs to the toggle just
        // tapped.
        SpeechElement* bubble = p->speechElements().back().get();
        EXPECT_EQ(static_cast<int>(bubble->type), c.type);
        EXPECT_EQ(p->drawerState(), ScreenEditPanel::TextEntry);
        Frame(30);
        // The text mixes characters of one, three and four bytes in UTF-8, so any step that cuts
        // or counts by bytes would spoil it.
        Type("Hello! 안녕 🦖");
        EXPECT_EQ(bubble->text(), "Hello! 안녕 🦖");
        ASSERT_NE(p->selectionElement(), nullptr);
        ui::Button* rotate = p->selectionElement()->m_RotateButton.get();
        // A narration bubble, type 2, has no tail to turn, so its rotate button is hidden.
        EXPECT_EQ(rotate->gameObject()->activeSelf(), c.type != 2);
        if (c.turns) {
            const int first = bubble->tailPosition;
            for (int i = 1; i <= 4; ++i) {
                rotate->onClick.Invoke();
                // The tail moves through four positions and wraps. Starting from 3, the presses
                // give 0, 1, 2 and 3, so the fourth press ends where it began.
                EXPECT_EQ(bubble->tailPosition, (first + i) % 4);
            }
        }
        TapIn("PNL_Content/BTN_Back");
        Settle();
        const auto& written = comic()->panelList.at(1)->narrationList;
        ASSERT_EQ(written.size(), count);
        EXPECT_EQ(written.back()->type, c.type);
        EXPECT_EQ(written.back()->text, "Hello! 안녕 🦖");
        // The element is still there after the popup has closed, because closing hands it back to
        // the panel.
        EXPECT_EQ(written.back()->tail, bubble->tailPosition);
    }
}

TEST_F(ScreenEditPanelTest, ThePlayButtonBesideTheTypedWordsSpeaksTheBubble) {
    ScreenEditPanel* p = Open(PanelWith({}, {}));
    TapIn("PNL_Content/BTN_Text");
    Settle();
    TapIn("PNL_Content/PNL_TextDrawer/PNL_BubbleKinds/MASK_Viewport/PNL_Content/TOGGLE_ThoughtBubble");
    Frame(30);
    Type("I wonder where my hat went");
    ASSERT_EQ(p->drawerState(), ScreenEditPanel::TextEntry);
    audio::AudioSource* voice = SoundManager::Instance()->voiceAudioSource;
    // Silence is checked first, so that the sound found later can only come from the button.
    EXPECT_FALSE(voice->isPlaying());
    TapIn("PNL_Content/PNL_TextEntryDrawer/BTN_SpeakText");
    // The words are made on the speech worker while the editor goes on; once made, they are spoken.
    speech::SpeechService::Shared().WaitIdle();
    // The finished speech is picked up in a later frame, so waiting for the worker alone would not
    // start the voice.
    Frame(2);
    EXPECT_TRUE(voice->isPlaying());
    EXPECT_EQ(p->drawerState(), ScreenEditPanel::TextEntry) << "the drawer stays open for more typing";
}

TEST_F(ScreenEditPanelTest, StickerDrawerPutsLockedStickersLastAndAddsHalfScaleCopies) {
    ScreenEditPanel* p = Open(PanelWith({}, {}));
    TapIn("PNL_Content/BTN_Sticker");
    Frame(20);
    const auto& buttons = p->stickerButtons();
    ASSERT_FALSE(buttons.empty());
    // Entry 0 of the library must not be offered as a tile.
    for (const auto& b : buttons)
        EXPECT_NE(b->stickerIndex, 0);
    // Usable ones first in library order, then the locked ones.
    engine::Transform* row = p->m_StickerButtonContainer.get();
    bool seenLocked = false;
    // Starting at 0 works because no tile has index 0, so the first usable one already passes the
    // strict comparison below.
    int lastUsable = 0;
    // Walks the row's children and not the button list, since the sibling order is what the child
    // sees.
    for (engine::Transform* child : row->children()) {
        auto* b = child->gameObject()->GetComponent<StickerButton>();
        if (!b)
            continue;
        const bool locked = b->m_Lock->activeSelf();
        // Once a lock has been seen, a usable tile further on fails the check. Usable 2, usable 5,
        // locked 3 passes, while usable 2, locked 3, usable 5 does not.
        if (locked) {
            seenLocked = true;
            continue;
        }
        EXPECT_FALSE(seenLocked) << "a usable sticker after a locked one";
        EXPECT_GT(b->stickerIndex, lastUsable);
        lastUsable = b->stickerIndex;
    }
    StickerButton* usable = nullptr;
    for (const auto& b : buttons)
        if (!b->m_Lock->activeSelf() && !usable)
            usable = b.get();
    ASSERT_NE(usable, nullptr);
    // The button's sticker is its own copy of the library entry.
    const std::string name = usable->sticker.Name();
    usable->sticker.m_Name = "Changed";
    EXPECT_EQ(p->m_StickerLibrary->list.at(static_cast<size_t>(usable->stickerIndex)).Name(), name);
    // The name is put back before the tile is used, so the clicks below work with the real
    // sticker.
    usable->sticker.m_Name = name;
    // Clicking the same tile twice must add two stickers: the tile is a toggle, but it may not
    // switch the first sticker off again.
    Click(usable);
    Click(usable);
    ASSERT_EQ(p->stickerElements().size(), 2u);
    for (const auto& s : p->stickerElements()) {
        EXPECT_FLOAT_EQ(s->transform()->localScale().x, 0.5f);
        EXPECT_EQ(s->index, usable->stickerIndex);
    }
    // Adding a sticker does not select it.
    EXPECT_EQ(p->selectedItem(), nullptr);
}

TEST_F(ScreenEditPanelTest, APanelAsFullAsAComicKeepsRefusesOneMoreAndSaysSo) {
    // The most a comic's file keeps on one panel; one more would be lost at the next load.
    ComicPanel* panel = PanelWith(std::vector<StickerData>(ComicLimits::MAX_STICKERS, kStickers[0]),
                                  std::vector<NarrationData>(ComicLimits::MAX_BUBBLES, kBubbles[0]));
    ScreenEditPanel* p = Open(panel);
    ASSERT_NE(p, nullptr);
    engine::GameObject* note = p->m_PanelFull.get();
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->activeSelf());
    TapIn("PNL_Content/BTN_Sticker");
    Frame(20);
    StickerButton* usable = nullptr;
    for (const auto& b : p->stickerButtons())
        if (!b->m_Lock->activeSelf() && !usable)
            usable = b.get();
    ASSERT_NE(usable, nullptr);
    Click(usable);
    // The click adds nothing at the limit, and the count stays where it was when the panel was
    // opened.
    EXPECT_EQ(p->stickerElements().size(), size_t(ComicLimits::MAX_STICKERS));
    EXPECT_TRUE(note->activeSelf()) << "the child is told why nothing came";
    Frame(30);
    // The note has to be gone before the bubble is tried. If it were still up, its showing again
    // below would prove nothing.
    EXPECT_FALSE(note->activeSelf());
    TapIn("PNL_Content/BTN_Text");
    Settle();
    TapIn("PNL_Content/PNL_TextDrawer/PNL_BubbleKinds/MASK_Viewport/PNL_Content/TOGGLE_SpeechBubble");
    EXPECT_EQ(p->speechElements().size(), size_t(ComicLimits::MAX_BUBBLES));
    EXPECT_TRUE(note->activeSelf());
    TapIn("PNL_Content/BTN_Back");
    Settle();
    // A refusal must not cost any of the elements already there, so both lists come back at their
    // full length.
    EXPECT_EQ(comic()->panelList.at(1)->stickerList.size(), size_t(ComicLimits::MAX_STICKERS));
    EXPECT_EQ(comic()->panelList.at(1)->narrationList.size(), size_t(ComicLimits::MAX_BUBBLES));
}

TEST_F(ScreenEditPanelTest, LockedStickersAndSoundsCloseThePopupWithWriteBack) {
    for (EUnlocks key : engine::Enum<EUnlocks>::Values()) {
        // Locks all entries but this one, so that both drawers have a locked tile. The map is
        // shared with the unlock manager, which therefore sees the change.
        if (key != EUnlocks::UnlockNameTest)
            (*unlocks)[key].unlocked = false;
    }
    ComicPanel* panel = PanelWith({kStickers[1]}, {});
    for (const char* drawer : {"BTN_Sticker", "BTN_Sound"}) {
        SCOPED_TRACE(drawer);
        ScreenEditPanel* p = Open(panel);
        TapIn(std::string("PNL_Content/") + drawer);
        Frame(20);
        // The loops below do not stop at the first match, so this ends up as the last locked tile
        // in the list, the one expected at the very end of its row.
        engine::Component* locked = nullptr;
        for (const auto& b : p->stickerButtons())
            if (std::string(drawer) == "BTN_Sticker" && b->m_Lock->activeSelf())
                locked = b.get();
        // For sounds, the flag and the visible lock have to agree before a tile counts as locked.
        for (const auto& b : p->soundButtons())
            if (std::string(drawer) == "BTN_Sound" && !b->unlocked && b->m_Lock->activeSelf())
                locked = b.get();
        ASSERT_NE(locked, nullptr);
        // The locked item looks locked, and comes after every usable one.
        EXPECT_EQ(locked->transform()->GetSiblingIndex(), locked->transform()->parent()->childCount() - 1);
        Click(locked);
        Settle();
        EXPECT_EQ(popup(), nullptr);
        // The click on a locked tile must not add it: the one sticker from the start is still the
        // only one, and no sound is set.
        EXPECT_EQ(comic()->panelList.at(1)->stickerList.size(), 1u);
        EXPECT_EQ(comic()->panelList.at(1)->soundEffect, EPanelSound::None);
    }
}

TEST_F(ScreenEditPanelTest, ATouchSelectsASecondTouchOpensTheTextAndDeleteRemoves) {
    ScreenEditPanel* p = Open(PanelWith({kStickers[0]}, {kBubbles[0]}));
    auto* sticker = p->stickerElements()[0]->GetComponent<MultiTouchUIManipulation>();
    auto* bubble = p->speechElements()[0]->GetComponent<MultiTouchUIManipulation>();
    // The events are invoked directly, so the sticker stays held for as long as the test needs,
    // without any finger frames.
    sticker->onManipulationBegin.Invoke(sticker);
    EXPECT_EQ(p->selectedItem(), sticker);
    EXPECT_TRUE(p->m_Delete->gameObject()->activeSelf());
    // A sticker has no tail, so the button for turning it stays hidden.
    EXPECT_FALSE(p->selectionElement()->m_RotateButton->gameObject()->activeSelf());
    // Another element touched while the first is still held is ignored.
    bubble->onManipulationBegin.Invoke(bubble);
    EXPECT_EQ(p->selectedItem(), sticker);
    // The sticker has to be released before the bubble is touched again, or that touch would be
    // ignored like the one above.
    sticker->onManipulationEnd.Invoke(sticker);
    bubble->onManipulationBegin.Invoke(bubble);
    bubble->onManipulationEnd.Invoke(bubble);
    EXPECT_EQ(p->selectedItem(), bubble);
    EXPECT_TRUE(p->selectionElement()->m_RotateButton->gameObject()->activeSelf());
    // The first touch on a bubble selects it but does not open its text. That takes a touch on a
    // bubble already selected.
    EXPECT_EQ(p->selectedSpeechElement(), nullptr);
    bubble->onManipulationBegin.Invoke(bubble);
    EXPECT_EQ(p->selectedSpeechElement(), p->speechElements()[0].get());
    EXPECT_EQ(p->drawerState(), ScreenEditPanel::TextEntry);
    EXPECT_EQ(p->m_TextInputField->text(), "Hi there");
    // Ends the second touch, so that no element is held when the delete button is tapped.
    bubble->onManipulationEnd.Invoke(bubble);
    TapIn("PNL_Content/PNL_PictureArea/BTN_Delete");
    EXPECT_TRUE(p->speechElements().empty());
    EXPECT_FALSE(p->selectionElement()->gameObject()->activeSelf());
    TapIn("PNL_Content/BTN_Back");
    Settle();
    const auto& record = *comic()->panelList.at(1);
    EXPECT_TRUE(record.narrationList.empty());
    // Deleting removes the selected bubble alone, and the sticker is still written back.
    EXPECT_EQ(record.stickerList.size(), 1u);
}

TEST_F(ScreenEditPanelTest, ADragOnTwoStickersAtOneSpotMovesTheOneDrawnOnTop) {
    // The two differ in their picture but not in place, size or rotation, so the drawing order
    // alone decides which one the finger hits.
    StickerData spot = kStickers[0];
    StickerData other = spot;
    other.sticker = kStickers[1].sticker;
    ScreenEditPanel* p = Open(PanelWith({spot, other}, {}));
    ASSERT_EQ(p->stickerElements().size(), 2u);
    StickerElement* below = p->stickerElements()[0].get();
    StickerElement* top = p->stickerElements()[1].get();
    // The later record has the higher sibling index and is drawn on top. The rest of the test
    // relies on this.
    ASSERT_GT(top->transform()->GetSiblingIndex(), below->transform()->GetSiblingIndex());
    const engine::Vector2 start = CentreOf(top);
    // The finger first rests for one frame and then moves in four steps of 40 pixels, 160 in all.
    Fingers({{0, start}});
    for (int i = 1; i <= 4; ++i)
        Fingers({{0, start + engine::Vector2{40.0f * float(i), 0}}});
    Fingers({}, {0});
    Fingers({});
    // The travel is in screen pixels but the position is in the layer's own units, so the check
    // asks for a clear move of over 50 and not for an exact distance.
    EXPECT_GT(PlaceOf(top).x, spot.positionX + 50);
    EXPECT_EQ(PlaceOf(below), engine::Vector2(spot.positionX, spot.positionY));
    EXPECT_EQ(p->selectedItem(), top->GetComponent<MultiTouchUIManipulation>());
}

// A pinch's second finger often lands beside a small sticker, on the catch-all behind it: lifting it there is
// part of the pinch, not a tap that clears the selection.
TEST_F(ScreenEditPanelTest, APinchWithTheSecondFingerBesideTheStickerKeepsItSelected) {
    ScreenEditPanel* p = Open(PanelWith({kStickers[0]}, {}));
    StickerElement* sticker = p->stickerElements()[0].get();
    const engine::Vector2 c = CentreOf(sticker);
    Fingers({{0, c}});
    // The second finger lands 200 pixels from the first and moves out to 400.
    for (int i = 0; i <= 4; ++i)
        Fingers({{0, c}, {1, c + engine::Vector2{200.0f + 50.0f * float(i), 0}}});
    Fingers({}, {0, 1});
    Fingers({});
    // Doubling the spread makes the sticker half as large again, not twice as large: the scale
    // goes from 0.5 to 0.75.
    EXPECT_NEAR(sticker->transform()->localScale().x, kStickers[0].scaleX * 1.5f, 1e-3f) << "twice the spread";
    EXPECT_EQ(p->selectedItem(), sticker->GetComponent<MultiTouchUIManipulation>());
    EXPECT_TRUE(p->m_Delete->gameObject()->activeSelf());
    // A tap on the background by itself still clears it.
    const engine::Vector2 away{120, 120};
    Fingers({{0, away}});
    Fingers({}, {0});
    Fingers({});
    EXPECT_EQ(p->selectedItem(), nullptr);
    EXPECT_FALSE(p->m_Delete->gameObject()->activeSelf());
}

TEST_F(ScreenEditPanelTest, SoundPlaysOnceAndFiltersSwitchExclusively) {
    // With all entries unlocked, the search below is sure to find a usable sound.
    for (EUnlocks key : engine::Enum<EUnlocks>::Values())
        (*unlocks)[key].unlocked = true;
    ComicPanel* panel = PanelWith({}, {});
    ScreenEditPanel* p = Open(panel);
    TapIn("PNL_Content/BTN_Sound");
    Frame(20);
    PanelSoundButton* sound = nullptr;
    for (const auto& b : p->soundButtons())
        if (b->soundEnum != EPanelSound::None && b->unlocked && !sound)
            sound = b.get();
    ASSERT_NE(sound, nullptr);
    Click(sound);
    // The choice reaches the record and the panel's view at once, without waiting for the popup to
    // close.
    EXPECT_EQ(comic()->panelList.at(1)->soundEffect, sound->soundEnum);
    EXPECT_EQ(panel->panelSound, sound->soundEnum);
    ASSERT_TRUE(SoundManager::Instance()->soundAudioSource);
    EXPECT_TRUE(SoundManager::Instance()->soundAudioSource->isPlaying());
    // Counts the tiles that are on. Exactly one may be, so choosing a sound has to switch off the
    // tile for none.
    int on = 0;
    for (const auto& b : p->soundButtons())
        on += b->smartToggle()->isOn() ? 1 : 0;
    EXPECT_EQ(on, 1);

    TapIn("PNL_Content/BTN_Filter");
    Frame(20);
    const auto& filters = p->filterToggles();
    ASSERT_GE(filters.size(), 4u);
    EXPECT_EQ(filters[0].get(), p->m_NoFilterButton.get());
    // The picks go up and then back, and after each of them all toggles are compared. A toggle
    // left on by the previous pick would show.
    for (size_t pick : {size_t(2), size_t(3), size_t(1)}) {
        Click(filters[pick].get());
        for (size_t i = 0; i < filters.size(); ++i)
            EXPECT_EQ(filters[i]->isOn(), i == pick) << "pick " << pick << " toggle " << i;
    }
    // The loop ended on toggle 1, so this click is a real change of filter before the record is
    // read.
    Click(filters[2].get());
    const EFilter chosen = filters[2]->GetComponent<FilterButton>()->filter;
    EXPECT_EQ(comic()->panelList.at(1)->filter, chosen);
}

TEST_F(ScreenEditPanelTest, ColourSetOnTheCoverRecoloursCoverAndNarration) {
    ComicPage* coverPage = PageViews().at(0);
    // Record 0 is the cover's panel.
    GivePhoto(0);
    Frame();
    ComicPanel* cover = coverPage->panelList.at(0).get();
    ScreenEditPanel* p = Open(cover);
    ASSERT_TRUE(p->m_ColorButton->gameObject()->activeSelf());
    // The drawer's animator holds 1 for TYPE when the cover is being edited.
    EXPECT_EQ(p->m_DrawerState->GetInteger(ScreenEditPanel::TYPE), 1);
    TapIn("PNL_Content/BTN_Text");
    // The bubble is added before a colour is chosen, so the last check shows that an existing
    // narration is recoloured and not just a new one.
    TapIn("PNL_Content/PNL_TextDrawer/PNL_BubbleKinds/MASK_Viewport/PNL_Content/TOGGLE_NarationBubble");
    TapIn("PNL_Content/BTN_Color");
    Frame(20);
    ColorButton* swatch = p->colorButtons().at(3).get();
    Click(swatch);
    EXPECT_EQ(comic()->colorSet, swatch->colorValue);
    // The main colour goes to the comic's background and the cover's frame, in the editor and in
    // the view. The secondary colour goes to the subtitle and the narration bubble.
    EXPECT_EQ(comic()->backgroundColor, swatch->colorSet.mainColor);
    EXPECT_EQ(comic()->subtitleColor, swatch->colorSet.secondaryColor);
    EXPECT_EQ(p->m_CoverOverlayFrame->color(), swatch->colorSet.mainColor);
    auto* coverView = coverPage->GetComponentInChildren<ComicCover>(true);
    ASSERT_NE(coverView, nullptr);
    EXPECT_EQ(coverView->coverFrame->color(), swatch->colorSet.mainColor);
    EXPECT_EQ(coverView->coverSubtitleFrame->color(), swatch->colorSet.secondaryColor);
    auto* picture = p->speechElements().at(0)->transform()->Find("IMG_Bubble")->gameObject()->GetComponent<ui::Image>();
    EXPECT_EQ(picture->color(), swatch->colorSet.secondaryColor);
}

}  // namespace

namespace {

// The lowest of the four world corners, with y growing upwards. Taking the minimum keeps this
// right for a turned rectangle. The cast expects the transform to be a RectTransform.
float Bottom(engine::Transform* t) {
    float bottom = 1e9f;
    for (const engine::Vector3& c : static_cast<ui::RectTransform*>(t)->GetWorldCorners())
        bottom = std::min(bottom, c.y);
    return bottom;
}

TEST_F(ScreenEditPanelTest, TheOnScreenKeyboardLeavesTheBubbleBeingTypedInSight) {
    engine::Input::SetOnScreenKeyboardRequested(true);
    NarrationData low = kBubbles[0];
    // Places the bubble low in the picture, where the keyboard would cover it.
    low.positionY = -300;
    ScreenEditPanel* p = Open(PanelWith({}, {low}));
    auto* area = static_cast<ui::RectTransform*>(p->transform()->Find("PNL_Content/PNL_PictureArea"));
    ASSERT_NE(area, nullptr);
    // Remembered so that the test can tell the rise from the return to exactly this place.
    const engine::Vector2 home = area->anchoredPosition();
    auto* bubble = p->speechElements()[0]->GetComponent<MultiTouchUIManipulation>();
    // Two full touches: the first selects the bubble, the second opens its text.
    bubble->onManipulationBegin.Invoke(bubble);
    bubble->onManipulationEnd.Invoke(bubble);
    bubble->onManipulationBegin.Invoke(bubble);
    bubble->onManipulationEnd.Invoke(bubble);
    // Gives the keyboard time to appear and the picture time to finish rising.
    Frame(30);
    ui::OnScreenKeyboard* keyboard = ui::OnScreenKeyboard::shown();
    ASSERT_NE(keyboard, nullptr) << "the second touch opens the bubble's text, and with it the keyboard";
    EXPECT_GT(area->anchoredPosition().y, home.y) << "the picture rises";
    EXPECT_GE(Bottom(bubble->transform()), keyboard->screenTop()) << "the bubble is above the keyboard";

    keyboard->PressCharacter("!");
    EXPECT_EQ(p->speechElements()[0]->text(), "Hi there!");
    // The back key puts the keyboard away first, and only then leaves the popup.
    engine::Input::Frame back;
    back.keysDown.push_back(engine::KeyCode::Escape);
    engine::Input::SetFrame(back);
    Frame();
    engine::Input::SetFrame({});
    Frame();
    EXPECT_EQ(ui::OnScreenKeyboard::shown(), nullptr);
    // The box has to lose the focus together with the keyboard.
    EXPECT_FALSE(p->m_TextInputField->isFocused());
    EXPECT_EQ(popup(), p);
    EXPECT_EQ(area->anchoredPosition(), home) << "and settles back when the keyboard goes";
    // The empty frame in between makes this a second press of the key. With the keyboard gone, it
    // now reaches the popup.
    engine::Input::SetFrame(back);
    Frame();
    engine::Input::SetFrame({});
    Settle();
    EXPECT_EQ(popup(), nullptr);
    const auto& written = *comic()->panelList.at(1)->narrationList.at(0);
    EXPECT_FLOAT_EQ(written.positionY, -300) << "the lift moves the view, not the bubble";
    // The character typed on the keyboard is kept, although the keyboard was put away with the
    // back key.
    EXPECT_EQ(written.text, "Hi there!");
}

}  // namespace
