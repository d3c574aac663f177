// The synthetic and file cameras, the choice of camera and the live camera texture.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "TestVideo.h"
#include "platform/camera/CameraTexture.h"
#include "platform/camera/Cameras.h"
#include "platform/camera/FileCamera.h"
#include "platform/camera/SyntheticCamera.h"
#include "platform/engine/Debug.h"
#include "platform/graphics/Texture2D.h"
#include "support/EngineTest.h"

using namespace camera;

namespace {

// Cameras keeps its selection and orientation in static state shared by all tests, so the fixture
// puts both back after each one.
class CameraTest : public EngineTest {
protected:
    void TearDown() override {
        std::string error;
        Cameras::Configure(Cameras::kAuto, error);
        Cameras::SetOrientation(0, false);
        EngineTest::TearDown();
    }
    // Takes the same route as a caller of Cameras: configure, list, open. The result is null when
    // nothing is listed or when the camera cannot be opened, and the error text of a failed
    // opening is dropped.
    std::unique_ptr<CameraSource> OpenSelected(std::string_view selection, CameraRequest request = {}) {
        std::string error;
        EXPECT_TRUE(Cameras::Configure(selection, error)) << error;
        const auto list = Cameras::devices();
        // ASSERT_EQ cannot be used in a function that returns a value, so the empty list is
        // handled separately in the return.
        EXPECT_EQ(list.size(), 1u);
        return list.empty() ? nullptr : Cameras::Open(list.front(), request, error);
    }
    // A 3 x 2 picture with a distinct colour in every pixel, as PNG.
    std::filesystem::path WritePicture() {
        graphics::Texture2D tex(3, 2, graphics::TextureFormat::RGB24);
        // Texture rows run from the bottom up, so y = 0 is the picture's lowest row. Red grows
        // with x, green with y, and blue stays at 0.5, which reads back as 128.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                tex.SetPixel(x, y, engine::Color(x / 2.0f, y, 0.5f, 1));
        const auto png = tex.EncodeToPNG();
        const auto file = dataDir / "still.png";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        return file;
    }
};

// The plain mean of the three channels, from 0 to 255, without weighting for perceived brightness.
double Brightness(const CameraFrame& f, int x, int y) {
    const auto c = f.At(x, y);
    return (c.r + c.g + c.b) / 3.0;
}

TEST_F(CameraTest, SelectionsAreCheckedAndListTheirCameras) {
    struct Case {
        const char* selection;
        bool valid;
        size_t devices;
        const char* firstId;
    } cases[] = {
        {"none", true, 0, ""},
        {"synthetic", true, 1, "synthetic"},
        {"file:/tmp/toys.png", true, 1, "file:/tmp/toys.png"},
        {"/dev/video7", true, 1, "/dev/video7"},
        {"webcam", false, 0, ""},
        {"file:", false, 0, ""},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        // Starts each case from a known valid selection, so that the check after a rejected one
        // does not depend on the case before it.
        ASSERT_TRUE(Cameras::Configure("synthetic", error));
        EXPECT_EQ(Cameras::Configure(c.selection, error), c.valid) << c.selection;
        if (!c.valid) {
            EXPECT_NE(error.find("--camera takes"), std::string::npos) << error;
            EXPECT_EQ(Cameras::selection(), "synthetic") << "an invalid selection changes nothing";
            continue;
        }
        // Listing checks only the form of a selection: the file and device named above need not
        // exist to be listed.
        const auto list = Cameras::devices();
        ASSERT_EQ(list.size(), c.devices) << c.selection;
        if (!list.empty()) {
            EXPECT_EQ(list.front().id, c.firstId);
            EXPECT_FALSE(list.front().isFrontFacing);
        }
    }
}

TEST_F(CameraTest, TheCameraPermissionFollowsWhetherTheChosenCameraOpens) {
    const auto picture = WritePicture();
    struct Case {
        std::string selection;
        bool opens;
    } cases[] = {
        {"none", false},
        {"synthetic", true},
        {"file:" + picture.string(), true},
        {"file:" + (dataDir / "missing.png").string(), false},
        {"/dev/video-not-there", false},
    };
    for (const Case& c : cases) {
        std::string error;
        // Configure must accept all five selections, even those whose file or device is missing;
        // only CanOpen tells them apart.
        ASSERT_TRUE(Cameras::Configure(c.selection, error));
        engine::Debug::Capture log;
        EXPECT_EQ(Cameras::CanOpen(), c.opens) << c.selection;
    }
}

TEST_F(CameraTest, SyntheticCameraOffersTheNearestWebcamSizeAndRepeatsExactly) {
    SyntheticCamera a(SyntheticCamera::Device(), {1280, 960, 30});
    SyntheticCamera b(SyntheticCamera::Device(), {1280, 960, 30});
    // The request is 1280 x 960, but the camera delivers the nearest size it offers.
    EXPECT_EQ(a.width(), 1280);
    EXPECT_EQ(a.height(), 720);
    CameraFrame fa, fb, later;
    a.Render(45, fa);
    b.Render(45, fb);
    // Two separate cameras must agree on every pixel, noise included, so a picture may depend only
    // on the frame number and the format.
    EXPECT_EQ(fa.pixels, fb.pixels);
    a.Render(45 + 30 * 4, later);
    EXPECT_NE(fa.pixels, later.pixels) << "four seconds later the toys have moved";

    // Paced by game time: nothing new within one frame period, a new frame after it.
    a.Update(1.0);
    EXPECT_NE(a.TakeNewestFrame(), nullptr);
    // At 30 frames per second a period is about 0.033 s: 0.01 s after the first frame is too
    // early, 0.04 s is late enough.
    a.Update(1.01);
    EXPECT_EQ(a.TakeNewestFrame(), nullptr);
    a.Update(1.04);
    EXPECT_NE(a.TakeNewestFrame(), nullptr);
}

TEST_F(CameraTest, SyntheticClothIsGreenUnevenlyLitAndNoisyAndTheToysAreNot) {
    SyntheticCamera cam(SyntheticCamera::Device(), {1280, 720, 30});
    CameraFrame f;
    cam.Render(10, f);
    // Makes sure that no toy covers the two corner points at frame 10, or the colour and
    // brightness checks would measure the toy.
    ASSERT_TRUE(cam.IsCloth(10, 20, 20));
    ASSERT_TRUE(cam.IsCloth(10, 1260, 700));
    for (auto [x, y] : {std::pair{20, 20}, {1260, 700}, {640, 40}}) {
        const auto c = f.At(x, y);
        EXPECT_GT(c.g, c.r + 60) << x << "," << y;
        EXPECT_GT(c.g, c.b + 40) << x << "," << y;
    }
    EXPECT_GT(Brightness(f, 20, 20), Brightness(f, 1260, 700) + 25) << "the lamp stands at the upper left";

    int differing = 0, largest = 0;
    for (int x = 100; x < 140; ++x) {
        // Lighting changes little from one pixel to the next, so differences between direct
        // neighbours show the noise. More than 10 of the 40 pairs must differ, and none by more
        // than 12 levels.
        const int d = std::abs(int(f.At(x, 10).g) - int(f.At(x + 1, 10).g));
        differing += d > 0;
        largest = std::max(largest, d);
    }
    EXPECT_GT(differing, 10) << "neighbouring cloth pixels differ by noise";
    EXPECT_LE(largest, 12) << "the noise is mild";

    int toyPixels = 0;
    for (int y = 0; y < f.height; y += 4) {
        for (int x = 0; x < f.width; x += 4) {
            const auto c = f.At(x, y);
            // Counts a pixel only when the camera says it is not cloth and its colour is not
            // clearly green either. With every fourth pixel taken both ways there are 57600
            // samples, so 3000 are about five percent of the picture.
            toyPixels += !cam.IsCloth(10, x, y) && !(c.g > c.r + 40 && c.g > c.b + 30);
        }
    }
    EXPECT_GT(toyPixels, 3000) << "the toys stand out from the cloth";
}

TEST_F(CameraTest, FileCameraHoldsAPictureSteadyTopRowFirst) {
    auto cam = OpenSelected("file:" + WritePicture().string());
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->width(), 3);
    EXPECT_EQ(cam->height(), 2);
    cam->Update(0);
    auto frame = cam->TakeNewestFrame();
    ASSERT_TRUE(frame);
    // Frames store the top row first, so the texture's row 0 is row 1 of this two-row frame.
    EXPECT_EQ(frame->At(0, 1), engine::Color32(0, 0, 128, 255)) << "the picture's bottom-left pixel";
    EXPECT_EQ(frame->At(2, 0), engine::Color32(255, 255, 128, 255)) << "the picture's top-right pixel";
    cam->Update(5);
    EXPECT_EQ(cam->TakeNewestFrame(), nullptr) << "a steady picture is delivered once";
}

