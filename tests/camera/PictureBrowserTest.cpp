// "My Pictures": the child's pictures folder as big tiles, folders first and newest first, thumbnails made on
// worker threads, only the tiles on screen made even for thousands of photos, a tap that puts the picture in the
// popup's preview, a kind word for a file that cannot be used, and a folder that is only ever read.
#include <gtest/gtest.h>

#include "TakePictureFixture.h"
#include "camera/PictureImport.h"
#include "camera/ScreenPictureBrowser.h"
#include "platform/localization/LocalizationManager.h"
#include "support/PictureFiles.h"
#include "support/TemporaryHome.h"
#include "widgets/TemplateParts.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a pictures folder of its own inside a temporary home. The tests fill it through
// Picture(), open the browser through the popup's button and look tiles up by object name.
class PictureBrowserTest : public TakePictureFixture {
protected:
    void SetUp() override {
        TakePictureFixture::SetUp();
        home.emplace();
        // Just a path at this point. The folder comes into being with the first picture written,
        // and one test relies on it being absent until then.
        root = home->path() / "Pictures";
    }
    void TearDown() override {
        // The reverse of SetUp: the home goes first, then the engine and screens set up before it.
        home.reset();
        TakePictureFixture::TearDown();
    }
    // A picture whose last change lies `age` seconds back.
    fs::path Picture(const fs::path& name, int age, const std::vector<uint8_t>& bytes) {
        // The order matters: writing the bytes sets the change time to now, so the time is moved
        // back afterwards. A larger age means an older file, which the browser lists later.
        pictures::Write(root / name, bytes);
        fs::last_write_time(root / name, fs::file_time_type::clock::now() - std::chrono::seconds(age));
        return root / name;
    }
    static std::vector<uint8_t> Small() {
        // Encoded once and shared, which keeps the test with 2000 photos from compressing the same
        // picture 2000 times.
        static const std::vector<uint8_t> jpeg = pictures::Jpeg(pictures::Quadrants(64, 48));
        return jpeg;
    }
    // The popup on the camera, then the browser from its "My Pictures" button.
    ScreenPictureBrowser* OpenBrowser() {
        // Kept in the fixture because tests still look at the popup after the browser has closed.
        popup = Open();
        Tap(popup->m_MyPictures.get());
        Frame(4);
        return Shown<ScreenPictureBrowser>(EScreen::Popup_PictureBrowser);
    }
    // The names of the tiles on screen, in the order of their entries.
    std::vector<std::string> Tiles(ScreenPictureBrowser* browser) {
        // Child order says nothing about list order, since tiles are handed to other entries while
        // scrolling. The entry number comes first in each pair, so sorting the pairs gives the
        // order the child sees.
        std::vector<std::pair<int, std::string>> tiles;
        for (PictureTile* t : browser->GetComponentsInChildren<PictureTile>(false))
            tiles.emplace_back(t->entry, t->gameObject()->name);
        std::sort(tiles.begin(), tiles.end());
        std::vector<std::string> names;
        for (auto& [entry, name] : tiles)
            names.push_back(name);
        return names;
    }
    PictureTile* Tile(ScreenPictureBrowser* browser, const std::string& name) {
        for (PictureTile* t : browser->GetComponentsInChildren<PictureTile>(false)) {
            if (t->gameObject()->name == name)
                return t;
        }
        // ADD_FAILURE rather than a fatal assertion, because GoogleTest's fatal ones need a
        // function that returns void.
        ADD_FAILURE() << "no tile " << name;
        return nullptr;
    }

    // Optional, so that it can be made after the base SetUp and removed before the base TearDown.
    std::optional<TemporaryHome> home;
    fs::path root;
    engine::Ref<ScreenTakePicture> popup;
};

