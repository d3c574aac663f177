// A picture from the computer in place of the camera: read into the popup's preview, keyed and taken into the
// panel exactly as a camera frame is, laid over the panel it fills, and refused kindly when it cannot be used.
#include <gtest/gtest.h>

#include "PanelPhotoFixture.h"
#include "app/AppStart.h"
#include "camera/PictureImport.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/TemplateBuilder.h"
#include "support/PictureFiles.h"
#include "support/TemporaryHome.h"

namespace {

using pictures::Near;

namespace fs = std::filesystem;
using engine::Color32;

// Adds a temporary pictures folder to the panel fixture, so a file can go the whole way: shown in
// the popup, keyed if wanted, taken with the shutter and decoded again from the panel record.
class PicturePhotoTest : public PanelPhotoFixture {
protected:
    void SetUp() override {
        PanelPhotoFixture::SetUp();
        home.emplace();
        pictures = home->path() / "Pictures";
    }
    void TearDown() override {
        home.reset();
        PanelPhotoFixture::TearDown();
    }
    fs::path Picture(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The member and the namespace share a name. Before :: the compiler looks for namespaces
        // and types and passes over the variable, so both uses on this line resolve as meant.
        pictures::Write(pictures / name, bytes);
        return pictures / name;
    }

    std::optional<TemporaryHome> home;
    fs::path pictures;
};

TEST_F(PicturePhotoTest, APhoneJpegGoesIntoThePanelUprightAtTheCamerasSize) {
    // A landscape photo that the phone stored on its side, saying so in its Exif orientation 6.
    const fs::path file =
        Picture("toy.jpg", pictures::Jpeg(pictures::StoredFor(pictures::Quadrants(1600, 1200), 6), 90, 6));
    // The file's pixels lie on their side and the orientation tag says how to turn them. If the
    // tag were ignored, the four corner colours checked below would land in the wrong places.
    ScreenTakePicture* popup = Open(panel);
    ASSERT_TRUE(popup->ShowPictureFile(file));
    Frame(2);
    DeviceCamera* cam = popup->m_deviceCamera.get();
    EXPECT_TRUE(cam->showingPicture());
    EXPECT_EQ(popup->pictureFile(), file);
    EXPECT_TRUE(popup->m_LiveCamera->gameObject()->activeSelf()) << "the way back to the camera";
    EXPECT_EQ(popup->m_Hint->text(),
              localization::LocalizationManager::GetTranslation(ScreenTakePicture::kPictureHintTerm));
    Click(popup->m_Camera.get());
    Frame(10);

    ASSERT_TRUE(panel->hasPhoto);
    const graphics::DecodedImage photo = Decode(*panel->data->pixels);
    ASSERT_EQ(photo.width, 1280) << "the camera's size, as a camera photo";
    ASSERT_EQ(photo.height, 720);
    // Samples lie 10 pixels in from the corners, so they also show that the picture fills the
    // frame. Fitted whole, a 4:3 picture 720 high would be 960 wide, leaving bars of 160 on either
    // side. Near allows for JPEG loss and scaling.
    EXPECT_TRUE(Near(pictures::At(photo, 10, 10), pictures::kTopLeft));
    EXPECT_TRUE(Near(pictures::At(photo, 1270, 10), pictures::kTopRight));
    EXPECT_TRUE(Near(pictures::At(photo, 10, 710), pictures::kBottomLeft));
    EXPECT_TRUE(Near(pictures::At(photo, 1270, 710), pictures::kBottomRight));
    EXPECT_EQ(comics->currentComic()->cameraX, 1280);
    EXPECT_EQ(comics->currentComic()->cameraY, 720);
    EXPECT_EQ(panel->deviceCamera(), cam->gameObject()) << "the picture object moved into the panel";
}

TEST_F(PicturePhotoTest, TheGreenScreenKeysAnImportedPictureAsItKeysACameraFrame) {
    // Drawn at the camera's own size and saved as PNG, so neither scaling nor compression shifts a
    // pixel and the drawing can serve as the reference.
    const graphics::DecodedImage figure = pictures::FigureOnGreen(1280, 720);
    const fs::path file = Picture("figure.png", pictures::Png(figure));
    ScreenTakePicture* popup = Open(panel);
    ASSERT_TRUE(popup->ShowPictureFile(file));
    // Keying is switched on after the picture is shown, through the same overlays as for a live
    // camera.
    KeyOnBackgroundB(popup);
    Click(popup->m_Camera.get());
    Frame(10);

    const graphics::DecodedImage photo = Decode(*panel->data->pixels);
    ASSERT_EQ(photo.width, 1280);
    const auto stock = background->GetPixels32();  // bottom row first, like the photo
    int cloth = 0, replaced = 0, body = 0, kept = 0;
    for (int y = 0; y < 720; y += 4) {
        for (int x = 0; x < 1280; x += 4) {
            // The drawing is read from the top row down, while the photo and stock pixels start at
            // the bottom. Row y = 0 of the drawing is therefore row 719 of the photo.
            const size_t i = size_t(719 - y) * 1280 + x;
            const Color32 c = pictures::At(figure, x, y);
            if (c == pictures::kFigure) {
                ++body;
                // A tolerance of 8 lets keying shift the figure's colour slightly, whereas the
                // cloth must become exactly the stock pixel.
                kept += Near(photo.pixels[i], pictures::kFigure, 8);
            } else if (c.g > 150 && c.r < 60) {
                // Strong green with little red is cloth. Pixels that are neither this nor the
                // exact figure colour are counted on neither side.
                ++cloth;
                replaced += photo.pixels[i] == Color32(stock[i].r, stock[i].g, stock[i].b, 255);
            }
        }
    }
    // Without enough figure pixels the share below would prove nothing: with none at all, 0 >= 0
    // would pass.
    ASSERT_GT(body, 100);
    EXPECT_GE(replaced, cloth * 99 / 100) << replaced << " of " << cloth << " cloth pixels show the background";
    EXPECT_GE(kept, body * 99 / 100) << kept << " of " << body << " figure pixels are kept";
}

TEST_F(PicturePhotoTest, WithoutAnyCameraAPictureCanStillBeTaken) {
    // Has to come before Open, which starts the camera.
    UseCamera("none");
    const fs::path file = Picture("toy.webp", pictures::Webp(pictures::Quadrants(800, 600)));
    ScreenTakePicture* popup = Open(panel);
    EXPECT_FALSE(popup->m_BackBtn->interactable());
    ASSERT_TRUE(popup->ShowPictureFile(file));
    Frame(2);
    EXPECT_TRUE(popup->m_BackBtn->interactable()) << "there is a picture to take now";
    EXPECT_FALSE(popup->m_LiveCamera->gameObject()->activeSelf()) << "no camera to go back to";
    Click(popup->m_Camera.get());
    Frame(10);
    ASSERT_TRUE(panel->hasPhoto);
    const graphics::DecodedImage photo = Decode(*panel->data->pixels);
    // With no camera there is no frame to take the size from, so the 800 x 600 picture comes out
    // at the default request's size.
    EXPECT_EQ(photo.width, camera::CameraRequest{}.width) << "the size a camera is asked for";
    EXPECT_EQ(photo.height, camera::CameraRequest{}.height);
}

// Tries three unusable files one after another on the same open popup. Each must be refused with
// its own message and leave the preview on the camera.
TEST_F(PicturePhotoTest, APictureThatCannotBeUsedLeavesTheCameraOnAndSaysSo) {
    std::vector<uint8_t> broken = pictures::Jpeg(pictures::Quadrants(640, 480));
    broken.resize(broken.size() / 2);
    struct Case {
        fs::path file;
        const char* term;
    };
    // Half a JPEG is damaged, text under a picture's name is no picture, and gone.jpg is never
    // written, so it cannot be read at all.
    const Case cases[] = {{Picture("broken.jpg", broken), PictureImport::kDamagedTerm},
                          {Picture("notes.png", {'h', 'e', 'l', 'l', 'o'}), PictureImport::kNotAPictureTerm},
                          {pictures / "gone.jpg", PictureImport::kUnreadableTerm}};
    ScreenTakePicture* popup = Open(panel);
    for (const Case& c : cases) {
        EXPECT_FALSE(popup->ShowPictureFile(c.file)) << c.file;
        EXPECT_TRUE(popup->m_Message->gameObject()->activeSelf()) << c.file;
        EXPECT_EQ(popup->m_Message->term(), c.term) << c.file;
        EXPECT_FALSE(popup->m_deviceCamera->showingPicture());
    }
    // Turns the banner's seconds into steps of 0.1 s. The cast cuts off any fraction, and the two
    // extra frames make up for it: 4 seconds would come to about 42 frames.
    Frame(int(MessageBanner::kShowSeconds / 0.1f) + 2);
    EXPECT_FALSE(popup->m_Message->gameObject()->activeSelf()) << "the message goes away by itself";
}

TEST_F(PicturePhotoTest, TheLiveCameraComesBackAtATap) {
    const fs::path file = Picture("toy.heic", pictures::Heic(pictures::Quadrants(640, 480)));
    ScreenTakePicture* popup = Open(panel);
    ASSERT_TRUE(popup->ShowPictureFile(file));
    Frame(2);
    Tap(popup->m_LiveCamera.get());
    DeviceCamera* cam = popup->m_deviceCamera.get();
    EXPECT_FALSE(cam->showingPicture());
    // The same texture object, so the preview is live again and not showing a copied frame.
    EXPECT_EQ(cam->rawImage()->texture(), cam->cameraTexture());
    EXPECT_FALSE(popup->m_LiveCamera->gameObject()->activeSelf());
    // An empty path stands for the camera being the source, so a picture's name must not linger
    // after the switch back.
    EXPECT_TRUE(popup->pictureFile().empty());
    EXPECT_EQ(popup->m_Hint->text(),
              localization::LocalizationManager::GetTranslation(ScreenTakePicture::kCameraHintTerm));
}

TEST_F(PicturePhotoTest, ThePreviewLiesCentredOverThePanelItFills) {
    // The comic on a screen canvas as the edit-comic screen shows it, moved about; the preview follows the panel
    // and keeps clear of the popup's buttons where the panel lies under them.
    engine::GameObject* screen = ui::TemplateBuilder::Screen("SCREEN_Comic", "Main");
    // With false the comic keeps its local position, rotation and scale under the new parent
    // instead of its place in the world.
    comics->comicObject->transform()->SetParent(screen->transform(), false);
    struct Case {
        engine::Vector2 offset;  // of the comic, in reference units
        bool centred;
    };
    // The first three offsets leave room to centre the preview on the panel. The last moves the
    // comic 1400 units left, where the panel would lie under the popup's buttons.
    for (const Case c : {Case{{0, 0}, true}, Case{{150, -80}, true}, Case{{-200, 60}, true}, Case{{-1400, 0}, false}}) {
        comics->comicObject->transform()->SetLocalPosition({c.offset.x, c.offset.y, 0});
        // Lets the move take effect before the popup measures where the panel is.
        Frame(2);
        ScreenTakePicture* popup = Open(panel);
        ASSERT_NE(popup, nullptr);
        const auto panelCentre = ScreenPointOf(panel->gameObject());
        const auto previewCentre = ScreenPointOf(popup->m_PictureTemplate->gameObject());
        ASSERT_TRUE(panelCentre && previewCentre);
        if (c.centred) {
            EXPECT_NEAR(previewCentre->x, panelCentre->x, 1.0f) << c.offset.x;
            EXPECT_NEAR(previewCentre->y, panelCentre->y, 1.0f) << c.offset.y;
        } else {
            // Here the preview gives up the panel's centre and stays to the right of it.
            EXPECT_GT(previewCentre->x, panelCentre->x) << "kept clear of the left-hand buttons";
        }
        // Inside the window and clear of the shutter column on the right.
        for (const engine::Vector3& corner : popup->m_PictureTemplate->GetWorldCorners()) {
            const auto p = ui::RectTransformUtility::WorldToScreenPoint(nullptr, corner);
            EXPECT_GE(p.x, 0);
            EXPECT_LE(p.x, ScreenPointOf(popup->m_Camera->gameObject())->x) << c.offset.x;
        }
        // Closed in every round, so that the next Open places the preview for the comic's new
        // position.
        Tap(popup->m_BackBtn.get());
        Frame(10);
    }
}

}  // namespace
