// The comic list (order, hidden and draft entries, titles, delete), the reader's swipes and its one page at a
// time without camera hints, the preview's music and the music popup's preview rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "comic/PremadeStoryMap.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/graphics/Screen.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicCoverButton.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "presentation/ListScreenFixture.h"
#include "presentation/MusicButton.h"
#include "presentation/PopupDeleteComic.h"
#include "presentation/ScreenEditComicMusic.h"
#include "presentation/ScreenMyComics.h"
#include "presentation/ScreenPreviewComic.h"
#include "presentation/ScreenSelectStory.h"
#include "presentation/ScreenViewComic.h"
#include "unlocks/UnlockCatalogue.h"
#include "unlocks/UnlockManager.h"

namespace {

// The screen accessors look a screen up anew on each call, since a closed one is gone: music() is
// null once the popup has been hidden. Tests that show a screen again fetch its pointer again too.
class ComicListScreens : public ListScreenFixture {
protected:
    ScreenMyComics* list() const { return screens->GetScreen<ScreenMyComics>(EScreen::Screen_MyStories); }
    ScreenViewComic* reader() const { return screens->GetScreen<ScreenViewComic>(EScreen::Screen_ReadComic); }
    ScreenEditComicMusic* music() const { return screens->GetScreen<ScreenEditComicMusic>(EScreen::Popup_Music); }

