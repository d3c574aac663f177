// Undo and redo: random edits in the panel editor taken back and made again, on the editor and on the comic;
// photos and pages; the length of the history and where its keys act.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "editing/ComicHistory.h"
#include "editing/FieldsEdit.h"
#include "editing/LayoutButton.h"
#include "editing/PanelEditorFixture.h"
#include "editing/PhotoEdit.h"
#include "platform/graphics/PngCodec.h"
#include "presentation/SpeechElement.h"
#include "presentation/StickerElement.h"

namespace {

// Drives the real screens by taps, key frames and touch events, and checks undo and redo by
// comparing snapshots taken before and after. A snapshot pairs what the records hold with what the
// elements draw, so a step that restores only one of the two makes the comparison fail. The
// random-edit test sets record and panel first, because the two Look shortcuts read through them,
// and one of these also needs the editor open. The later tests compare pages, photo bytes, step
// counts and the music in the same before-and-after way.
class UndoTest : public PanelEditorFixture {
protected:
    // What a panel holds and shows: its record's values and comic fields, and its elements as drawn, bottom first
    // (read from their transforms and texts, one line each).
    struct Look {
        std::vector<StickerData> stickers;
        std::vector<NarrationData> bubbles;
        EPanelSound sound = EPanelSound::None;
        EFilter filter = EFilter::None;
        EColors colorSet = EColors::ColorSet0;
        std::optional<std::string> title;
        std::vector<std::string> drawn;
        bool operator==(const Look&) const = default;
    };

    // Copies stickers and bubbles by value, so edits made later to the shared records cannot
    // change a snapshot already taken. The lists keep the record's order and drawn keeps the order
    // of the children, so a wrong stacking order shows up as a difference too. Colours and title
    // belong to the comic, not to the panel's record.
    Look LookOf(const ComicPanelData& record, engine::Transform* area) const {
        Look look;
        for (const auto& s : record.stickerList)
            look.stickers.push_back(*s);
        for (const auto& b : record.narrationList)
            look.bubbles.push_back(*b);
        look.sound = record.soundEffect;
        look.filter = record.filter;
        look.colorSet = comic()->colorSet;
        look.title = comic()->storyName();
        for (engine::Transform* child : area->children()) {
            // The area also holds children such as the camera icon. Those that are neither sticker
            // nor bubble, and those no longer alive, are left out.
            auto* sticker = child->GetComponent<StickerElement>();
            auto* bubble = child->GetComponent<SpeechElement>();
            if ((!sticker && !bubble) || !child->IsAlive())
                continue;
            const engine::Vector3 p = child->localPosition(), s = child->localScale();
            // fmod keeps the sign of its input, so a negative rest is moved up by a full turn: -90
            // becomes 270, and 450 becomes 90. Two angles that look the same on screen then print
            // the same, however many turns lie between them.
            float angle = std::fmod(child->localEulerAngles().z, 360.0f);
            angle = angle < 0 ? angle + 360 : angle;
            // A stream writes six significant digits by default, so 123.45678 is written as
            // 123.457 and tiny float differences in a transform do not count as a change.
            std::ostringstream line;
            line << child->gameObject()->name << " " << p.x << "," << p.y << " " << s.x << "," << s.y << " " << angle;
            if (sticker)
                line << " sticker " << sticker->index;
            else
                line << " bubble " << int(bubble->type) << " '" << bubble->text() << "' " << bubble->tailPosition;
            look.drawn.push_back(line.str());
        }
        return look;
    }
    Look EditorLook() const { return LookOf(*record, popup()->editingLayer()); }
    // The icon is a sibling of the elements on the comic, so its parent is the area to read.
    Look PanelLook() const { return LookOf(*record, panel->FindIcon()->transform()->parent()); }