TEST_F(CameraTest, FileCameraLoopsAVideoAtItsOwnFrameRate) {
    const auto file = dataDir / "grey.mkv";
    ASSERT_TRUE(WriteGreyVideo(file, 32, 16, 4, 10));
    auto cam = OpenSelected("file:" + file.string());
    ASSERT_TRUE(cam);
    EXPECT_EQ(cam->frameRate(), 10);
    // Game time from the first update: frame k lasts 0.1 s and the fourth is followed by the first.
    struct Step {
        double time;
        int frame;  // -1: nothing new
    } steps[] = {{2.0, 0}, {2.05, -1}, {2.1, 1}, {2.25, 2}, {2.31, 3}, {2.42, 0}, {2.5, 1}};
    for (const Step& s : steps) {
        cam->Update(s.time);
        auto f = cam->TakeNewestFrame();
        if (s.frame < 0) {
            EXPECT_EQ(f, nullptr) << s.time;
            continue;
        }
        ASSERT_TRUE(f) << s.time;
        EXPECT_EQ(f->width, 32);
        // Frame k has luma 30 + 50k in the video range, where 16 is black and 235 is white.
        // Stretched to 0 to 255, frame 0 becomes about 16 and frame 1 about 75, so a tolerance of
        // 4 cannot confuse two frames.
        const double expected = (30 + 50 * s.frame - 16) * 255.0 / 219.0;
        EXPECT_NEAR(Brightness(*f, 5, 5), expected, 4) << s.time;
    }
}

