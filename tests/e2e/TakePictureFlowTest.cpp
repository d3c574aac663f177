// Taking a panel's photo in the real app: the synthetic camera keyed against a stock background, and what a
// child sees when no camera can be used.
#include <gtest/gtest.h>

#include "AppRun.h"
#include "platform/engine/Files.h"
#include "platform/graphics/PngCodec.h"

namespace {

using namespace e2e;

// A file that cannot be read or decoded is recorded as a failure here, and the test goes on with
// the image as it then stands. The && keeps missing bytes from being dereferenced.
graphics::DecodedImage Screenshot(const fs::path& file) {
    graphics::DecodedImage image;
    std::string error;
    auto bytes = engine::Files::ReadAll(file);
    EXPECT_TRUE(bytes && graphics::PngCodec::Decode(*bytes, image, error)) << file << ": " << error;
    return image;
}

// Pixels of the band across the top of the cover's panel (at 1280 x 960), where the camera sees only cloth.
std::vector<engine::Color32> PanelTopBand(const graphics::DecodedImage& shot) {
    // Every fourth pixel both ways gives 15 rows of 110 samples, 1650 in all.
    std::vector<engine::Color32> band;
    for (int yTop = 270; yTop < 330; yTop += 4) {
        // Decoded rows start at the bottom, while the band is measured from the top: in a shot 960
        // high, yTop 270 reads row 689.
        const int y = shot.height - 1 - yTop;
        for (int x = 420; x < 860; x += 4)
            band.push_back(shot.pixels[size_t(y) * shot.width + x]);
    }
    return band;
}

TEST_F(AppRun, AKeyedPhotoOfTheFirstPanelShowsTheStockBackgroundOnTheComic) {
    RunResult r = Run(ReadFile(fs::path(QCM_TEST_DATA_DIR) / "e2e" / "takepicture.txt"), kScreensStillMissing,
                      "--camera synthetic");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto empty = PanelTopBand(Screenshot(dir / "empty.png"));
    const auto photo = PanelTopBand(Screenshot(dir / "photo.png"));
    // The loop below indexes both bands with one counter, so unequal sizes must stop the test
    // first.
    ASSERT_EQ(photo.size(), empty.size());
    int greenish = 0, changed = 0;
    for (size_t i = 0; i < photo.size(); ++i) {
        const auto c = photo[i];
        // Green has to lead both red and blue by more than 20: (90, 120, 95) counts as cloth,
        // (100, 120, 90) does not.
        greenish += c.g > c.r + 20 && c.g > c.b + 20;
        changed += c != empty[i];
    }
    EXPECT_EQ(greenish, 0) << "the cloth was replaced";
    // With 1650 samples the limit is 1485; the spare tenth allows for picture pixels that happen
    // to match the placeholder.
    EXPECT_GT(changed, int(photo.size()) * 9 / 10) << "the panel shows a picture instead of its placeholder";
}

TEST_F(AppRun, WithoutACameraThereIsNoPictureAndNoShutter) {
    RunResult r =
        Run("wait screen Screen_MainMenu\ntap **/BTN_CreateComic\nwait screen Popup_CameraRequired\n"
            "expect missing **/IMG_WebCam\nexpect missing **/BTN_Camera\ntap **/BTN_Close\nwait screen "
            "Screen_MainMenu\n"
            "quit\n",
            kScreensStillMissing, "--camera none");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(AppRun, ANamedCameraThatCannotBeOpenedIsReportedAndTheSyntheticOneStandsIn) {
    // This file exists but holds no image, so the second name below fails at decoding, where the
    // first fails because there is no file.
    std::ofstream(dir / "not-a-picture.png") << "no picture at all";
    for (const std::string camera : {"file:missing-toys.png", "file:not-a-picture.png", "/dev/video99"}) {
        RunResult r = Run("wait screen Screen_MainMenu\ntap **/BTN_CreateComic\nwait screen Screen_EditComic\nquit\n",
                          kScreensStillMissing, "--camera " + camera);
        EXPECT_EQ(r.status, 0) << camera << "\n" << r.output;
        EXPECT_NE(r.output.find("warning: Camera '" + camera + "' cannot be used: "), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("The app goes on with the synthetic camera."), std::string::npos) << r.output;
    }
}

}  // namespace
