// A panel view shows its record, reacts to taps once, pushes its filter to the picture, and its copies keep the
// document safe; the small views (bubbles, selection frame, shadow bands) do what the editor relies on.
#include <gtest/gtest.h>

#include "comic/ComicViewFixture.h"
#include "comic/ContentCatalogues.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/ShadedImageCache.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/TemplateBuilder.h"
#include "presentation/ComicTemplatePaths.h"
#include "presentation/ElementTemplateBuilder.h"
#include "presentation/SelectionElement.h"
#include "presentation/ShadowRect.h"
#include "presentation/SpeechElement.h"
#include "presentation/StickerElement.h"

namespace {

class ComicPanelTest : public ComicViewFixture {
protected:
    void SetUp() override {
        ComicViewFixture::SetUp();
        manager->CreateBlankComic();
        manager->AddPage(EComicLayouts::Layout3);
        Frame();
        // Page 0 is the cover, so the page just added is page 1. Its panels are what PanelView
        // hands out.
        page = manager->comicObject->GetComponent<ComicBook>()->ShowPage(1);
        ComicPanel::onEditPopup = [this] { ++popups; };
    }
    void TearDown() override {
        // The callback is static and captures this fixture, so it has to be cleared before the
        // fixture goes away or a later tap would call into a dead object.
        ComicPanel::onEditPopup = nullptr;
        ComicViewFixture::TearDown();
    }
    ComicPanel* PanelView(int i) const { return page->panelList[static_cast<size_t>(i)].get(); }
    // Overlays are siblings of the placeholder, so they are counted by name among its parent's
    // children. Those already destroyed are left out.
    static int Overlays(ComicPanel* panel) {
        int n = 0;
        for (engine::Transform* t : panel->placeholder->transform()->parent()->children())
            n += t->IsAlive() && t->gameObject()->name == ComicPanel::FILTER_OVERLAY_NAME ? 1 : 0;
        return n;
    }

