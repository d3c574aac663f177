// The take-picture popup with its two green-screen overlays, driven through the screen manager.
#include <gtest/gtest.h>

#include "TakePictureFixture.h"
#include "camera/OverlayChromakeyBackgroundSelect.h"
#include "camera/OverlayChromakeyOption.h"

namespace {

using TakePictureTest = TakePictureFixture;

// Runs the take-picture popup and its two overlays through the screen manager, from opening to
// closing. Open shows the popup and runs its start-up frames; taps then move between the overlays,
// whose settings go to the popup and its DeviceCamera. Those settings survive an overlay being
// closed, but pointers to the overlay do not, so it is looked up again after each change of
// screen. The shutter and the back controls end the popup, and the last test does this without a
// camera.
TEST_F(TakePictureTest, OpeningShowsTheLiveCameraWithTheFirstStockBackground) {
    ScreenTakePicture* popup = Open();
    ASSERT_NE(popup, nullptr);
    DeviceCamera* cam = popup->m_deviceCamera.get();
    ASSERT_TRUE(cam->deliversFrames());
    EXPECT_TRUE(popup->m_BackBtn->interactable()) << "the back button waits for real frames";
    ASSERT_EQ(popup->_falseBackgrounds.size(), 3u);
    EXPECT_EQ(popup->selectedBackground(), popup->_falseBackgrounds[0].get());
    graphics::Texture* secondary = cam->rawImage()->material()->GetTexture("_SecondaryTexture");
    ASSERT_NE(secondary, nullptr) << "the default background is set a second after opening";
    // Sizes are compared and not pointers, so a copy made for the material passes too.
    EXPECT_EQ(secondary->width(), popup->_falseBackgrounds[0]->width());
    EXPECT_FALSE(popup->chromaEnabled());
    // This is the stored slider value and not the material's _thresh, which stays 0 until keying
    // is switched on.
    EXPECT_FLOAT_EQ(popup->chromaThreshold(), DeviceCamera::kDefaultThreshold);
    EXPECT_EQ(popup->gameObject()->transform()->Find("PNL_Content/BTN_Camera") != nullptr, true);
}

TEST_F(TakePictureTest, TheOverlaysSwitchKeyingTuneItAndPickABackground) {
    ScreenTakePicture* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(popup->m_Options.get());
    auto* options = Shown<OverlayChromakeyOption>(EScreen::Overlay_ChromaKey);
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(popup->showOptions()) << "cleared when the overlay initialised";
    EXPECT_FALSE(options->m_ChromaToggle->isOn());
    EXPECT_FLOAT_EQ(options->m_Slider->value(), DeviceCamera::kDefaultThreshold);
    EXPECT_FLOAT_EQ((OverlayChromakeyOption::kThresholdMin + OverlayChromakeyOption::kThresholdMax) / 2,
                    DeviceCamera::kDefaultThreshold)
        << "the slider's middle is the threshold that keys the cloth";

    Tap(options->m_ChromaToggle.get());
    EXPECT_TRUE(popup->chromaEnabled());
    // The new value must reach the popup and the material within this call, as no frame runs
    // before the checks.
    options->m_Slider->SetValue(0.7f);
    EXPECT_FLOAT_EQ(popup->chromaThreshold(), 0.7f);
    EXPECT_FLOAT_EQ(popup->m_deviceCamera->rawImage()->material()->GetFloat("_thresh"), 0.7f);

    // This closes the options overlay, so options must not be used again until it is fetched anew
    // below.
    Tap(options->m_Background.get());
    EXPECT_EQ(Shown(EScreen::Overlay_ChromaKey), nullptr);
    auto* select = Shown<OverlayChromakeyBackgroundSelect>(EScreen::Overlay_BackgroundSelect);
    ASSERT_NE(select, nullptr);
    ASSERT_EQ(select->buttons().size(), 3u);
    const char* names[] = {"BTN_StockBackgroundA", "BTN_StockBackgroundB", "BTN_StockBackgroundC"};
    // The order matters because the tests pick a background by its index, 1 being
    // StockBackgroundB.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(select->buttons()[i]->gameObject()->name, names[i]);

    ChromaKeyBackgroundButton* b = select->buttons()[1].get();
    Tap(b->m_Button.get());
    EXPECT_EQ(popup->selectedBackground(), b->background());
    // The button's picture and the chosen background are one and the same texture.
    EXPECT_EQ(b->img->sprite()->texture(), b->background());

    Tap(select->m_BackToOptions.get());
    EXPECT_EQ(Shown(EScreen::Overlay_BackgroundSelect), nullptr);
    // Keying and threshold are read from a newly opened overlay, which shows that they are held
    // outside it and not reset to the defaults.
    options = Shown<OverlayChromakeyOption>(EScreen::Overlay_ChromaKey);
    ASSERT_NE(options, nullptr);
    EXPECT_TRUE(options->m_ChromaToggle->isOn()) << "the reopened overlay shows the camera's state";
    EXPECT_FLOAT_EQ(options->m_Slider->value(), 0.7f);
    Tap(options->m_Close.get());
    EXPECT_EQ(Shown(EScreen::Overlay_ChromaKey), nullptr);
    EXPECT_NE(Shown(EScreen::Popup_TakePicture), nullptr);
}

TEST_F(TakePictureTest, TheShutterFreezesTheFrameAndClosesThePopupAndItsOverlay) {
    ScreenTakePicture* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(popup->m_Options.get());
    ASSERT_NE(Shown(EScreen::Overlay_ChromaKey), nullptr);
    DeviceCamera* cam = popup->m_deviceCamera.get();
    // Click is used in place of Tap so that the next two checks see what the click itself did: the
    // still exists and the camera is already released. Closing the screens takes the frames that
    // follow.
    Click(popup->m_Camera.get());
    EXPECT_NE(cam->texture2D(), nullptr);
    EXPECT_EQ(cam->cameraTexture(), nullptr) << "the camera is released";
    Frame(10);
    EXPECT_EQ(Shown(EScreen::Popup_TakePicture), nullptr);
    EXPECT_EQ(Shown(EScreen::Overlay_ChromaKey), nullptr);
}

TEST_F(TakePictureTest, WithoutACameraTheControlsStayInertAndTheBackKeyStillCloses) {
    // Has to come before Open, since the popup starts its camera while opening. The fixture's
    // TearDown sets the selection back.
    UseCamera("none");
    ScreenTakePicture* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->m_BackBtn->interactable());
    Tap(popup->m_Options.get());
    EXPECT_EQ(Shown(EScreen::Overlay_ChromaKey), nullptr);
    // With no frame to freeze, the shutter must neither make a still nor close the popup, or the
    // user would leave with an empty photo.
    Tap(popup->m_Camera.get());
    EXPECT_NE(Shown(EScreen::Popup_TakePicture), nullptr) << "the shutter does nothing";
    EXPECT_EQ(popup->m_deviceCamera->texture2D(), nullptr);

    // The on-screen back button stays disabled without real frames, so the device key has to work
    // independently of it.
    PressBackKey();
    Frame(10);
    EXPECT_EQ(Shown(EScreen::Popup_TakePicture), nullptr);
}

}  // namespace
