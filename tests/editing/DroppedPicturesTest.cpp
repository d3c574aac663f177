// Picture files dropped on the edit-comic screen: the first goes to the panel under the pointer (else the first
// empty panel), the others fill the empty panels after it, each through the take-picture popup in turn, until
// the child closes one without taking its picture.
#include <gtest/gtest.h>

#include "app/AppStart.h"
#include "editing/EditorFixture.h"
#include "editing/SDroppedPicture.h"
#include "platform/engine/PlayerPrefs.h"
#include "presentation/ComicPanel.h"

namespace {

class DroppedPicturesTest : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        AddScreen(EScreen::Popup_TakePicture, StandIn("POPUP_TakePicture", "Popup"));
        engine::PlayerPrefs::SetInt(ScreenEditComic::HAS_EDITED_COMIC, 1);
        BlankComic({EComicLayouts::Layout2, EComicLayouts::Layout1});  // the cover, two panels, one panel
        OpenEditComic();
    }
    std::vector<ComicPanel*> Panels() const {
        std::vector<ComicPanel*> panels;
        for (ComicPage* page : PageViews())
            for (const auto& panel : page->panelList)
                panels.push_back(panel.get());
        return panels;
    }
    void Drop(std::vector<std::string> files, engine::Vector2 at) {
        engine::Input::Frame f;
        f.droppedFiles = std::move(files);
        f.dropPosition = at;
        engine::Input::SetFrame(f);
        Frame();
        engine::Input::SetFrame({});
        Settle();
    }
    // What the take-picture popup was opened with, or nothing when it is not shown.
    std::optional<SDroppedPicture> Shown() const {
        BaseScreen* popup = screens->GetScreen(EScreen::Popup_TakePicture);
        if (!popup)
            return std::nullopt;
        const auto* dropped = std::any_cast<SDroppedPicture>(&popup->Parameters());
        return dropped ? std::optional(*dropped) : std::nullopt;
    }
    // The child takes the picture (or not) and the popup closes onto the comic.
    void ClosePopup(bool withPhoto) {
        if (withPhoto) {
            const std::vector<ComicPanel*> panels = Panels();
            const auto it = std::find(panels.begin(), panels.end(), Shown()->panel.get());
            GivePhoto(size_t(it - panels.begin()));
        }
        screens->Hide(EScreen::Popup_TakePicture);
        editComic()->OnPopupComplete();
        Settle();
    }
};

TEST_F(DroppedPicturesTest, ThePictureGoesToThePanelUnderThePointerOrTheFirstEmptyOne) {
    const std::vector<ComicPanel*> panels = Panels();
    ASSERT_EQ(panels.size(), 4u);
    GivePhoto(0);
    struct Case {
        int target;    // the panel dropped on, -1: beside the pages
        int expected;  // the panel the popup opens for
    };
    for (const Case c : {Case{1, 1}, Case{0, 0}, Case{-1, 1}}) {
        const engine::Vector2 at =
            c.target < 0 ? engine::Vector2{4, 4} : *ScreenPointOf(panels[size_t(c.target)]->gameObject());
        Drop({"/pictures/toy.jpg"}, at);
        ASSERT_TRUE(Shown()) << c.target;
        EXPECT_EQ(Shown()->panel.get(), panels[size_t(c.expected)]) << "dropped on " << c.target;
        EXPECT_EQ(Shown()->file, "/pictures/toy.jpg");
        ClosePopup(false);
    }
}

TEST_F(DroppedPicturesTest, SeveralPicturesFillTheEmptyPanelsOneAfterTheOther) {
    const std::vector<ComicPanel*> panels = Panels();
    GivePhoto(2);
    Drop({"/p/a.jpg", "/p/b.png", "/p/c.webp", "/p/d.heic"}, *ScreenPointOf(panels[1]->gameObject()));
    // Panel 1 where they fell, then the empty ones after it (2 has a photo), round to the cover; d finds no room.
    const std::vector<std::pair<size_t, const char*>> expected = {{1, "/p/a.jpg"}, {3, "/p/b.png"}, {0, "/p/c.webp"}};
    for (const auto& [panel, file] : expected) {
        ASSERT_TRUE(Shown()) << file;
        EXPECT_EQ(Shown()->panel.get(), panels[panel]) << file;
        EXPECT_EQ(Shown()->file, file);
        ClosePopup(true);
    }
    EXPECT_FALSE(Shown()) << "every panel has its photo";
    for (ComicPanel* panel : panels)
        EXPECT_TRUE(panel->hasPhoto);
}

TEST_F(DroppedPicturesTest, ClosingAPopupWithoutItsPictureDropsTheRest) {
    Drop({"/p/a.jpg", "/p/b.jpg", "/p/c.jpg"}, {4, 4});
    ASSERT_TRUE(Shown());
    ClosePopup(true);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Shown()->file, "/p/b.jpg");
    ClosePopup(false);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(editComic()->droppedPicturesWaiting(), 0u);
    // A drop while a popup is open is left out.
    Drop({"/p/a.jpg"}, {4, 4});
    ASSERT_TRUE(Shown());
    Drop({"/p/other.jpg"}, {4, 4});
    EXPECT_EQ(Shown()->file, "/p/a.jpg");
}

}  // namespace