// Walks two folders down and back up by both routes, the device back key and the up tile, then
// leaves from the top. The ages put new.jpg (10 s) ahead of old.jpg (300 s), with the folder
// before both.
TEST_F(PictureBrowserTest, FoldersComeFirstAndTheBackTileLeadsOutOfAFolder) {
    Picture("old.jpg", 300, Small());
    Picture("new.jpg", 10, Small());
    Picture("Holiday/beach.jpg", 50, Small());
    Picture("Holiday/Island/palm.jpg", 60, Small());
    ScreenPictureBrowser* browser = OpenBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(Tiles(browser),
              (std::vector<std::string>{"BTN_Folder_Holiday", "BTN_Picture_new.jpg", "BTN_Picture_old.jpg"}));
    EXPECT_EQ(browser->m_Title->text(),
              localization::LocalizationManager::GetTranslation(ScreenPictureBrowser::kTitleTerm));

    Tap(Tile(browser, "BTN_Folder_Holiday")->m_Button.get());
    // Inside a folder the up tile leads the list, ahead of subfolders and pictures.
    EXPECT_EQ(Tiles(browser), (std::vector<std::string>{"BTN_FolderUp", "BTN_Folder_Island", "BTN_Picture_beach.jpg"}));
    EXPECT_EQ(browser->m_Title->text(), "Holiday");
    Tap(Tile(browser, "BTN_Folder_Island")->m_Button.get());
    EXPECT_EQ(browser->folder(), (root / "Holiday" / "Island").lexically_normal());
    PressBackKey();  // the device back key goes up a folder first
    Frame(2);
    EXPECT_EQ(browser->folder(), (root / "Holiday").lexically_normal());
    Tap(Tile(browser, "BTN_FolderUp")->m_Button.get());
    EXPECT_EQ(browser->folder(), root.lexically_normal());
    EXPECT_FALSE(browser->GoUp()) << "never above the pictures folder";
    // The home is the parent of the pictures folder, so this asks for a real directory outside the
    // permitted tree.
    EXPECT_FALSE(browser->Open(home->path())) << "nor anywhere else";
    PressBackKey();
    Frame(10);
    EXPECT_EQ(Shown(EScreen::Popup_PictureBrowser), nullptr) << "and at the top it closes";
    EXPECT_NE(Shown(EScreen::Popup_TakePicture), nullptr);
}

TEST_F(PictureBrowserTest, AFolderOfTwoThousandPhotosMakesOnlyTheTilesOnScreen) {
    // Photo i is i seconds old, which makes photo0 the newest and photo1999 the last in the list.
    // Each age is taken from the clock at that moment, so the order holds as long as one write
    // takes less than the second between neighbours.
    for (int i = 0; i < 2000; ++i)
        Picture("photo" + std::to_string(i) + ".jpg", i, Small());
    ScreenPictureBrowser* browser = OpenBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->entryCount(), 2000u);
    const size_t tiles = browser->tileCount();
    EXPECT_GT(tiles, 8u);
    EXPECT_LT(tiles, 40u) << "a screenful and a row above and below";
    // Each visible tile asks for at most one thumbnail. Some may already be done by now, hence an
    // upper bound and not an exact number.
    EXPECT_LE(browser->thumbnailsWaiting(), tiles) << "thumbnails are asked for the tiles on screen only";
    EXPECT_EQ(Tiles(browser).front(), "BTN_Picture_photo0.jpg") << "newest first";

    // The mouse wheel scrolls the grid (a notch towards the child shows the pictures below).
    engine::Input::Frame wheel;
    // The pointer has to lie over the grid for the wheel to reach it.
    wheel.mousePosition = {640, 480};
    wheel.mouseScrollDelta = {0, -5};
    engine::Input::SetFrame(wheel);
    Frame();
    // Cleared after one frame, or the following frames would scroll again and the offset would no
    // longer be five steps.
    engine::Input::SetFrame({});
    EXPECT_FLOAT_EQ(browser->m_Grid->anchoredPosition().y, 5 * ScreenPictureBrowser::kWheelStep);
    // Gives the tiles time to be reassigned to the entries now in view.
    Frame(2);
    EXPECT_NE(Tiles(browser).front(), "BTN_Picture_photo0.jpg") << "the first row went by";

    // Scrolled to the very end, the same tiles show the last photos.
    browser->m_Grid->SetAnchoredPosition({0, browser->m_Grid->sizeDelta().y});
    // A normalized position of 0 is the bottom of the content and 1 the top.
    browser->m_ScrollRect->SetVerticalNormalizedPosition(0);
    Frame(3);
    EXPECT_LT(browser->tileCount(), 40u) << "tiles are given to other photos, not made anew";
    EXPECT_EQ(Tiles(browser).back(), "BTN_Picture_photo1999.jpg");
    // Thumbnails come from worker threads, so the test waits for them here. Without this the
    // texture checks would depend on timing.
    browser->FinishThumbnails();
    for (PictureTile* t : browser->GetComponentsInChildren<PictureTile>(false))
        EXPECT_NE(t->m_Thumbnail->texture(), nullptr) << t->gameObject()->name;
}