TEST_F(CameraTest, UnreadableFilesAreReportedLikeAnUnpluggedCameraWithoutASubstitute) {
    const auto garbage = dataDir / "notes.txt";
    std::ofstream(garbage) << "this is no picture";
    for (const auto& file : {dataDir / "missing.png", garbage}) {
        engine::Debug::Capture log;
        // OpenSelected also expects the selection to be accepted and listed, so the failure has to
        // come from opening the file.
        EXPECT_EQ(OpenSelected("file:" + file.string()), nullptr) << file;
        EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Camera 'file:" + file.string() + "' is not available"))
            << log.Text();
        EXPECT_EQ(Cameras::devices().front().id, "file:" + file.string()) << "no synthetic camera stands in";
    }
}

// A camera that delivers one frame and then goes away, as an unplugged webcam does.
class VanishingCamera final : public CameraSource {
public:
    VanishingCamera() : CameraSource(CameraDevice{"Test webcam", "/dev/video9"}) { SetFormat(2, 2, 30); }
    void Update(double) override {
        if (!mDelivered) {
            mDelivered = true;
            Publish(AcquireFrame(2, 2));
        } else {
            // Runs on every update after the first, so the base class has to cope with being told
            // of the loss repeatedly.
            MarkLost("it was disconnected");
        }
    }
    bool mDelivered = false;
};

TEST_F(CameraTest, ALostCameraKeepsItsLastFrameAndIsLoggedOnce) {
    VanishingCamera cam;
    engine::Debug::Capture log;
    cam.Update(0);
    EXPECT_NE(cam.TakeNewestFrame(), nullptr);
    // Three more updates report the loss three times, but only one warning may appear in the log.
    for (int i = 1; i < 4; ++i) {
        cam.Update(i);
        EXPECT_EQ(cam.TakeNewestFrame(), nullptr);
    }
    EXPECT_TRUE(cam.lost());
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains(CameraSource::UnavailableMessage("/dev/video9", "it was disconnected"))) << log.Text();
}

TEST_F(CameraTest, CameraTextureIsAPlaceholderUntilTheFirstFrameThenTheCameraPicture) {
    std::string error;
    ASSERT_TRUE(Cameras::Configure("synthetic", error));
    // Set before the texture is created, which must then report this rotation and mirroring even
    // while it shows the placeholder.
    Cameras::SetOrientation(270, true);
    const CameraDevice device = Cameras::devices().front();
    auto* tex = engine::Object::New<CameraTexture>(device, 1280, 960, 30);
    EXPECT_EQ(tex->width(), 16);
    // The placeholder is 16 x 16, so 256 pixels can be read before any camera frame has arrived.
    EXPECT_EQ(tex->GetPixels32().size(), 256u);
    EXPECT_EQ(tex->videoRotationAngle(), 270);
    EXPECT_TRUE(tex->videoVerticallyMirrored());
    ASSERT_TRUE(tex->Play());
    // The engine frame has to advance before the texture is updated, and didUpdateThisFrame is
    // then asked within that same frame.
    Frame();
    tex->Update();
    ASSERT_EQ(tex->width(), 1280);
    // The texture takes the size of the delivered picture, 720 rows, and not the 960 that were
    // requested.
    ASSERT_EQ(tex->height(), 720);
    EXPECT_TRUE(tex->didUpdateThisFrame());
    const auto pixels = tex->GetPixels32();
    ASSERT_EQ(pixels.size(), 1280u * 720u);
    EXPECT_EQ(pixels[0], tex->frame()->At(0, 719)) << "bottom row first, as textures keep pixels";
    tex->Stop();
    EXPECT_FALSE(tex->isPlaying());
    EXPECT_EQ(tex->width(), 1280) << "the last picture stays";
}

}  // namespace