    ComicPage* page = nullptr;
    int popups = 0;
};

TEST_F(ComicPanelTest, RecordIsShownInThePictureArea) {
    struct Case {
        bool photo;
        int stickers, bubbles;
    };
    for (const Case& c : std::vector<Case>{{false, 0, 0}, {true, 0, 0}, {true, 3, 2}, {false, 1, 3}}) {
        ComicPanel* panel = PanelView(0);
        auto record = Panel(4, c.stickers, c.bubbles);
        if (!c.photo)
            record->pixels = std::vector<uint8_t>{};  // an empty photo counts as none
        panel->SetData(record);
        EXPECT_EQ(panel->data, record);
        EXPECT_EQ(panel->hasPhoto, c.photo);
        // The placeholder is hidden through its alpha and stays in place, as its transform is
        // still the anchor for what is laid over the picture.
        EXPECT_EQ(panel->placeholder->color().a, c.photo ? 0 : 1) << "the placeholder shows while there is no photo";
        EXPECT_EQ(panel->snapshotImage() != nullptr, c.photo);
        if (c.photo) {
            // The expected ratio is that of the fixture's 1280 x 720 photo, so the picture takes
            // its shape from the photo and not from the panel.
            EXPECT_FLOAT_EQ(panel->deviceCamera()->GetComponent<ui::AspectRatioFitter>()->aspectRatio(), 1280.0f / 720);
            EXPECT_EQ(panel->deviceCamera()->tag, ComicPanel::ANIMATEABLE_TAG);
        }
        EXPECT_EQ(panel->GetComponentsInChildren<StickerElement>().size(), static_cast<size_t>(c.stickers));
        EXPECT_EQ(panel->GetComponentsInChildren<SpeechElement>().size(), static_cast<size_t>(c.bubbles));
        EXPECT_EQ(panel->panelSound, record->soundEffect);
        EXPECT_TRUE(panel->filterDirty());
        // A fresh panel for the next case.
        manager->ReplaceLayout(1, EComicLayouts::Layout3);
        engine::Object::DestroyImmediate(page->gameObject());
        manager->AddPage(EComicLayouts::Layout3);
        Frame();
        // The old page has just been destroyed, so the pointer must be fetched again before
        // PanelView is used in the next round.
        page = manager->comicObject->GetComponent<ComicBook>()->ShowPage(1);
    }
}

TEST_F(ComicPanelTest, ARecordTakesThePlaceOfTheOneShownBefore) {
    // A story's page holds the story's own stickers and bubbles until the saved record is shown in it.
    ComicPanel* panel = PanelView(0);
    panel->SetData(Panel(1, 3, 2));
    // The second record has to replace the first: if elements were merely added there would be 3 +
    // 1 stickers and 2 + 1 bubbles.
    panel->SetData(Panel(2, 1, 1));
    EXPECT_EQ(panel->GetComponentsInChildren<StickerElement>().size(), 1u);
    EXPECT_EQ(panel->GetComponentsInChildren<SpeechElement>().size(), 1u);
    size_t pictures = 0;
    // Passing true includes inactive objects, so an old picture that was only hidden would be
    // counted too.
    for (ui::RawImage* raw : panel->GetComponentsInChildren<ui::RawImage>(true))
        pictures += raw->gameObject()->tag == ComicPanel::ANIMATEABLE_TAG;
    EXPECT_EQ(pictures, 1u);
}

TEST_F(ComicPanelTest, PanelWithoutPlaceholderOnlyKeepsTheRecord) {
    ComicPanel* panel = PanelView(0);
    engine::Object::DestroyImmediate(panel->placeholder->gameObject());
    auto record = Panel(1, 2, 2);
    panel->SetData(record);
    // The record is kept even though nothing can be shown. The photo flag, sound, filter and
    // stickers all stay at their starting values, which shows that SetData stops right after
    // storing it.
    EXPECT_EQ(panel->data, record);
    EXPECT_FALSE(panel->hasPhoto);
    EXPECT_FALSE(panel->filterDirty());
    EXPECT_EQ(panel->panelSound, EPanelSound::None);
    EXPECT_TRUE(panel->GetComponentsInChildren<StickerElement>().empty());
}

TEST_F(ComicPanelTest, BubbleKindAndTailComeFromTheRecord) {
    // Tail positions go round the bubble: the picture is mirrored towards the tail's corner.
    struct Case {
        int tail;
        float sx, sy;
    };
    // Tails 0 and 1 mirror the picture in x, tails 0 and 3 in y. Tail 2 is the picture as drawn,
    // with both scales 1.
    for (const Case& c : std::vector<Case>{{2, 1, 1}, {3, 1, -1}, {0, -1, -1}, {1, -1, 1}}) {
        auto record = std::make_shared<ComicPanelData>();
        record->narrationList.push_back(
            std::make_shared<NarrationData>(NarrationData{0, 0, 1, 1, 0, "Hm?", c.tail, 1}));
        PanelView(1)->SetData(record);
        // The same panel takes a new record in each round, so the last bubble is the one to look
        // at.
        auto* bubble = PanelView(1)->GetComponentsInChildren<SpeechElement>().back();
        EXPECT_EQ(bubble->type, SpeechElement::Type::Thought);
        EXPECT_EQ(bubble->tailPosition, c.tail);
        EXPECT_EQ(bubble->bubble->transform()->localScale().x, c.sx) << c.tail;
        EXPECT_EQ(bubble->bubble->transform()->localScale().y, c.sy) << c.tail;
        EXPECT_EQ(bubble->text(), "Hm?");
        EXPECT_TRUE(bubble->rText->gameObject()->activeSelf());
        // The bubble has two text objects, one of them active at a time. Switching must carry the
        // words over, or the bubble would turn blank.
        bubble->SetAsainText();
        EXPECT_TRUE(bubble->aText->gameObject()->activeSelf());
        EXPECT_FALSE(bubble->rText->gameObject()->activeSelf());
        EXPECT_EQ(bubble->aText->text(), "Hm?");
    }
}

TEST_F(ComicPanelTest, OnlyTheFirstQuickTapOpensAPopup) {
    ComicPanel* a = PanelView(0);
    ComicPanel* b = PanelView(1);
    a->OnSelect();
    b->OnSelect();
    // The waiting time is shared by all panels, not kept by each: the tap on b is refused because
    // of the tap on a, and b is not marked as selected either.
    EXPECT_EQ(popups, 1) << "a second panel within 0.2 s opens nothing";
    EXPECT_TRUE(a->currentlySelected);
    EXPECT_FALSE(b->currentlySelected);
    // 0.3 s is past the 0.2 s limit, so the next tap counts again.
    host.RunSeconds(0.3f);
    b->OnSelect();
    EXPECT_EQ(popups, 2);
    host.RunSeconds(0.3f);

    // Through the button: a press held for 0.5 s or longer is not a tap.
    ui::PointerEventData press;
    // The click itself does not tell how long the press lasted, so the panel measures from the
    // pointer going down. A test that goes through the button has to send that first.
    a->OnPointerDown(press);
    Frame();
    a->m_Button->onClick.Invoke();
    EXPECT_EQ(popups, 3);
    // Waits out the quick-tap limit, so the refusal below can only come from the long press.
    host.RunSeconds(0.3f);
    a->OnPointerDown(press);
    host.RunSeconds(0.5f);
    a->m_Button->onClick.Invoke();
    EXPECT_EQ(popups, 3);

    a->SetLocked(true);
    // At least 0.8 s have passed since the last popup, so it is the lock that refuses this tap and
    // not the quick-tap limit.
    a->OnSelect();
    EXPECT_EQ(popups, 3) << "locked panels never open";
}

TEST_F(ComicPanelTest, FilterReachesTheMaterialAndItsOverlayIsRebuiltOncePerChange) {
    ComicPanel* panel = PanelView(0);
    panel->SetData(Panel(2, 0, 0));
    const FilterMap& filters = *ContentCatalogues::Shared().filters;
    // The overlay checks below mean nothing unless this filter has an overlay, so the test stops
    // here if the catalogue changes.
    ASSERT_FALSE(filters[EFilter::Underwater].overlayTemplate.empty());
    panel->SetFilter(EFilter::Underwater);
    // SetFilter only notes the change; UpdateForFilter passes the colours to the material and
    // rebuilds the overlay.
    panel->UpdateForFilter();
    graphics::Material* m = panel->snapshotImage()->material();
    EXPECT_EQ(m->GetColor("_ColorMult"), filters[EFilter::Underwater].colorMultiply);
    EXPECT_EQ(m->GetFloat("_VignetteStrength"), filters[EFilter::Underwater].vignetteStregth);
    EXPECT_EQ(Overlays(panel), 1);
    // Kept to compare by address: a count of 1 alone cannot tell an overlay that stayed from one
    // that was rebuilt.
    engine::Transform* first = panel->placeholder->transform()->parent()->Find(ComicPanel::FILTER_OVERLAY_NAME);

    panel->UpdateForFilter();  // nothing changed: the overlay stays
    EXPECT_EQ(panel->placeholder->transform()->parent()->Find(ComicPanel::FILTER_OVERLAY_NAME), first);
    panel->SetFilter(EFilter::Underwater);  // the same value again still rebuilds it once
    panel->UpdateForFilter();
    EXPECT_EQ(Overlays(panel), 1);
    EXPECT_NE(panel->placeholder->transform()->parent()->Find(ComicPanel::FILTER_OVERLAY_NAME), first);

    ASSERT_TRUE(filters[EFilter::None].overlayTemplate.empty());
    panel->SetFilter(EFilter::None);
    panel->UpdateForFilter();
    EXPECT_EQ(Overlays(panel), 0);
    // The material fetched earlier is read again, so the new filter has to change that same
    // material and not swap in another.
    EXPECT_EQ(m->GetColor("_ColorMult"), filters[EFilter::None].colorMultiply);
}

TEST_F(ComicPanelTest, DestroyingACopyLeavesTheDocumentsRecordWhole) {
    auto record = Panel(3, 2, 1);
    // The record is placed in the document as well as in the view, as in a running app, so harm
    // done through the view would reach what gets saved.
    manager->currentComic()->panelList[1] = record;
    PanelView(0)->SetData(record);
    auto* copy = engine::Object::Instantiate(page->gameObject(), manager->comicObject->transform());
    // The copy's own panel list may not be filled yet; its panels are then found among its
    // children.
    auto* copiedPanel = copy->GetComponent<ComicPage>()->panelList.empty()
                            ? copy->GetComponentsInChildren<ComicPanel>()[0]
                            : copy->GetComponent<ComicPage>()->panelList[0].get();
    // The copy must hold a record of its own. Destroying a view clears its record, so a shared one
    // would empty the document's panel.
    EXPECT_NE(copiedPanel->data, record);
    engine::Object::Destroy(copy);
    // Lets the destruction run to its end before the record is checked; without it the checks
    // could pass too early.
    Frame();
    ASSERT_TRUE(record->HasPhoto());
    EXPECT_EQ(record->stickerList.size(), 2u);

    // Destroying the view itself clears the record, photo bytes first.
    manager->ClearComic();
    Frame();
    EXPECT_FALSE(record->HasPhoto());
    EXPECT_TRUE(record->stickerList.empty());
}

TEST_F(ComicPanelTest, SelectionFollowsItsElementWithAMargin) {
    auto* selection =
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>(ComicTemplatePaths::SELECTION),
                                    PanelView(0)->placeholder->transform()->parent());
    auto* sticker =
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>(ComicTemplatePaths::STICKER),
                                    PanelView(0)->placeholder->transform()->parent());
    sticker->transform()->SetLocalPosition({120, -40, 0});
    sticker->transform()->SetLocalScale({0.5f, 2, 1});
    auto* element = selection->GetComponent<SelectionElement>();
    element->destinationElement = static_cast<ui::RectTransform*>(sticker->transform());
    // The selection takes over position and size in its own tick, so nothing has moved before this
    // frame.
    Frame();
    EXPECT_NEAR(selection->transform()->position().x, sticker->transform()->position().x, 1e-3f);
    EXPECT_NEAR(selection->transform()->position().y, sticker->transform()->position().y, 1e-3f);
    // The margin is added before scaling, so it stretches with the sticker: half of the sum in
    // width and twice the sum in height for the scale (0.5, 2).
    const float side = ElementTemplateBuilder::STICKER_SIZE + SelectionElement::MARGIN;
    EXPECT_EQ(static_cast<ui::RectTransform*>(selection->transform())->sizeDelta(),
              engine::Vector2(side * 0.5f, side * 2));
}