    // Keeps the order of the list's entries, so a test can compare order and content at once.
    std::vector<int> ListedIds() const {
        std::vector<int> ids;
        for (SmartToggle* t : list()->entries())
            ids.push_back(t->GetComponent<ComicCoverButton>()->comicIndex);
        return ids;
    }
    // Gives null for a comic that is not listed. Most callers use the result unchecked, so they
    // pass only ids that the list is known to show.
    SmartToggle* Entry(int id) const {
        for (SmartToggle* t : list()->entries()) {
            if (t->GetComponent<ComicCoverButton>()->comicIndex == id)
                return t;
        }
        return nullptr;
    }
    SmartToggle* MusicToggle(EComicMusic track) const {
        for (SmartToggle* t : music()->toggles()) {
            if (t->GetComponent<MusicButton>()->musicEnum == track)
                return t;
        }
        return nullptr;
    }
    // Calls the popup's handler directly instead of clicking the toggle. The popup must be open
    // and have an entry for the track, or a null pointer is used.
    void TapMusic(EComicMusic track) { music()->OnMusicButton(MusicToggle(track)->GetComponent<MusicButton>()); }
    bool MusicPlaying() const { return sound->musicAudioSource && sound->musicAudioSource->isPlaying(); }
};

TEST_F(ComicListScreens, SavedComicsAreListedNewestFirstWithTheirLookAndUnsavedOnesHidden) {
    // The first and third comic pass false as the last argument and are listed in state 0; the
    // second leaves it at its default and shows as a draft, state 1.
    const int first = Comic("Pebble Parade", {}, true, false);
    const int second = Comic("Kite Weather", {EComicLayouts::Layout2});
    const int third = Comic("Rain Boots", {}, true, false);
    Comic("Never Kept", {}, false);
    // A cover that is no picture.
    const int broken = Comic("Smudge", {}, false, false);
    // The comic just made is still the current one, so its cover can be replaced before SaveComic
    // brings it into the list. Three bytes decode to no picture; the entry must still appear, only
    // with its image object switched off.
    manager->currentComic()->coverData->image = std::vector<uint8_t>{1, 2, 3};
    manager->SaveComic();
    Show(EScreen::Screen_MyStories);

    EXPECT_EQ(ListedIds(), (std::vector<int>{broken, third, second, first}));
    EXPECT_EQ(manager->currentComic(), nullptr) << "opening the list closes the comic being worked on";
    struct Look {
        int id;
        int state;
        bool picture;
    };
    // State 1 goes with the draft badge, and the badge is checked from the state. The picture
    // column covers both the sprite and the object that shows it, so an undecodable cover leaves
    // no blank image behind.
    for (const Look& c : {Look{first, 0, true}, Look{second, 1, true}, Look{third, 0, true}, Look{broken, 1, false}}) {
        auto* ccb = Entry(c.id)->GetComponent<ComicCoverButton>();
        EXPECT_EQ(ccb->state(), c.state) << c.id;
        EXPECT_EQ(ccb->m_DraftBadge->activeSelf(), c.state == 1) << c.id;
        EXPECT_EQ(ccb->image->gameObject()->activeSelf(), c.picture) << c.id;
        EXPECT_EQ(ccb->image->sprite() != nullptr, c.picture) << c.id;
        EXPECT_EQ(Entry(c.id)->gameObject()->name, "TOGGLE_Comic" + std::to_string(c.id));
    }
    // State 0 of the screen means that nothing is selected, and the actions stay hidden until
    // something is.
    EXPECT_EQ(list()->state(), 0);
    EXPECT_FALSE(list()->m_Actions->activeSelf());
}

TEST_F(ComicListScreens, SelectingShowsTheTitleAStoryStarterByItsStoryName) {
    const int own = Comic("Pebble Parade", {});
    const int story = Comic("ignored", {});
    // The story fields are set on the current comic after it was made, so it has to be saved again
    // for the list to see them. The list then takes the title from the story and not from the name
    // given above.
    manager->currentComic()->SetStoryStarter(true);
    manager->currentComic()->SetStoryStarterIndex(EPremadeStory::RobotGarden);
    manager->currentComic()->coverData->storyName = "RobotGarden";
    manager->SaveComic();
    Show(EScreen::Screen_MyStories);
    const std::string storyTitle = localization::LocalizationManager::GetTranslation(
        "CONTENT/" + (*manager->m_StoryMap)[EPremadeStory::RobotGarden].localizationName);
    // Without this the test could pass on an untranslated title: the expected text has to differ
    // from the raw story name.
    ASSERT_NE(storyTitle, "RobotGarden");

    // The comics are selected one after the other without clearing in between, so the second round
    // also shows that the first entry's toggle goes off again.
    for (const auto& [id, title] : {std::pair<int, std::string>{own, "Pebble Parade"}, {story, storyTitle}}) {
        list()->OnSelectStory(Entry(id));
        EXPECT_EQ(list()->title(), title);
        EXPECT_EQ(list()->m_ComicTitle->text(), title);
        EXPECT_EQ(list()->m_ComicAsianTitle->text(), title);
        EXPECT_EQ(list()->selected()->comicIndex, id);
        EXPECT_EQ(list()->state(), 1);
        EXPECT_TRUE(list()->m_Actions->activeSelf());
        for (SmartToggle* t : list()->entries())
            EXPECT_EQ(t->isOn(), t == Entry(id));
    }
}

TEST_F(ComicListScreens, DeleteActsOnTheSelectionOnlyAndOnlyOnItsOwnFile) {
    const int keep = Comic("Pebble Parade", {});
    const int gone = Comic("Kite Weather", {});
    Show(EScreen::Screen_MyStories);
    // Called before any entry is selected, so both the list and the files must stay as they are.
    list()->DeleteIndex();
    EXPECT_EQ(ListedIds().size(), 2u) << "nothing is selected: nothing goes";
    EXPECT_TRUE(std::filesystem::exists(ComicManager::ComicPath(gone)));

    // The stored file name points elsewhere; only the comic's own file in the data folder goes.
    const std::filesystem::path elsewhere = dataDir / "elsewhere.data";
    // The file is really created, so that finding it after the delete proves it was left alone.
    std::ofstream(elsewhere) << "someone else's";
    manager->GetIndex(gone)->fileName = elsewhere.string();
    list()->OnSelectStory(Entry(gone));
    // The popup gets the title as its parameter and shows it as the description. Which comic is
    // deleted follows from the list's selection, so the entry is selected first.
    screens->ShowWithParameter(EScreen::Popup_DeleteComic, list()->title(), EScreenHistory::None);
    Settle();
    auto* popup = screens->GetScreen<PopupDeleteComic>(EScreen::Popup_DeleteComic);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->m_Description->text(), "Kite Weather");
    popup->OnDelete();
    Settle();

    EXPECT_EQ(ListedIds(), (std::vector<int>{keep}));
    EXPECT_FALSE(std::filesystem::exists(ComicManager::ComicPath(gone)));
    EXPECT_TRUE(std::filesystem::exists(ComicManager::ComicPath(keep)));
    EXPECT_TRUE(std::filesystem::exists(elsewhere));
    // The index entry, the selection and the actions must all go with the file, or the screen
    // would keep acting on a comic that no longer exists.
    EXPECT_FALSE(manager->GetIndex(gone));
    EXPECT_EQ(list()->selected(), nullptr);
    EXPECT_EQ(list()->state(), 0);
    EXPECT_FALSE(list()->m_Actions->activeSelf());
    // The list file was written without the comic.
    manager->LoadList();
    EXPECT_FALSE(manager->GetIndex(gone));
    EXPECT_TRUE(manager->GetIndex(keep));
}