// Three files, three outcomes: a good picture, a JPEG cut short, and text under a picture's name.
// Both bad files keep their tiles and explain themselves when tapped.
TEST_F(PictureBrowserTest, ThumbnailsArriveAndAFileThatCannotBeUsedSaysSo) {
    Picture("toy.jpg", 30, pictures::Jpeg(pictures::Quadrants(1600, 1200)));
    std::vector<uint8_t> broken = pictures::Jpeg(pictures::Quadrants(640, 480));
    // The first half still begins like a JPEG, so the file is recognised as a picture but counts
    // as damaged. notes.png fails earlier, as its content is no picture whatever the extension
    // says.
    broken.resize(broken.size() / 2);
    Picture("broken.jpg", 20, broken);
    Picture("notes.png", 10, {'h', 'e', 'l', 'l', 'o'});
    ScreenPictureBrowser* browser = OpenBrowser();
    ASSERT_NE(browser, nullptr);
    browser->FinishThumbnails();
    PictureTile* toy = Tile(browser, "BTN_Picture_toy.jpg");
    ASSERT_NE(toy->m_Thumbnail->texture(), nullptr);
    // The source is 1600 wide, so this shows that the tile holds a reduced copy and not the full
    // picture.
    EXPECT_EQ(toy->m_Thumbnail->texture()->width(), ScreenPictureBrowser::kThumbnailWidth);
    EXPECT_FALSE(toy->m_Icon->gameObject()->activeSelf());
    for (const auto& [name, term] : {std::pair{"BTN_Picture_broken.jpg", PictureImport::kDamagedTerm},
                                     std::pair{"BTN_Picture_notes.png", PictureImport::kNotAPictureTerm}}) {
        PictureTile* tile = Tile(browser, name);
        EXPECT_EQ(tile->m_Thumbnail->texture(), nullptr) << name;
        EXPECT_EQ(tile->m_Icon->sprite(), widgets::Icon("icon-photo-broken")) << name;
        Tap(tile->m_Button.get());
        EXPECT_TRUE(browser->m_Message->gameObject()->activeSelf()) << name;
        // The banner may still be up from the first file, so its being visible proves little for
        // the second one. The term tells the two apart.
        EXPECT_EQ(browser->m_Message->term(), term) << name;
        EXPECT_NE(Shown(EScreen::Popup_PictureBrowser), nullptr) << "the child stays to pick another";
    }
}

TEST_F(PictureBrowserTest, ATapPutsThePictureInThePreviewAndLeavesTheFolderAsItWas) {
    const fs::path file = Picture("toy.heic", 30, pictures::Heic(pictures::Quadrants(800, 600)));
    Picture("Holiday/beach.jpg", 50, Small());
    const auto listing = [&] {
        std::vector<std::tuple<std::string, fs::file_time_type, uintmax_t>> all;
        // Path, change time and size of everything below the folder. Directories get size 0, as
        // file_size is not meant for them, but their change times normally move when an entry is
        // added or removed. Sorting is needed because the iteration order is unspecified.
        for (const auto& e : fs::recursive_directory_iterator(root))
            all.emplace_back(e.path().string(), e.last_write_time(), e.is_regular_file() ? e.file_size() : 0);
        std::sort(all.begin(), all.end());
        return all;
    };
    const auto before = listing();
    ScreenPictureBrowser* browser = OpenBrowser();
    ASSERT_NE(browser, nullptr);
    // Lets the thumbnail work finish first, so the later listing also covers anything that work
    // might have left in the folder.
    browser->FinishThumbnails();
    Tap(Tile(browser, "BTN_Picture_toy.heic")->m_Button.get());
    Frame(10);
    EXPECT_EQ(Shown(EScreen::Popup_PictureBrowser), nullptr);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->m_deviceCamera->showingPicture());
    EXPECT_EQ(popup->pictureFile(), file);
    EXPECT_EQ(listing(), before) << "nothing in the pictures folder was made, changed or removed";
}

// The options overlay sits on a higher layer than the browser popup. If it stayed open, it would
// cover the tiles.
TEST_F(PictureBrowserTest, MyPicturesOverTheGreenScreenOptionsTakesTheirPlace) {
    popup = Open();
    Tap(popup->m_Options.get());
    ASSERT_NE(Shown(EScreen::Overlay_ChromaKey), nullptr);
    Tap(popup->m_MyPictures.get());
    Frame(6);
    EXPECT_EQ(Shown(EScreen::Overlay_ChromaKey), nullptr) << "the overlays lie above every popup";
    EXPECT_NE(Shown(EScreen::Popup_PictureBrowser), nullptr);
}

TEST_F(PictureBrowserTest, AnEmptyOrMissingPicturesFolderSaysWhereToPutPictures) {
    // The missing folder has to come first, because the second round creates it and leaves it
    // empty.
    for (bool make : {false, true}) {
        if (make)
            fs::create_directories(root);
        ScreenPictureBrowser* browser = OpenBrowser();
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(browser->m_Empty->activeSelf());
        EXPECT_EQ(browser->tileCount(), 0u);
        EXPECT_EQ(fs::exists(root), make) << "the browser makes no folder";
        // Closes the browser and then the popup, so the next round opens both afresh and reads the
        // folder again.
        Tap(browser->m_Close.get());
        Frame(10);
        Tap(popup->m_BackBtn.get());
        Frame(10);
    }
}

}  // namespace
