// The edit-comic screen: Done only once every panel has a photo, page flipping by swipes and keys with the
// cool-down, the jump to a page asked for, pages that fill the window's height one at a time, and the back key
// under popups.
#include <gtest/gtest.h>

#include <tuple>

#include "editing/EditorFixture.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextBase.h"

namespace {

// Without a counter label the text is empty, so a missing label fails the comparison instead of
// crashing the test.
std::string Counter(const ScreenEditComic* s) {
    return s->m_PageCount ? s->m_PageCount->text() : std::string();
}

TEST_F(EditorFixture, DoneShowsOnlyOnceEveryPanelHasAPhotoAndStays) {
    BlankComic({EComicLayouts::Layout2});
    OpenEditComic();
    ASSERT_NE(editComic(), nullptr);
    EXPECT_FALSE(Active(EScreen::Screen_EditComic, "BTN_Done"));
    // Records run through the whole comic: 0 is the cover's panel, 1 and 2 belong to the page with
    // Layout2. All three need a photo, the cover included.
    GivePhoto(0);
    GivePhoto(1);
    editComic()->CheckComicReady();
    EXPECT_FALSE(Active(EScreen::Screen_EditComic, "BTN_Done")) << "one panel is still empty";
    GivePhoto(2);
    editComic()->CheckComicReady();
    EXPECT_TRUE(Active(EScreen::Screen_EditComic, "BTN_Done"));
    // Taking a photo away makes the comic incomplete again, but CheckComicReady can only show the
    // button.
    comic()->panelList[1]->pixels.reset();
    editComic()->CheckComicReady();
    EXPECT_TRUE(Active(EScreen::Screen_EditComic, "BTN_Done")) << "never hidden again by this screen";
}

TEST_F(EditorFixture, AComicWithAllItsPhotosShowsDoneAtOnce) {
    BlankComic({EComicLayouts::Layout1});
    GiveAllPhotos();
    OpenEditComic();
    EXPECT_TRUE(Active(EScreen::Screen_EditComic, "BTN_Done"));
}

TEST_F(EditorFixture, SwipesFlipOnePageAtATimeWithinTheComic) {
    // The scroll hint is expected below for a user who has edited a comic before and has not
    // scrolled yet.
    engine::PlayerPrefs::SetInt(ScreenEditComic::HAS_EDITED_COMIC, 1);
    BlankComic({EComicLayouts::Layout1, EComicLayouts::Layout2, EComicLayouts::Layout3});
    OpenEditComic();
    ScreenEditComic* s = editComic();
    EXPECT_EQ(Counter(s), "1/4");
    EXPECT_TRUE(Active(EScreen::Screen_EditComic, "PNL_FTUE_Scroll")) << "the hint invites a swipe";
    // A swipe to the left, with a negative dx, brings the next page. The counter starts at 1 and
    // includes the cover, so index 1 of this comic reads 2/4.
    Swipe(-300);
    EXPECT_EQ(s->currentPageIndex(), 1);
    EXPECT_EQ(Counter(s), "2/4");
    EXPECT_FALSE(Active(EScreen::Screen_EditComic, "PNL_FTUE_Scroll"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ScreenEditComic::HAS_SCROLLED, -1), 1);
    // Two swipes within the cool-down flip one page.
    s->OnSwipeComic(SwipeDirection::Left);
    // Calling the handler twice without a frame in between keeps the second swipe inside the
    // cool-down; the index goes from 1 to 2, not to 3.
    s->OnSwipeComic(SwipeDirection::Left);
    EXPECT_EQ(s->currentPageIndex(), 2);
    // These frames let the cool-down run out. Without them the key would be ignored and the next
    // check would fail.
    Frame(4);
    Key(engine::KeyCode::Right);
    EXPECT_EQ(s->currentPageIndex(), 3);
    Frame(4);
    Swipe(-300);
    EXPECT_EQ(s->currentPageIndex(), 3) << "the last page stays";
    Frame(30);
    EXPECT_NEAR(s->m_ScrollRect->horizontalNormalizedPosition(), 1.0f, 0.01f) << "the flip has eased to the end";
    // Back from the last page: the key goes from 3 to 2 and, after the cool-down, the swipe to the
    // right goes from 2 to 1.
    Key(engine::KeyCode::Left);
    Frame(4);
    Swipe(300);
    EXPECT_EQ(s->currentPageIndex(), 1);
    s->OnSwipeComic(SwipeDirection::Up);
    EXPECT_EQ(s->currentPageIndex(), 1) << "vertical swipes change nothing";
    EXPECT_EQ(Counter(s), "2/4");
}

TEST_F(EditorFixture, APopupStopsSwipesUntilItIsDone) {
    BlankComic({EComicLayouts::Layout1});
    OpenEditComic();
    ScreenEditComic* s = editComic();
    // The handlers are called directly and no popup is opened, so the test covers only the
    // screen's own block on swipes.
    s->OnEditPopup();
    Swipe(-300);
    EXPECT_EQ(s->currentPageIndex(), 0);
    s->OnPopupComplete();
    Swipe(-300);
    EXPECT_EQ(s->currentPageIndex(), 1);
}

TEST_F(EditorFixture, OpeningOnAPageJumpsThereAtOnceAndAfterTheLayout) {
    BlankComic({EComicLayouts::Layout1, EComicLayouts::Layout2, EComicLayouts::Layout3});
    OpenEditComic(2);
    ScreenEditComic* s = editComic();
    EXPECT_EQ(s->currentPageIndex(), 2);
    EXPECT_EQ(Counter(s), "3/4");
    // The scroll position runs from 0 on the first page to 1 on the last, so index 2 of four pages
    // lies at 2/3.
    EXPECT_NEAR(s->m_ScrollRect->horizontalNormalizedPosition(), 2.0f / 3.0f, 0.01f);
}

TEST_F(EditorFixture, OnePageComicKeepsItsCounterAndNeedsNoScrollHint) {
    engine::PlayerPrefs::SetInt(ScreenEditComic::HAS_EDITED_COMIC, 1);
    manager->CreateBlankComic();
    // A parameter of -1 names no page, and the screen opens on the cover.
    OpenEditComic(-1);
    ScreenEditComic* s = editComic();
    Swipe(-300);
    EXPECT_EQ(Counter(s), "1/1");
    EXPECT_EQ(s->currentPageIndex(), 0);
    // With a single page there is nothing to scroll, so the screen counts as scrolled already and
    // the hint stays away.
    EXPECT_TRUE(s->scrolledBefore());
    EXPECT_FALSE(Active(EScreen::Screen_EditComic, "PNL_FTUE_Scroll"));
}

class PageFit : public EditorFixture, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(PageFit, APageFillsTheWindowHeightAndStandsAloneInTheMiddle) {
    const auto [w, h] = GetParam();
    // The window gets its size before the screen opens, so the pages are laid out for it from the
    // start.
    graphics::Screen::SetResolution(w, h);
    BlankComic({EComicLayouts::Layout1, EComicLayouts::Layout2});
    // Page 1 is the middle one of three, which gives it a neighbour on either side to check.
    OpenEditComic(1);
    Frame(10);
    auto corners = [this](int index) {
        return static_cast<ui::RectTransform*>(PageViews().at(index)->transform())->GetWorldCorners();
    };
    const auto page = corners(1);
    // Corner 0 serves as the lower left and corner 2 as the upper right, in world units that match
    // the window's pixels.
    const float top = page[2].y, bottom = page[0].y;
    const float left = page[0].x, right = page[2].x;
    EXPECT_NEAR(top - bottom, float(h), 2.0f);
    EXPECT_NEAR((left + right) * 0.5f, w * 0.5f, 2.0f);
    // Its neighbours wait beyond the window's sides, not under the buttons beside it.
    EXPECT_LE(corners(0)[2].x, 1.0f);
    // The left neighbour must end at or before x = 0 and the right one start at or after the
    // window's width, with one pixel of tolerance for rounding.
    EXPECT_GE(corners(2)[0].x, float(w) - 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, PageFit,
                         ::testing::Values(std::make_tuple(1280, 960), std::make_tuple(1920, 1080),
                                           std::make_tuple(900, 1400)),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) + "x" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST_F(EditorFixture, BackKeyWaitsForAnOpenPopupAndOtherwiseLeavesForTheMenu) {
    BlankComic({EComicLayouts::Layout1});
    OpenEditComic();
    Tap("BTN_Music", EScreen::Screen_EditComic);
    Settle();
    ASSERT_TRUE(screens->HaveScreen(EScreen::Popup_Music));
    Key(engine::KeyCode::Escape);
    Settle();
    EXPECT_TRUE(screens->HaveScreen(EScreen::Screen_EditComic)) << "the popup handles the key";
    // The popup is hidden explicitly, so the second Escape finds the edit-comic screen without
    // one.
    screens->Hide(EScreen::Popup_Music);
    Settle();
    Key(engine::KeyCode::Escape);
    Settle();
    EXPECT_FALSE(screens->HaveScreen(EScreen::Screen_EditComic));
    EXPECT_TRUE(screens->HaveScreen(EScreen::Screen_MainMenu));
    // The comic object belongs to the manager and is only lent to the screen. It must be detached
    // when the screen goes, or it would be destroyed along with it.
    EXPECT_EQ(manager->comicObject->transform()->parent(), nullptr) << "the comic object is given back";
}

}  // namespace