TEST_F(ComicListScreens, AComicWhoseFileVanishedAfterListingLeavesTheListAsItIs) {
    const int id = Comic("Pebble Parade", {});
    Show(EScreen::Screen_MyStories);
    // The file goes after the list was built, so the entry is still there and can be selected.
    // Reading and editing must both give up without leaving the list, and without switching
    // autosave on for a comic that never loaded.
    std::filesystem::remove(ComicManager::ComicPath(id));
    list()->OnSelectStory(Entry(id));
    list()->ShowIndex(id);
    list()->EditIndex(id);
    Settle();
    EXPECT_TRUE(screens->GetScreen(EScreen::Screen_MyStories));
    EXPECT_FALSE(screens->GetScreen(EScreen::Screen_ReadComic));
    EXPECT_FALSE(manager->autoSave);
    EXPECT_EQ(ListedIds(), (std::vector<int>{id}));
}

TEST_F(ComicListScreens, TheReaderFollowsSwipesWithinItsPages) {
    // Expected state after the swipes. The position runs from 0 at the cover to 1 at the last
    // page: with two pages after the cover, index 1 of 0 to 2 gives 1 / 2 = 0.5. A comic with a
    // cover alone stays at 0 and never shows the arrow.
    struct Case {
        std::vector<EComicLayouts> pages;  // after the cover
        std::vector<SwipeDirection> swipes;
        int index;
        float position;
        bool arrowAtStart;
    };
    using enum SwipeDirection;
    // Left goes forward and right goes back, both stopping at the ends: three lefts over three
    // pages go 0, 1, 2 and stay at 2. Up and down turn no page.
    const Case cases[] = {
        {{}, {Left, Left}, 0, 0.0f, false},
        {{}, {Right}, 0, 0.0f, false},
        {{EComicLayouts::Layout1, EComicLayouts::Layout2}, {Left}, 1, 0.5f, true},
        {{EComicLayouts::Layout1, EComicLayouts::Layout2}, {Left, Left, Left}, 2, 1.0f, true},
        {{EComicLayouts::Layout1, EComicLayouts::Layout2}, {Right}, 0, 0.0f, true},
        {{EComicLayouts::Layout1, EComicLayouts::Layout2}, {Left, Up, Down}, 1, 0.5f, true},
    };
    for (const Case& c : cases) {
        const int id = Comic("Pebble Parade", c.pages);
        // Clearing first makes each round read its comic from the file instead of going on with
        // the one just made.
        manager->ClearComic();
        manager->LoadComic(id);
        Show(EScreen::Screen_ReadComic);
        ScreenViewComic* r = reader();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->m_PageArrow->activeSelf(), c.arrowAtStart) << c.pages.size();
        for (SwipeDirection d : c.swipes) {
            r->OnSwipeComic(d);
            Frame();  // the recogniser reports no swipe in progress: the next may come
        }
        EXPECT_EQ(r->currentPageIndex(), c.index) << c.pages.size() << " pages, " << c.swipes.size() << " swipes";
        EXPECT_FLOAT_EQ(r->position(), c.position);
        EXPECT_FLOAT_EQ(r->m_ScrollRect->horizontalNormalizedPosition(), c.position);
        if (!c.swipes.empty()) {
            // Any swipe puts the arrow away, even one that turns no page, such as a right swipe on
            // the cover.
            EXPECT_FALSE(r->m_PageArrow->activeSelf());
        }
        screens->Hide(EScreen::Screen_ReadComic);
        Settle();
    }
}

