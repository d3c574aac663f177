// A photo for a comic panel: opened from a blank comic's first panel, stored in the panel record as PNG, and
// the camera's picture handed over to the panel view.
#include <gtest/gtest.h>

#include "PanelPhotoFixture.h"

namespace {

using engine::Color32;

using PanelPhotoTest = PanelPhotoFixture;

// Keys a photo and compares it pixel by pixel with two sources: the stock picture where the cloth
// hung, and the untouched camera frame where a toy stood. The later checks follow the camera's
// object and texture from the popup into the panel.
TEST_F(PanelPhotoTest, AKeyedPhotoHasTheStockBackgroundWhereTheClothWasAndGoesIntoThePanel) {
    ScreenTakePicture* popup = OpenKeyedOnBackgroundB();
    ASSERT_TRUE(popup->chromaEnabled());
    ASSERT_EQ(popup->selectedBackground(), background.get());
    DeviceCamera* cam = popup->m_deviceCamera.get();  // lives on in the panel, unlike the popup
    engine::GameObject* cameraObject = cam->gameObject();
    // Read before the click with no frame run in between, so these are the pixels the photo is
    // made from. A frame later the toys could have moved.
    const auto camera = cam->cameraTexture()->GetPixels32();
    Click(popup->m_Camera.get());
    Frame(10);

    ASSERT_TRUE(panel->hasPhoto);
    ASSERT_TRUE(panel->data->HasPhoto());
    const graphics::DecodedImage photo = Decode(*panel->data->pixels);
    ASSERT_EQ(photo.width, 1280) << "the camera's size";
    ASSERT_EQ(photo.height, 720);
    ASSERT_EQ(background->width(), 1280) << "the stock pictures have the camera's size, so pixels line up";
    const auto stock = background->GetPixels32();
    int cloth = 0, replaced = 0, toy = 0, kept = 0;
    // Every fourth pixel both ways gives 320 x 180 samples. One index serves photo, camera and
    // stock picture, which works because they share width and row order.
    for (int y = 0; y < 720; y += 4) {
        for (int x = 0; x < 1280; x += 4) {
            const size_t i = size_t(y) * 1280 + x;
            const Color32 c = camera[i];
            // The outer columns count as bare cloth whatever their colour. Sampled columns 0 to 28
            // and 1252 to 1276 make 15, times 180 rows is 2700 samples, of which 2700 * 995 / 1000
            // = 2686 must match.
            if (x < 30 || x >= 1250) {
                ++cloth;
                replaced += photo.pixels[i] == Color32(stock[i].r, stock[i].g, stock[i].b, 255);
            } else if (!(c.g > c.r + 20 && c.g > c.b + 20)) {
                // Between the edges a pixel is toy unless green beats both red and blue by more
                // than 20. (100, 115, 90) counts as toy, while (100, 125, 90) is left out as cloth
                // or its green spill.
                ++toy;
                kept += photo.pixels[i] == c;
            }
        }
    }
    EXPECT_GE(replaced, cloth * 995 / 1000) << replaced << " of " << cloth;
    EXPECT_GE(kept, toy * 98 / 100) << kept << " of " << toy;

    EXPECT_EQ(panel->deviceCamera(), cameraObject) << "the camera's picture object moved into the panel";
    EXPECT_TRUE(cameraObject->transform()->IsChildOf(panel->transform()));
    ASSERT_NE(panel->snapshotImage(), nullptr);
    // Compares texture pointers: the panel shows the texture the camera component holds, not
    // another one decoded from the stored PNG.
    EXPECT_EQ(panel->snapshotImage()->texture(), cam->texture2D());
    EXPECT_EQ(comics->currentComic()->cameraX, 1280);
    EXPECT_EQ(comics->currentComic()->cameraY, 720);
    EXPECT_EQ(comics->currentComic()->cameraScale, 1);
    EXPECT_EQ(Shown(EScreen::Popup_TakePicture), nullptr) << "back to the comic";
    EXPECT_EQ(Shown(EScreen::Overlay_BackgroundSelect), nullptr);
}

// No frame runs after the click, so the record must be filled within the click itself. PNG is
// lossless, which allows an exact comparison.
TEST_F(PanelPhotoTest, WithKeyingOffThePhotoIsTheCameraFrame) {
    ScreenTakePicture* popup = Open(panel);
    const auto camera = popup->m_deviceCamera->cameraTexture()->GetPixels32();
    Click(popup->m_Camera.get());
    ASSERT_TRUE(panel->data->HasPhoto());
    const graphics::DecodedImage photo = Decode(*panel->data->pixels);
    EXPECT_FALSE(photo.hasAlpha);
    EXPECT_EQ(photo.pixels, camera);
}

TEST_F(PanelPhotoTest, ARetakeReplacesThePhotoAndThePanelShowsTheNewPicture) {
    ScreenTakePicture* first = Open(panel);
    Click(first->m_Camera.get());
    Frame(10);
    engine::Ref<engine::GameObject> firstPicture = panel->deviceCamera();
    // A copy of the bytes, since the retake puts new ones in the record.
    const std::vector<uint8_t> firstPng = *panel->data->pixels;
    Frame(30);  // the toys move on

    ScreenTakePicture* second = Open(panel);
    engine::GameObject* secondPicture = second->m_deviceCamera->gameObject();
    Click(second->m_Camera.get());
    Frame(10);
    EXPECT_NE(*panel->data->pixels, firstPng);
    EXPECT_EQ(panel->deviceCamera(), secondPicture);
    // The undo step keeps the old picture out of sight, ready for the photo to be taken back.
    ASSERT_TRUE(firstPicture);
    EXPECT_FALSE(firstPicture->activeInHierarchy()) << "the old picture is out of the panel";
    EXPECT_FALSE(firstPicture->transform()->IsChildOf(panel->transform()));
}

TEST_F(PanelPhotoTest, LeavingWithoutAPhotoTellsAnalyticsOnlyForTheOnScreenBackButton) {
    ScreenTakePicture* popup = Open(panel);
    Tap(popup->m_BackBtn.get());
    Frame(10);
    EXPECT_EQ(Shown(EScreen::Popup_TakePicture), nullptr);
    EXPECT_EQ(NavigationsBackToTheComic(), 1);

    Open(panel);
    PressBackKey();
    Frame(10);
    EXPECT_EQ(Shown(EScreen::Popup_TakePicture), nullptr);
    // The count covers the whole queue file, so the 1 is still the event from the earlier tap.
    EXPECT_EQ(NavigationsBackToTheComic(), 1) << "the device back key sends none";
    EXPECT_FALSE(panel->hasPhoto);
}

}  // namespace