    // Taps the button as long as it can be used; returns how many taps it took.
    int TapUntilGreyed(EScreen screen, const std::string& path) {
        // The button is looked up and tested before each tap, so one that is already grey gives 0.
        // The limit of 1000 ends the loop if the button never greys, and the count then fails the
        // caller's comparison.
        int taps = 0;
        for (; taps < 1000; ++taps) {
            auto* button = Find(screen, path)->GetComponent<SmartButton>();
            if (!button->interactable())
                break;
            Tap(path, screen);
        }
        return taps;
    }

    // Hides the fixture's method of the same name, so the call inside must stay qualified or it
    // would call itself without end.
    void Type(const std::string& text) {
        Frame(4);  // the field takes the keys a moment after it is chosen
        PanelEditorFixture::Type(text);
    }
    // A touch that begins and ends on an element (what selects it, or opens a selected bubble's text).
    static void Touch(engine::Component* element) {
        auto* touch = element->GetComponent<MultiTouchUIManipulation>();
        touch->onManipulationBegin.Invoke(touch);
        touch->onManipulationEnd.Invoke(touch);
    }

    // The record is shared with the comic, while the panel is a plain pointer into a page view and
    // is good only as long as that view lives.
    std::shared_ptr<ComicPanelData> record;
    ComicPanel* panel = nullptr;
};

TEST_F(UndoTest, HundredsOfRandomEditsAreTakenBackToTheStartAndMadeAgainToTheEnd) {
    // The cover, where every kind of change can be made: elements, sound, filter, colours and title.
    record = comic()->panelList.at(0);
    // These two go straight into the record and not through the editor, so undoing everything must
    // end with both still there.
    record->stickerList.push_back(std::make_shared<StickerData>(StickerData{-200, 100, 0.6f, 0.6f, 20, 4}));
    record->narrationList.push_back(
        std::make_shared<NarrationData>(NarrationData{150, -50, 1, 1, 0, std::string("Once upon a time"), 2, 2}));
    GivePhoto(0);
    Frame();
    panel = PageViews().at(0)->panelList.at(0).get();
    // Taken before the editor opens, as the state the comic itself must return to at the very end.
    const Look startOnComic = PanelLook();
    ScreenEditPanel* p = Open(panel);
    ASSERT_NE(p, nullptr);
    TapIn("PNL_Content/BTN_Sticker");
    Frame(5);
    TapIn("PNL_Content/BTN_DeselectAll");
    const Look start = EditorLook();
    // Steps already in the history are left out of the editor's count and added again for the
    // comic's. With 2 steps before and 250 from the edits, the editor must undo 250 and the comic
    // 252.
    const size_t stepsBefore = ComicHistory::Current().undoCount();

    // A fixed seed gives the same run each time with one standard library. The engine's numbers
    // are fixed by the standard but the real distribution's method is not, so another library may
    // play other edits.
    std::mt19937 random(29);
    // Takes a remainder, so n must not be 0; the checks for empty lists around the calls keep to
    // that.
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    auto real = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    // The calls pick(6) and pick(3) below repeat the lengths of these two lists, so a word or kind
    // added here is not used until those numbers change as well.
    const char* kWords[] = {"Zap", "Oh no!", "Hello", "The end", "Run!", "Meanwhile"};
    const char* kKinds[] = {"TOGGLE_SpeechBubble", "TOGGLE_ThoughtBubble", "TOGGLE_NarationBubble"};
    // Stickers whose lock is showing are left out. The list is gathered once, so these buttons
    // must outlive the whole loop, which holds while the editor stays open.
    std::vector<StickerButton*> usable;
    for (const auto& b : p->stickerButtons())
        if (!b->m_Lock->activeSelf())
            usable.push_back(b.get());
    ASSERT_FALSE(usable.empty());
    auto elements = [&] {
        std::vector<engine::Component*> all;
        for (const auto& s : p->stickerElements())
            all.push_back(s.get());
        for (const auto& b : p->speechElements())
            all.push_back(b.get());
        return all;
    };
    constexpr int kEdits = 300;
    for (int edit = 0; edit < kEdits; ++edit) {
        SCOPED_TRACE("edit " + std::to_string(edit));
        // Gathered anew for each edit, because the edit before may have added or deleted elements
        // and left an old pointer dangling.
        const std::vector<engine::Component*> all = elements();
        // Ten equally likely values, with 2 and 3 sharing one action, so about 60 of the 300 edits
        // move, scale or turn an element. Some passes change nothing, for instance when there is
        // no element to touch.
        switch (pick(10)) {
            case 0:
                TapIn("PNL_Content/BTN_Sticker");
                Click(usable[pick(usable.size())]);
                break;
            case 1:
                TapIn("PNL_Content/BTN_Text");
                TapIn(std::string("PNL_Content/PNL_TextDrawer/PNL_BubbleKinds/MASK_Viewport/PNL_Content/") +
                      kKinds[pick(3)]);
                Type(kWords[pick(6)]);
                TapIn("PNL_Content/BTN_DeselectAll");
                break;
            case 2:
            case 3:
                if (!all.empty()) {
                    // A drag, a pinch or a twist: the element's own manipulation between the touch's begin and end.
                    engine::Component* element = all[pick(all.size())];
                    auto* touch = element->GetComponent<MultiTouchUIManipulation>();
                    // The transform changes only between begin and end, so listeners to these
                    // events see the element first where it was and then where it came to rest.
                    touch->onManipulationBegin.Invoke(touch);
                    engine::Transform* t = element->transform();
                    t->SetLocalPosition({real(-400, 400), real(-250, 250), 0});
                    const float scale = real(0.5f, 2);
                    t->SetLocalScale({scale, scale, 0});
                    // The range is wider than one turn on purpose of coverage: values below 0 and
                    // above 360 both occur, and LookOf folds them.
                    t->SetLocalRotation(real(-180, 540));
                    Frame();
                    touch->onManipulationEnd.Invoke(touch);
                    Frame();
                }
                break;
            case 4:
                if (!all.empty()) {
                    // The touch selects the element, and the delete button then acts on that
                    // selection.
                    Touch(all[pick(all.size())]);
                    TapIn("PNL_Content/PNL_PictureArea/BTN_Delete");
                }
                break;
            case 5:
                if (!p->speechElements().empty()) {
                    SpeechElement* bubble = p->speechElements()[pick(p->speechElements().size())].get();
                    // Two touches are needed: the first selects the bubble and the second, on a
                    // bubble now selected, opens its text for typing.
                    Touch(bubble);
                    Touch(bubble);
                    Type(std::string(" ") + kWords[pick(6)]);
                    TapIn("PNL_Content/BTN_DeselectAll");
                }
                break;
            case 6:
                // Acts on the first bubble that is not a narration and then leaves the loop; with
                // none of that kind the edit does nothing.
                for (const auto& b : p->speechElements()) {
                    if (b->type == SpeechElement::Type::Narration)
                        continue;
                    Touch(b.get());
                    p->selectionElement()->m_RotateButton->onClick.Invoke();
                    Frame();
                    break;
                }
                break;
            case 7:
                TapIn("PNL_Content/BTN_Filter");
                Click(p->filterToggles()[pick(p->filterToggles().size())].get());
                break;
            case 8: {
                TapIn("PNL_Content/BTN_Sound");
                std::vector<PanelSoundButton*> sounds;
                // The button for no sound is kept whatever its lock says, so a sound can also be
                // taken away.
                for (const auto& b : p->soundButtons())
                    if (b->unlocked || b->soundEnum == EPanelSound::None)
                        sounds.push_back(b.get());
                Click(sounds[pick(sounds.size())]);
                break;
            }
            case 9:
                // A second draw splits this case, so colours and title each come up in about 15 of
                // the 300 edits.
                if (pick(2) == 0) {
                    TapIn("PNL_Content/BTN_Color");
                    Click(p->colorButtons()[pick(p->colorButtons().size())].get());
                } else {
                    TapIn("PNL_Content/BTN_Title");
                    Type(kWords[pick(6)]);
                    TapIn("PNL_Content/BTN_DeselectAll");
                }
                break;
        }
    }
    Frame(10);
    ASSERT_EQ(popup(), p) << "every edit left the editor open";
    const Look end = EditorLook();
    // Counts recorded steps, not passes, since a pass may change nothing. The checks that follow
    // need the whole run to be still in the history: if its oldest steps had been dropped, the
    // start could not be reached.
    const size_t steps = ComicHistory::Current().undoCount() - stepsBefore;
    EXPECT_GT(steps, size_t(kEdits / 2)) << "most edits change something";
    // If both looks were equal, the comparisons below would pass even with an undo that did
    // nothing.
    ASSERT_NE(end, start);

    // On the editor: everything taken back, then made again.
    EXPECT_EQ(TapUntilGreyed(EScreen::Popup_EditPanel, "PNL_Content/BTN_Undo"), int(steps));
    EXPECT_EQ(EditorLook(), start);
    EXPECT_EQ(TapUntilGreyed(EScreen::Popup_EditPanel, "PNL_Content/BTN_Redo"), int(steps));
    EXPECT_EQ(EditorLook(), end);

    // On the comic, once the editor has written the elements back beside the photo (in the record's order).
    TapIn("PNL_Content/BTN_Back");
    Settle();
    ASSERT_EQ(popup(), nullptr);
    // Read afresh for the comic, because the order of the drawn elements may differ from the
    // editor's. Only the record's lists are compared across the two.
    const Look endOnComic = PanelLook();
    EXPECT_EQ(endOnComic.stickers, end.stickers);
    EXPECT_EQ(endOnComic.bubbles, end.bubbles);
    // The comic's button goes past the point where the editor's stopped and also takes back the
    // steps made before the edits.
    EXPECT_EQ(TapUntilGreyed(EScreen::Screen_EditComic, "BTN_Undo"), int(steps + stepsBefore));
    EXPECT_EQ(PanelLook(), startOnComic);
    EXPECT_EQ(TapUntilGreyed(EScreen::Screen_EditComic, "BTN_Redo"), int(steps + stepsBefore));
    EXPECT_EQ(PanelLook(), endOnComic);
}

// PNG bytes of a plain photo of its own size.
std::vector<uint8_t> PhotoOf(int width, int height, uint8_t shade) {
    // The width is widened before multiplying, so the product is not worked out in int. The shade
    // and size make photos differ in their bytes, which lets a test tell which one came back.
    std::vector<engine::Color32> px(size_t(width) * height, engine::Color32(shade, 90, 200, 255));
    return graphics::PngCodec::Encode(px.data(), width, height, false);
}

// The document's pages as records (by identity) and photo bytes, to compare.
struct Pages {
    std::vector<EComicLayouts> layouts;
    // Comparing pointers means that an equal copy of a record does not pass; undo must bring back
    // the same object.
    std::vector<const ComicPanelData*> records;
    std::vector<std::vector<uint8_t>> photos;
    bool operator==(const Pages&) const = default;
};

TEST_F(UndoTest, PhotosAndPagesComeBackAsTheyWere) {
    auto pages = [&] {
        Pages out;
        out.layouts = comic()->layouts;
        for (const auto& r : comic()->panelList) {
            out.records.push_back(r.get());
            // A record without a photo adds an empty entry, so photos and records stay in step by
            // index.
            out.photos.push_back(r->pixels.value_or(std::vector<uint8_t>()));
        }
        return out;
    };
    // Every page view shows the document's records, in order, each panel its photo or the camera icon.
    auto expectViewsFollowTheDocument = [&] {
        std::vector<const ComicPanelData*> shown;
        for (ComicPage* page : PageViews()) {
            for (auto& view : page->panelList) {
                shown.push_back(view->data.get());
                EXPECT_EQ(view->hasPhoto, view->data && view->data->HasPhoto());
            }
        }
        EXPECT_EQ(shown, pages().records);
        EXPECT_EQ(PageViews().size(), comic()->layouts.size());
    };
    GivePhoto(0);
    GivePhoto(1);
    Frame();
    const Pages start = pages();
    // Replacing a photo also hands over the camera's size, so undo must bring back this width and
    // redo the 640 given below.
    const int cameraWidth = comic()->cameraX;

    // A photo taken again, then a page added, given another layout, and a page with a photo removed.
    ComicPanel* first = PageViews().at(1)->panelList.at(0).get();
    PhotoEdit::Replace(*first, PhotoOf(40, 30, 10), {640, 480, 0});
    first->ShowPhoto();
    Tap("BTN_EditLayout", EScreen::Screen_EditComic);
    Settle();
    ASSERT_NE(editLayout(), nullptr);
    auto choose = [&](EComicLayouts layout) {
        Tap("PNL_LayoutList/PNL_SmallLayouts/MASK_Viewport/PNL_Content/TOGGLE_" +
                engine::Enum<EComicLayouts>::Name(layout),
            EScreen::Screen_EditLayout);
    };
    Tap("PNL_CurrentLayoutContainer/BTN_AddLayout", EScreen::Screen_EditLayout);
    choose(EComicLayouts::Layout2);
    choose(EComicLayouts::Layout4);
    // Taken before the removal, so the view that undo brings back can be compared with it by
    // identity.
    const engine::Ref<ComicPage> removed = PageViews().at(1);
    Tap(editLayout()->PageTiles().at(1)->GetComponent<LayoutButton>()->m_RemoveButton->gameObject());
    Settle();
    Tap("PNL_Dialog/BTN_Delete", EScreen::Popup_DeleteLayout);
    Settle();
    Tap("BTN_Confirm", EScreen::Screen_EditLayout);
    Settle();
    ASSERT_NE(editComic(), nullptr);
    const Pages end = pages();
    // The page with the photo is gone, and the added page, in the layout chosen last, is the one
    // left after the cover.
    ASSERT_EQ(end.layouts, (std::vector<EComicLayouts>{EComicLayouts::Cover, EComicLayouts::Layout4}));
    expectViewsFollowTheDocument();

    // The removed page comes back as the very view it was, its photo shown without being decoded again.
    Tap("BTN_Undo", EScreen::Screen_EditComic);
    Settle();
    ASSERT_TRUE(removed);
    EXPECT_EQ(PageViews().at(1), removed.get());
    expectViewsFollowTheDocument();
    // Four steps were recorded in all: one was undone above, three remain here, and the redo below
    // makes all four again.
    EXPECT_EQ(TapUntilGreyed(EScreen::Screen_EditComic, "BTN_Undo"), 3);
    EXPECT_EQ(pages(), start) << "the same records, with the same photos, in the same pages";
    EXPECT_EQ(comic()->cameraX, cameraWidth);
    expectViewsFollowTheDocument();
    EXPECT_EQ(TapUntilGreyed(EScreen::Screen_EditComic, "BTN_Redo"), 4);
    EXPECT_EQ(pages(), end);
    EXPECT_EQ(comic()->cameraX, 640);
    expectViewsFollowTheDocument();
}

TEST_F(UndoTest, AFirstPhotoIsTakenBackOnTheComicAndARetakeInTheEditorToo) {
    GivePhoto(0);
    Frame();
    panel = PageViews().at(1)->panelList.at(0).get();
    record = panel->data;
    // Without a photo here, the next replacement counts as a first photo and not as a retake,
    // which is the difference this test is about.
    ASSERT_FALSE(record->HasPhoto());
    PhotoEdit::Replace(*panel, PhotoOf(40, 30, 10), {});
    panel->ShowPhoto();
    editComic()->CheckComicReady();
    ASSERT_TRUE(Active(EScreen::Screen_EditComic, "BTN_Done"));

    // The editor stays on a panel with a photo: it cannot take the first photo back.
    ScreenEditPanel* p = Open(panel);
    EXPECT_FALSE(p->m_UndoButton->interactable());
    // The retake is 20 pixels wide and the first photo 40, so the width of the editor's texture
    // below tells which one is shown.
    PhotoEdit::Replace(*panel, PhotoOf(20, 20, 250), {});
    panel->ShowPhoto();
    Frame();
    ASSERT_TRUE(p->m_UndoButton->interactable()) << "a retake can be taken back here";
    TapIn("PNL_Content/BTN_Undo");
    // The test does not call ShowPhoto after this undo, so the step itself has to bring both the
    // record and the picture on screen up to date.
    EXPECT_EQ(*record->pixels, PhotoOf(40, 30, 10));
    EXPECT_EQ(p->m_SnapshotImage->texture()->width(), 40) << "the editor shows the photo that came back";
    EXPECT_FALSE(p->m_UndoButton->interactable());
    TapIn("PNL_Content/BTN_Back");
    Settle();

    // On the comic the panel goes back to having no photo, and Done goes until it has one again.
    TapUntilGreyed(EScreen::Screen_EditComic, "BTN_Undo");
    EXPECT_FALSE(record->HasPhoto());
    EXPECT_FALSE(panel->hasPhoto);
    EXPECT_EQ(panel->deviceCamera(), nullptr);
    EXPECT_EQ(panel->FindIcon()->color().a, 1.0f) << "the camera icon invites a photo again";
    EXPECT_FALSE(Active(EScreen::Screen_EditComic, "BTN_Done"));
    // Redo starts with the step undone last, here the first photo, so one tap brings back the 40 x
    // 30 picture and not the retake.
    Tap("BTN_Redo", EScreen::Screen_EditComic);
    EXPECT_EQ(*record->pixels, PhotoOf(40, 30, 10));
    EXPECT_TRUE(panel->hasPhoto);
    EXPECT_TRUE(Active(EScreen::Screen_EditComic, "BTN_Done"));
}

// A step that changes the music, as the music popup records one.
std::unique_ptr<FieldsEdit> MusicStep(EComicMusic from, EComicMusic to) {
    // Only the music is filled in on both sides. The null passed below ties the step to no panel,
    // which is why the panel editor later leaves such steps alone.
    ComicFields before, after;
    before.music = from;
    after.music = to;
    return std::make_unique<FieldsEdit>(nullptr, before, after);
}

// A step that keeps `bytes` of a photo.
class KeepingStep : public ComicEdit {
public:
    // Only reports a size and allocates nothing, so the limit on kept bytes can be reached without
    // using that memory.
    explicit KeepingStep(size_t bytes) : ComicEdit(nullptr), mBytes(bytes) {}
    void Undo() override {}
    void Redo() override {}
    size_t keptBytes() const override { return mBytes; }

private:
    size_t mBytes;
};

TEST_F(UndoTest, TheHistoryKeepsItsStepsWithinBoundsAndANewChangeEndsRedo) {
    struct Case {
        size_t steps;
        size_t bytesEach;
        size_t kept;
    };
    // 3 shifted left by 20 is 3,145,728 bytes, or 3 MiB.
    const size_t photo = 3u << 20;
    // The cases are: below both limits, 40 steps over the step limit, over the byte limit, and
    // steps that each fill the byte limit alone. The third expects the whole number of photos that
    // fit; a limit of 100 MiB, for example, would give 33.
    for (const Case& c : {Case{120, 0, 120}, Case{ComicHistory::MAX_STEPS + 40, 0, ComicHistory::MAX_STEPS},
                          Case{150, photo, ComicHistory::MAX_KEPT_BYTES / photo},
                          Case{150, ComicHistory::MAX_KEPT_BYTES, ComicHistory::MIN_STEPS}}) {
        SCOPED_TRACE(c.steps);
        manager->LoadComic(-1);  // a comic let go lets its history go
        BlankComic({});
        ASSERT_EQ(ComicHistory::Current().undoCount(), 0u);
        for (size_t i = 0; i < c.steps; ++i)
            ComicHistory::Current().Add(std::make_unique<KeepingStep>(c.bytesEach));
        // The minimum wins over the byte limit, so a few very large steps can still be undone.
        EXPECT_EQ(ComicHistory::Current().undoCount(), std::max(c.kept, ComicHistory::MIN_STEPS));
    }

    ComicHistory& history = ComicHistory::Current();
    // The steps go from -1 to 0, 0 to 1 and 1 to 2. Undoing two sets the music to 1 and then to 0,
    // leaving two to redo. They lie on top of the last case's steps, so the redo count is the one
    // checked.
    for (int i = 0; i < 3; ++i)
        history.Add(MusicStep(EComicMusic(i - 1), EComicMusic(i)));
    ASSERT_TRUE(history.Undo() && history.Undo());
    EXPECT_EQ(comic()->backgroundMusic, EComicMusic(0));
    EXPECT_EQ(history.redoCount(), 2u);
    history.Add(MusicStep(EComicMusic(0), EComicMusic::Safari));
    EXPECT_EQ(history.redoCount(), 0u) << "a new change ends what could be made again";
    EXPECT_FALSE(history.Redo());
}

TEST_F(UndoTest, TheKeysActOnTheTopScreenOnly) {
    // Puts the key in both the held and the just-pressed list for one frame, then sends an empty
    // frame, so the next call is a new press and not a key still held.
    auto press = [&](std::vector<engine::KeyCode> held, engine::KeyCode key) {
        engine::Input::Frame f;
        f.keysHeld = held;
        f.keysHeld.push_back(key);
        f.keysDown.push_back(key);
        engine::Input::SetFrame(f);
        Frame();
        engine::Input::SetFrame({});
        Frame();
    };
    using engine::KeyCode;
    ComicHistory& history = ComicHistory::Current();
    for (int i = 0; i < 4; ++i)
        history.Add(MusicStep(EComicMusic(i - 1), EComicMusic(i)));
    press({KeyCode::LeftControl}, KeyCode::Z);
    EXPECT_EQ(history.undoCount(), 3u) << "Ctrl+Z";
    press({KeyCode::RightControl}, KeyCode::Z);
    EXPECT_EQ(history.undoCount(), 2u);
    press({KeyCode::LeftControl, KeyCode::LeftShift}, KeyCode::Z);
    EXPECT_EQ(history.undoCount(), 3u) << "Ctrl+Shift+Z";
    press({KeyCode::LeftControl}, KeyCode::Y);
    EXPECT_EQ(history.undoCount(), 4u) << "Ctrl+Y";
    // An undo here would give 3, so the count staying at 4 shows that the key needs Ctrl.
    press({}, KeyCode::Z);
    EXPECT_EQ(history.undoCount(), 4u) << "Z alone types a letter";

    // A popup over the comic: the comic stays as it is.
    screens->Show(EScreen::Popup_Music, EScreenHistory::None);
    Settle();
    press({KeyCode::LeftControl}, KeyCode::Z);
    EXPECT_EQ(history.undoCount(), 4u);
    screens->Hide(EScreen::Popup_Music);
    Settle();

    // The panel editor takes its own panel's steps, once a press: the comic under it does nothing.
    GivePhoto(1);
    Frame();
    ScreenEditPanel* p = Open(PageViews().at(1)->panelList.at(0).get());
    TapIn("PNL_Content/BTN_Filter");
    // Two different filters are chosen so that each click changes something: 4 music steps and 2
    // filter steps make 6.
    Click(p->filterToggles().back().get());
    Click(p->filterToggles()[p->filterToggles().size() - 2].get());
    ASSERT_EQ(history.undoCount(), 6u);
    press({KeyCode::LeftControl}, KeyCode::Z);
    // If the comic underneath answered the same press as well, two steps would go and the count
    // would be 4.
    EXPECT_EQ(history.undoCount(), 5u);
    press({KeyCode::LeftControl}, KeyCode::Z);
    press({KeyCode::LeftControl}, KeyCode::Z);
    EXPECT_EQ(history.undoCount(), 4u) << "the music is not this panel's to take back";
}

}  // namespace