TEST_F(ComicListScreens, TheReaderShowsOnePageAtATimeWithEmptyPanelsLeftBlank) {
    const int id = Comic("Pebble Parade", {EComicLayouts::Layout1, EComicLayouts::Layout2});
    // One 4:3 and one 16:9 screen, because the width left beside a page depends on the shape of
    // the screen. The resolution is set before the comic is loaded and the reader opens.
    for (auto [w, h] : {std::pair{2048, 1536}, std::pair{1920, 1080}}) {
        graphics::Screen::SetResolution(w, h);
        manager->ClearComic();
        manager->LoadComic(id);
        auto* book = manager->comicObject->GetComponent<ComicBook>();
        // Taken before the reader opens, since the spacing is expected back at this value once the
        // reader has closed.
        const float ownSpacing = book->layoutGroup->m_Spacing;
        Show(EScreen::Screen_ReadComic);
        ScreenViewComic* r = reader();
        ASSERT_TRUE(r);
        const auto view = static_cast<ui::RectTransform*>(r->m_ViewportContainer.get())->GetWorldCorners();
        for (int shown = 0; shown < 3; ++shown) {
            for (int i = 0; i < 3; ++i) {
                const auto page =
                    static_cast<ui::RectTransform*>(book->comicBookPages.at(i)->transform())->GetWorldCorners();
                // Corners 0 and 2 lie opposite each other. The difference of their y is the
                // height, and the sum of their x is twice the centre, so this page must fill the
                // height of the view and sit in its middle.
                if (i == shown) {
                    EXPECT_NEAR(page[2].y - page[0].y, view[2].y - view[0].y, 2.0f) << w << "x" << h;
                    EXPECT_NEAR(page[0].x + page[2].x, view[0].x + view[2].x, 2.0f) << w << "x" << h;
                } else {
                    // Every other page has to lie wholly to the left or right of the view, with
                    // one unit allowed for rounding.
                    EXPECT_TRUE(page[2].x <= view[0].x + 1 || page[0].x >= view[2].x - 1)
                        << "page " << i << " shows beside page " << shown << " at " << w << "x" << h;
                }
            }
            // Brings up the page for the next round; after the last page there is none, and the
            // swipe changes nothing.
            r->OnSwipeComic(SwipeDirection::Left);
            Frame();
        }
        // The true includes panels on inactive objects, so the hints of all pages are checked. The
        // assertion below keeps the loops from passing on an empty list. While reading, a hint
        // must not be visible at all; after closing, its own active flag must be on again,
        // whatever its parents are.
        const auto panels = manager->comicObject->GetComponentsInChildren<ComicPanel>(true);
        ASSERT_FALSE(panels.empty());
        for (ComicPanel* panel : panels)
            EXPECT_FALSE(panel->placeholder->gameObject()->activeInHierarchy()) << "no camera hint while reading";
        screens->Hide(EScreen::Screen_ReadComic);
        Settle();
        // The comic goes back as it came: hints and spacing for the editor.
        for (ComicPanel* panel : panels)
            EXPECT_TRUE(panel->placeholder->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(book->layoutGroup->m_Spacing, ownSpacing);
    }
}

TEST_F(ComicListScreens, ASwipeWhileTheFingerStillMovesIsIgnored) {
    const int id = Comic("Pebble Parade", {EComicLayouts::Layout1, EComicLayouts::Layout2});
    manager->LoadComic(id);
    Show(EScreen::Screen_ReadComic);
    // The flag is set by hand and no frame runs between the calls. The first swipe turns the page
    // and the second is dropped, so the index is 1 and not 2.
    reader()->m_MiniGestureRecognizer->swiping = true;
    reader()->OnSwipeComic(SwipeDirection::Left);
    reader()->OnSwipeComic(SwipeDirection::Left);
    EXPECT_EQ(reader()->currentPageIndex(), 1);
}

TEST_F(ComicListScreens, ThePreviewPlaysTheComicsMusicAndLeavingStopsIt) {
    Comic("Pebble Parade", {EComicLayouts::Layout1});
    // Set only on the comic in memory and not saved: the preview plays what the current comic
    // holds.
    manager->currentComic()->backgroundMusic = EComicMusic::Chase;
    // The editor is opened first so that Back has a screen to return to.
    Show(EScreen::Screen_EditComic);
    Show(EScreen::Screen_Animation);
    auto* preview = screens->GetScreen<ScreenPreviewComic>(EScreen::Screen_Animation);
    ASSERT_TRUE(preview && preview->m_TravelingCamera);
    // The preview brings a backdrop and a popup with it. Both are checked here and again after
    // Back, since leaving has to close all three.
    EXPECT_TRUE(screens->GetScreen(EScreen::Screen_Backdrop));
    EXPECT_TRUE(screens->GetScreen(EScreen::Popup_Preview));
    // One copy for the cover and one for the single page.
    EXPECT_EQ(preview->m_TravelingCamera->pageCopies().size(), 2u);
    EXPECT_EQ(sound->currentTrack, EComicMusic::Chase);
    EXPECT_TRUE(MusicPlaying());

    screens->Back();
    Settle();
    EXPECT_FALSE(MusicPlaying());
    EXPECT_FALSE(screens->GetScreen(EScreen::Screen_Animation));
    EXPECT_FALSE(screens->GetScreen(EScreen::Screen_Backdrop));
    EXPECT_FALSE(screens->GetScreen(EScreen::Popup_Preview));
    EXPECT_TRUE(screens->GetScreen(EScreen::Screen_EditComic));
}

TEST_F(ComicListScreens, ThePreviewStopsTheMusicWhenItHasPlayedThrough) {
    Comic("Pebble Parade", {});
    manager->currentComic()->backgroundMusic = EComicMusic::Safari;
    Show(EScreen::Screen_Animation);
    auto* preview = screens->GetScreen<ScreenPreviewComic>(EScreen::Screen_Animation);
    // The limit makes a preview that never ends fail the test instead of hanging it.
    for (int i = 0; i < 600 && !preview->completed(); ++i)
        Frame();
    EXPECT_TRUE(preview->completed());
    EXPECT_FALSE(MusicPlaying());
}

TEST_F(ComicListScreens, TheMusicPopupSelectsOnEveryTapAndPreviewsForFiveSeconds) {
    Comic("Pebble Parade", {});
    manager->currentComic()->backgroundMusic = EComicMusic::Chase;
    screens->Show(EScreen::Popup_Music, EScreenHistory::None);
    Settle();
    ASSERT_TRUE(music());
    // The no-music entry, then one per track.
    ASSERT_EQ(music()->toggles().size(), 12u);
    EXPECT_EQ(music()->toggles().front()->GetComponent<MusicButton>()->musicEnum, EComicMusic::None);
    EXPECT_EQ(MusicToggle(EComicMusic::Cat)->gameObject()->name, "TOGGLE_MusicCat");
    // Checks the toggles and the comic together: exactly the given track's toggle is on, and the
    // comic already holds that track.
    auto selectedOnly = [&](EComicMusic track) {
        for (SmartToggle* t : music()->toggles())
            EXPECT_EQ(t->isOn(), t == MusicToggle(track)) << t->gameObject()->name;
        EXPECT_EQ(manager->currentComic()->backgroundMusic, track);
    };
    selectedOnly(EComicMusic::Chase);
    auto* chase = MusicToggle(EComicMusic::Chase);
    // The preview object of the selected track is active from the start, yet opening the popup
    // plays nothing.
    EXPECT_TRUE(chase->transform()->Find(MusicButton::PREVIEW_PATH)->gameObject()->activeSelf());
    EXPECT_FALSE(chase->GetComponent<MusicButton>()->previewing());

    TapMusic(EComicMusic::Cat);
    selectedOnly(EComicMusic::Cat);
    EXPECT_TRUE(MusicPlaying());
    EXPECT_EQ(sound->currentTrack, EComicMusic::Cat);
    auto* cat = MusicToggle(EComicMusic::Cat)->GetComponent<MusicButton>();
    EXPECT_TRUE(cat->previewing());
    // The same track again within 5 s stops it and keeps it selected.
    Frame(20);
    TapMusic(EComicMusic::Cat);
    // Stopping the sound must not undo the choice: the comic keeps the track.
    EXPECT_FALSE(MusicPlaying());
    EXPECT_FALSE(cat->previewing());
    selectedOnly(EComicMusic::Cat);

    // A preview ends by itself after 5 s; another tap restarts the 5 s.
    TapMusic(EComicMusic::Fanfare);
    // 30 frames lie within 5 s and 55 beyond it. After 30 + 30 frames the music would be over if
    // the first tap still counted; 25 more make 55 since the second tap, and it ends.
    Frame(30);
    TapMusic(EComicMusic::Western_Showdown);
    Frame(30);
    EXPECT_TRUE(MusicPlaying()) << "the second tap restarted the 5 s";
    EXPECT_FALSE(MusicToggle(EComicMusic::Fanfare)->GetComponent<MusicButton>()->previewing());
    Frame(25);
    EXPECT_FALSE(MusicPlaying());
    EXPECT_FALSE(MusicToggle(EComicMusic::Western_Showdown)->GetComponent<MusicButton>()->previewing());
    selectedOnly(EComicMusic::Western_Showdown);

    // No music is a choice like any other: its toggle goes on and the comic's track is cleared.
    TapMusic(EComicMusic::None);
    selectedOnly(EComicMusic::None);
}

TEST_F(ComicListScreens, ClosingTheMusicPopupStopsAPreview) {
    Comic("Pebble Parade", {});
    screens->Show(EScreen::Popup_Music, EScreenHistory::None);
    Settle();
    EXPECT_TRUE(music()->toggles().front()->isOn()) << "a comic without music has the no-music entry on";
    TapMusic(EComicMusic::Adventure);
    EXPECT_TRUE(MusicPlaying());
    // Closes the popup while the preview still runs. The sound has to stop with it, while the
    // tapped track stays on the comic.
    music()->Hide();
    Settle();
    EXPECT_FALSE(MusicPlaying());
    EXPECT_FALSE(music());
    EXPECT_EQ(manager->currentComic()->backgroundMusic, EComicMusic::Adventure);
}

TEST_F(ComicListScreens, StoriesOpenFirstThenLockedOnesWithAPadlockAndTheFirstStoryHintUntilUsed) {
    // The test changes this map and then hands the same one to the manager, so the result does not
    // depend on which stories the content marks as open.
    auto map = UnlockCatalogue::Load(QCM_CONTENT_DIR);
    std::vector<EUnlocks> stories;
    for (EUnlocks u : engine::Enum<EUnlocks>::Values()) {
        if (u != EUnlocks::UnlockNameTest && map->ContainsKey(u) && (*map)[u].HasStoryStarter()) {
            (*map)[u].available = true;
            (*map)[u].unlocked = false;
            // Collected in enum order, which is also the order expected of the buttons within the
            // open and the locked group. The entry left out above keeps its loaded values and is
            // expected first.
            stories.push_back(u);
        }
    }
    ASSERT_GE(stories.size(), 3u);
    // One unit further down is open; one is not released and has no button.
    (*map)[stories[2]].unlocked = true;
    (*map)[stories[1]].available = false;
    // The manager has to be there with its map before the screen is shown, as the buttons are made
    // from it.
    engine::GameObject::Create("UnlockManager")->AddComponent<UnlockManager>()->unlockMap = map;
    // The hint depends on this stored key, so a value left from before must not hide it.
    engine::PlayerPrefs::DeleteKey(ScreenSelectStory::HAS_PREMADE_STORY);

    Show(EScreen::Screen_SelectStory, EScreenHistory::None);
    auto* select = screens->GetScreen<ScreenSelectStory>(EScreen::Screen_SelectStory);
    ASSERT_TRUE(select);
    std::vector<ComicButton*> inGrid;
    for (int i = 0; i < select->m_Grid->childCount(); ++i)
        inGrid.push_back(select->m_Grid->GetChild(i)->GetComponent<ComicButton>());
    // One story is not released and one entry was never collected, so the two cancel out: size - 1
    // + 1.
    ASSERT_EQ(inGrid.size(), stories.size());
    EXPECT_EQ(inGrid[0]->unlock, EUnlocks::UnlockNameTest);
    EXPECT_EQ(inGrid[1]->unlock, stories[2]);
    EXPECT_EQ(inGrid[2]->unlock, stories[0]);
    EXPECT_EQ(inGrid[0]->gameObject()->name,
              "BTN_Story" + engine::Enum<EPremadeStory>::Name((*map)[EUnlocks::UnlockNameTest].storyIndex));
    // The first two buttons are open, state 0; the rest are locked, state 1.
    for (size_t i = 0; i < inGrid.size(); ++i)
        EXPECT_EQ(inGrid[i]->state(), i >= 2 ? 1 : 0) << inGrid[i]->gameObject()->name;
    EXPECT_TRUE(inGrid[0]->FTUE->activeSelf());
    EXPECT_FALSE(inGrid[1]->FTUE->activeSelf());

    // A locked story answers a click with the popup and must not start a comic.
    inGrid[2]->smartButton()->onClick.Invoke();
    Settle();
    EXPECT_TRUE(screens->GetScreen(EScreen::Popup_ItemLocked));
    EXPECT_EQ(manager->currentComic(), nullptr);
    screens->Hide(EScreen::Popup_ItemLocked);
    Settle();

    // An open story becomes the current comic, leads to the editor and stores the key that puts
    // the hint away.
    inGrid[0]->smartButton()->onClick.Invoke();
    Settle();
    ASSERT_TRUE(manager->currentComic());
    EXPECT_TRUE(manager->currentComic()->storyStarter());
    EXPECT_TRUE(screens->GetScreen(EScreen::Screen_EditComic));
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ScreenSelectStory::HAS_PREMADE_STORY), 1);
    Show(EScreen::Screen_SelectStory, EScreenHistory::None);
    // Fetched again, as the earlier pointer belongs to the screen that the editor replaced.
    select = screens->GetScreen<ScreenSelectStory>(EScreen::Screen_SelectStory);
    EXPECT_FALSE(select->buttons().front()->FTUE->activeSelf()) << "the hint goes once the story was started";
}

}  // namespace
