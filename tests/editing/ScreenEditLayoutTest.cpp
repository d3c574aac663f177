// The layout editor: adding, changing and removing pages in the document and the comic view at once, with the
// rules that keep the document whole (no change for the cover, story pages or pages with photos; no removal of
// the cover or story pages; four pages at most), and the way back to the edit-comic screen.
#include <gtest/gtest.h>

#include "editing/EditorFixture.h"
#include "editing/LayoutButton.h"
#include "platform/engine/PlayerPrefs.h"
#include "presentation/ComicPanel.h"

namespace {

// Helpers that work the editor by taps and read back its three views of one comic: the document's
// layouts, the page views and the tiles. All three keep the same order with the cover at index 0,
// so one expected list can be compared with each of them.
class LayoutEditor : public EditorFixture {
protected:
    SmartToggle* Page(size_t i) const { return editLayout()->PageTiles().at(i).get(); }
    void TapPage(size_t i) { Tap(Page(i)->gameObject()); }
    // The tile is found by the layout's enum name, so the tile names have to match the enum. What
    // the tap does depends on the editor's state: with a page selected it changes that page, after
    // the add button it appends one.
    void Choose(EComicLayouts layout) {
        Tap("PNL_LayoutList/PNL_SmallLayouts/MASK_Viewport/PNL_Content/TOGGLE_" +
                engine::Enum<EComicLayouts>::Name(layout),
            EScreen::Screen_EditLayout);
    }
    bool AddShown() const { return Active(EScreen::Screen_EditLayout, "PNL_CurrentLayoutContainer/BTN_AddLayout"); }
    // Adding takes two taps. It works only while the add button is shown, so a selected page has
    // to be deselected first.
    void Add(EComicLayouts layout) {
        Tap("PNL_CurrentLayoutContainer/BTN_AddLayout", EScreen::Screen_EditLayout);
        Choose(layout);
    }
    std::vector<EComicLayouts> ViewLayouts() const {
        std::vector<EComicLayouts> out;
        for (ComicPage* p : PageViews())
            out.push_back(p->currentLayout);
        return out;
    }
    std::vector<EComicLayouts> TileLayouts() const {
        std::vector<EComicLayouts> out;
        for (auto& tile : editLayout()->PageTiles())
            out.push_back(tile->GetComponent<LayoutButton>()->layout);
        return out;
    }
    // A tile without a remove button counts the same as one whose button is hidden.
    bool RemoveShown(size_t i) const {
        auto* lb = Page(i)->GetComponent<LayoutButton>();
        return lb->m_RemoveButton && lb->m_RemoveButton->gameObject()->activeSelf();
    }
};

TEST_F(LayoutEditor, AddingUpToFourPagesThenRemovingOneBringsTheAddButtonBack) {
    BlankComic({EComicLayouts::Layout1});
    OpenEditLayout();
    EXPECT_TRUE(AddShown());
    EXPECT_FALSE(RemoveShown(0)) << "the cover stays";
    EXPECT_TRUE(RemoveShown(1));

    Add(EComicLayouts::Layout2);
    // The new page is selected, its layout lit and the list open, so its layout can change at once.
    EXPECT_EQ(editLayout()->CurrentPage(), Page(2));
    EXPECT_TRUE(editLayout()->LayoutListShown());
    EXPECT_FALSE(AddShown());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HasAdded", -1), 1);
    // The page just added is still selected, so this choice replaces its layout.
    Choose(EComicLayouts::Layout4);
    EXPECT_EQ(comic()->layouts.size(), 3u) << "a change adds no page";
    const std::vector<EComicLayouts> expected{EComicLayouts::Cover, EComicLayouts::Layout1, EComicLayouts::Layout4};
    EXPECT_EQ(comic()->layouts, expected);
    EXPECT_EQ(ViewLayouts(), expected) << "the new view took the old one's place";
    EXPECT_EQ(TileLayouts(), expected);
    EXPECT_EQ(editLayout()->CurrentPage(), Page(2));

    // Tapping the selected tile deselects it. The add button is shown only while no page is
    // selected and there are fewer than four pages.
    TapPage(2);  // off again
    EXPECT_TRUE(AddShown());
    Add(EComicLayouts::Layout3);
    // The new page is deselected first, so the missing add button can only be due to the limit and
    // not to a selection.
    TapPage(3);
    EXPECT_FALSE(AddShown()) << "four pages are the most";
    EXPECT_EQ(comic()->layouts.size(), 4u);
    Frame(12);  // the delayed refresh
    EXPECT_FALSE(AddShown());

    // Page 2 has Layout4 by now, and its three panel records must go with it; the records of the
    // pages around it stay.
    const size_t recordsBefore = comic()->panelList.size();
    // The remove button only opens a popup that asks; the page goes once Delete is tapped there.
    Tap(Page(2)->GetComponent<LayoutButton>()->m_RemoveButton->gameObject());
    Settle();
    ASSERT_TRUE(screens->HaveScreen(EScreen::Popup_DeleteLayout));
    Tap("PNL_Dialog/BTN_Delete", EScreen::Popup_DeleteLayout);
    Settle();
    const std::vector<EComicLayouts> left{EComicLayouts::Cover, EComicLayouts::Layout1, EComicLayouts::Layout3};
    EXPECT_EQ(comic()->layouts, left);
    EXPECT_EQ(comic()->layoutThumbnails.size(), 3u);
    EXPECT_EQ(comic()->panelList.size(), recordsBefore - 3) << "the three panel records of its layout went with it";
    EXPECT_EQ(ViewLayouts(), left);
    EXPECT_EQ(TileLayouts(), left);
    EXPECT_TRUE(AddShown());
}

TEST_F(LayoutEditor, TheCoverAndPagesWithPhotosKeepTheirLayout) {
    BlankComic({EComicLayouts::Layout2, EComicLayouts::Layout1});
    GivePhoto(1);  // the first panel of page 1
    OpenEditLayout();
    TapPage(0);
    EXPECT_EQ(editLayout()->CurrentPage(), Page(0));
    EXPECT_FALSE(editLayout()->LayoutListShown()) << "the cover never changes layout";
    EXPECT_FALSE(AddShown());
    // The second tap on the cover deselects it, which brings the add button back.
    TapPage(0);
    EXPECT_TRUE(AddShown());
    TapPage(1);
    EXPECT_FALSE(editLayout()->LayoutListShown()) << "a page with a photo keeps its layout";
    // Selecting another page directly is enough to bring the list back; the page with the photo
    // need not be deselected first.
    TapPage(2);
    EXPECT_TRUE(editLayout()->LayoutListShown());
    EXPECT_TRUE(editLayout()->LayoutTiles().front());
}

TEST_F(LayoutEditor, StoryPagesCanNeitherChangeNorGo) {
    BlankComic({EComicLayouts::Layout1, EComicLayouts::Layout2});
    // The lock is set on the page view, not in the document, and before the editor opens, so it is
    // there when the tiles are set up.
    PageViews().at(1)->locked = true;
    OpenEditLayout();
    EXPECT_FALSE(RemoveShown(1));
    EXPECT_TRUE(RemoveShown(2));
    TapPage(1);
    EXPECT_FALSE(editLayout()->LayoutListShown());
    // This call bypasses the hidden button and the popup. RemoveLayout has to check the lock
    // itself, or the document would lose the story page.
    editLayout()->RemoveLayout(Page(1));
    EXPECT_EQ(comic()->layouts.size(), 3u) << "not even when asked directly";
}

TEST_F(LayoutEditor, AChangedPageSharesItsNewRecordsWithTheDocument) {
    BlankComic({EComicLayouts::Layout1});
    OpenEditLayout();
    TapPage(1);
    Choose(EComicLayouts::Layout2);
    ComicPage* page = PageViews().at(1);
    ASSERT_EQ(page->panelList.size(), 2u);
    ASSERT_EQ(comic()->panelList.size(), 3u);
    // Document and view must point to the same records, not to equal copies, or a photo put into a
    // panel of the view would never reach the document. Record 0 is the cover's, so the two new
    // ones take places 1 and 2, where the single record of Layout1 was.
    EXPECT_EQ(comic()->panelList[1], page->panelList[0]->data);
    EXPECT_EQ(comic()->panelList[2], page->panelList[1]->data);
}

TEST_F(LayoutEditor, ConfirmOpensTheEditComicScreenOnTheSelectedPage) {
    BlankComic({EComicLayouts::Layout1, EComicLayouts::Layout1});
    OpenEditLayout();
    TapPage(2);
    Tap("BTN_Confirm", EScreen::Screen_EditLayout);
    Settle();
    ASSERT_NE(editComic(), nullptr);
    EXPECT_EQ(editComic()->currentPageIndex(), 2);
    // Confirm also leaves this flag in the preferences; the default of -1 shows that it was really
    // written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FromLayout", -1), 1);
}

TEST_F(LayoutEditor, ConfirmWithoutASelectionShowsTheCover) {
    BlankComic({EComicLayouts::Layout1, EComicLayouts::Layout1});
    OpenEditLayout();
    // No tile has been tapped, so there is no current page to hand over and the edit-comic screen
    // opens on index 0.
    Tap("BTN_Confirm", EScreen::Screen_EditLayout);
    Settle();
    ASSERT_NE(editComic(), nullptr);
    EXPECT_EQ(editComic()->currentPageIndex(), 0);
}

TEST_F(LayoutEditor, TheCoverTileShowsTheCoverSnapshot) {
    BlankComic({EComicLayouts::Layout1});
    OpenEditComic();
    // The snapshot is taken some frames after the edit-comic screen opens, so the editor must not
    // be opened before then.
    Frame(10);  // the cover's snapshot is taken
    ASSERT_TRUE(comic()->layoutThumbnails.at(0).has_value());
    Tap("BTN_EditLayout", EScreen::Screen_EditComic);
    Settle();
    ASSERT_NE(editLayout(), nullptr);
    // The cover's drawn panels are switched off in favour of its snapshot, while page 1 keeps its
    // panel drawing.
    EXPECT_FALSE(Page(0)->transform()->Find("PNL_Scale/PNL_Panels")->gameObject()->activeSelf());
    EXPECT_TRUE(Page(1)->transform()->Find("PNL_Scale/PNL_Panels")->gameObject()->activeSelf());
}

}  // namespace