TEST_F(ComicPanelTest, ShadowBandsMoveTheirInnerEdges) {
    auto* go =
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>(ComicTemplatePaths::SHADOW_RECT));
    auto* shadow = go->GetComponent<ShadowRect>();
    shadow->SetTop(0.7f);
    Frame();
    // Values set before the first tick are overwritten by it, so anything that positions the bands
    // has to wait for one frame, as the second round of setters does.
    EXPECT_EQ(shadow->Top(), 0) << "the first tick opens the shadow";
    shadow->SetTop(0.7f);
    shadow->SetLeft(0.2f);
    shadow->SetBottom(0.3f);
    shadow->SetRight(0.8f);
    EXPECT_EQ(shadow->shadowTop->anchorMin().y, 0.7f);
    // The left band's anchor also takes on the top value 0.7, so it ends where the top band begins
    // and the two do not overlap.
    EXPECT_EQ(shadow->shadowLeft->anchorMin(), engine::Vector2(0.2f, 0.7f));
    EXPECT_EQ(shadow->shadowBottom->anchorMax().y, 0.3f);
    EXPECT_EQ(shadow->shadowRight->anchorMax().x, 0.8f);

    shadow->StartCoroutine(shadow->AnimateTo(0.9f, 0, 0, 1, 1.0f));
    host.RunSeconds(0.5f);
    // Halfway through one second, the top has gone from 0.7 to (0.7 + 0.9) / 2 = 0.8. The
    // tolerance allows for the length of a frame.
    EXPECT_NEAR(shadow->Top(), 0.8f, 0.02f);
    host.RunSeconds(1.0f);
    EXPECT_NEAR(shadow->Top(), 0.9f, 0.021f) << "ends near the destination, without a final exact step";
}

}  // namespace

namespace {

TEST_F(ComicPanelTest, RefreshingTheFilterEveryFrameNeverShadesThePhotoAgain) {
    graphics::Screen::SetResolution(640, 480);
    engine::GameObject* screen = ui::TemplateBuilder::Screen("SCREEN_Test");
    manager->comicObject->transform()->SetParent(screen->transform(), false);
    manager->comicObject->transform()->SetLocalScale({0.3f, 0.3f, 1});
    DecorateAllPanels(0, 0);
    for (ComicPanel* panel : manager->comicObject->GetComponentsInChildren<ComicPanel>())
        panel->render = true;
    // With a renderer set, each Frame call also draws, which is when photos are shaded.
    host.SetRenderer([] { graphics::Renderer::RenderFrame(); });
    Frame(2);
    // The counter is static and also holds shadings from earlier drawing, so only its growth from
    // here on is compared. The two frames before it have filled the cache.
    const int shaded = graphics::ShadedImageCache::shadeCount();
    Frame(5);
    EXPECT_EQ(graphics::ShadedImageCache::shadeCount(), shaded);

    // A real change is shaded once.
    PanelView(0)->SetFilter(EFilter::Sunset);
    Frame(3);
    // Three frames are drawn after the change but only one shading is added: the changed panel
    // reuses its new image from the second frame on, and the other panels keep theirs.
    EXPECT_EQ(graphics::ShadedImageCache::shadeCount(), shaded + 1);
}

}  // namespace
