// The live camera view: start-up, compositing with and without keying, the still, backgrounds turned to the
// camera, and what happens without a camera.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraFixture.h"
#include "platform/camera/SyntheticCamera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/graphics/Shader.h"

namespace {

using engine::Color32;

// Green must lead both other channels by more than 20: (100, 130, 105) passes, (100, 115, 90) does
// not. The sums are made as int, so a bright red or blue cannot wrap round at 255.
bool Greenish(Color32 c) {
    return c.g > c.r + 20 && c.g > c.b + 20;
}

graphics::Texture2D* Solid(int w, int h, Color32 c) {
    auto* t = engine::Object::New<graphics::Texture2D>(w, h);
    // The cast comes before the multiplication, so the pixel count is worked out in size_t and not
    // in int.
    t->SetPixels32(std::vector<Color32>(size_t(w) * h, c));
    t->Apply();
    return t;
}

class DeviceCameraTest : public CameraFixture {};

TEST_F(DeviceCameraTest, StartUpShowsTheCameraThroughTheKeyingMaterial) {
    DeviceCamera* cam = MakeCamera();
    // No frame has run since the component was added, so there is nothing to read yet.
    EXPECT_TRUE(cam->pixels().empty()) << "no camera before start-up";
    ASSERT_TRUE(RunUntilLive(cam));
    EXPECT_EQ(cam->gameObject()->tag, "AnimateableImage");
    ASSERT_NE(cam->cameraTexture(), nullptr);
    EXPECT_EQ(cam->cameraTexture()->width(), 1280) << "the synthetic camera's size nearest to the 1280 x 960 screen";
    EXPECT_EQ(cam->cameraTexture()->height(), 720);
    EXPECT_EQ(cam->rawImage()->texture(), cam->cameraTexture());
    graphics::Material* m = cam->rawImage()->material();
    EXPECT_EQ(m->shaderName(), graphics::Shader::kChromaKey);
    EXPECT_TRUE(m->IsKeywordEnabled("_SecondaryTexture"));
    EXPECT_EQ(m->GetFloat("_thresh"), 0.0f) << "keying starts off";
    EXPECT_EQ(m->GetFloat("_Scale"), 1.0f);
    auto* fitter = cam->GetComponent<ui::AspectRatioFitter>();
    EXPECT_EQ(fitter->aspectMode(), ui::AspectRatioFitter::AspectMode::EnvelopeParent);
    EXPECT_NEAR(fitter->aspectRatio(), 1280.0f / 720.0f, 1e-4);
    EXPECT_GT(cam->pixels().size(), 256u);
}

TEST_F(DeviceCameraTest, WithKeyingOffTheStillIsTheCameraFrame) {
    DeviceCamera* cam = MakeCamera();
    ASSERT_TRUE(RunUntilLive(cam));
    // The background is set although keying is off: none of its colour may show up in the still.
    cam->ChangeBackground(Solid(64, 48, {200, 40, 160, 255}));
    Frame(3);
    // Read right before Stop with no frame in between, so the still and this copy come from the
    // same camera picture and can be compared exactly.
    const auto camera = cam->cameraTexture()->GetPixels32();
    cam->Stop();
    graphics::Texture2D* still = cam->texture2D();
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->format(), graphics::TextureFormat::RGB24);
    EXPECT_EQ(still->GetPixels32(), camera);
    EXPECT_EQ(cam->rawImage()->texture(), still);
    EXPECT_EQ(cam->rawImage()->material()->shaderName(), graphics::Shader::kStill);
    EXPECT_EQ(cam->rawImage()->material()->GetFloat("_thresh"), 0.0f);
}

TEST_F(DeviceCameraTest, WithKeyingOnTheClothBecomesTheBackgroundAndTheToysStay) {
    // A colour far from the green cloth, so a replaced pixel can be told by plain equality.
    const Color32 space{20, 30, 120, 255};
    DeviceCamera* cam = MakeCamera();
    ASSERT_TRUE(RunUntilLive(cam));
    cam->ChangeBackground(Solid(64, 48, space));
    cam->ToggleChromaKey();
    Frame(2);
    const auto camera = cam->cameraTexture()->GetPixels32();
    cam->Stop();
    const auto still = cam->texture2D()->GetPixels32();
    ASSERT_EQ(still.size(), camera.size());
    EXPECT_NEAR(cam->rawImage()->material()->GetFloat("_thresh"), DeviceCamera::kDefaultThreshold, 1e-6);

    // The left and right edges of the frame are always cloth; everywhere, what is clearly no green is kept.
    int cloth = 0, replaced = 0, other = 0, kept = 0;
    // Looks at every third pixel of every third row. The edges give 20 columns in 240 rows, so
    // 4800 cloth samples, of which at least 4776 must have turned into the background. Greenish
    // pixels further in are counted on neither side, since they could be cloth or toy.
    for (int y = 0; y < 720; y += 3) {
        for (int x = 0; x < 1280; x += 3) {
            const size_t i = size_t(y) * 1280 + x;
            if (x < 30 || x >= 1250) {
                ++cloth;
                replaced += still[i] == space;
            } else if (!Greenish(camera[i])) {
                ++other;
                kept += still[i] == camera[i];
            }
        }
    }
    EXPECT_GE(replaced, cloth * 995 / 1000) << replaced << " of " << cloth << " cloth pixels keyed";
    // Without enough toy samples the share of kept pixels below would prove nothing; with none at
    // all it would pass as 0 of 0.
    EXPECT_GT(other, 5000);
    EXPECT_GE(kept, other * 98 / 100) << kept << " of " << other << " toy pixels kept";
}

TEST_F(DeviceCameraTest, SpaceTogglesKeyingAndTheSliderValueIsWhatComesBack) {
    DeviceCamera* cam = MakeCamera();
    ASSERT_TRUE(RunUntilLive(cam));
    graphics::Material* m = cam->rawImage()->material();
    // The value is remembered while keying is off and reaches the material only with the next
    // toggle, as the 0.6 after the Space press shows.
    cam->AdjustChromaThreshold(0.6f);
    EXPECT_EQ(m->GetFloat("_thresh"), 0.0f) << "keying is still off";

    engine::Input::Frame space;
    space.keysDown = {engine::KeyCode::Space};
    engine::Input::SetFrame(space);
    Frame();
    // The key is taken away again after one frame; left in place, it would count as pressed in the
    // next frame too and toggle keying back.
    engine::Input::SetFrame({});
    EXPECT_TRUE(cam->greenScreenSelected);
    EXPECT_FLOAT_EQ(m->GetFloat("_thresh"), 0.6f);
    Frame();
    EXPECT_TRUE(cam->greenScreenSelected) << "one press, one toggle";
    cam->ToggleChromaKey();
    EXPECT_EQ(m->GetFloat("_thresh"), 0.0f);
}

TEST_F(DeviceCameraTest, BackgroundsAreTurnedToTheCameraByTheIndexRule) {
    // A 3 x 2 background, pixel k = level 10 k, bottom row first.
    std::vector<Color32> source;
    // Each pixel carries its own index in red, so the order after turning can be read straight
    // from the levels.
    for (uint8_t k = 0; k < 6; ++k)
        source.emplace_back(uint8_t(10 * k), 0, 0, 255);
    // With W = 3 and H = 2 at 90 degrees, i = 0 and j = 0 put source 0 into result 1, and i = 1
    // and j = 0 put source 3 into result 0, so the result begins 30, 0. At 270 the same places
    // take sources 5 and 2, so it begins 20, 50. At 180 the pixels keep their order.
    struct Case {
        int angle;
        int w, h;
        std::vector<int> expected;
    } cases[] = {
        // Result element (H-1-i) + j*H takes source i*W + j (90) or its mirror from the end (270).
        {90, 2, 3, {30, 0, 40, 10, 50, 20}},
        {270, 2, 3, {20, 50, 10, 40, 0, 30}},
        {0, 3, 2, {0, 10, 20, 30, 40, 50}},
        {180, 3, 2, {0, 10, 20, 30, 40, 50}},
    };
    for (const Case& c : cases) {
        // Set before the camera is made, so that it starts up with this angle. The fixture's
        // TearDown puts the orientation back to 0.
        camera::Cameras::SetOrientation(c.angle, false);
        DeviceCamera* cam = MakeCamera();
        ASSERT_TRUE(RunUntilLive(cam));
        auto* bg = engine::Object::New<graphics::Texture2D>(3, 2);
        bg->SetPixels32(source);
        graphics::Texture2D* turned = cam->FixRotation(bg);
        ASSERT_EQ(turned->width(), c.w) << c.angle;
        ASSERT_EQ(turned->height(), c.h) << c.angle;
        std::vector<int> levels;
        for (auto p : turned->GetPixels32())
            levels.push_back(p.r);
        EXPECT_EQ(levels, c.expected) << c.angle;
        EXPECT_NE(turned, bg) << "always a copy";

        const float ratio = cam->GetComponent<ui::AspectRatioFitter>()->aspectRatio();
        // A quarter turn swaps the sides, so 90 and 270 expect 0.5625 and the other two about
        // 1.778.
        EXPECT_NEAR(ratio, c.angle % 180 ? 720.0f / 1280.0f : 1280.0f / 720.0f, 1e-4) << c.angle;
        EXPECT_NEAR(cam->rotation(), c.angle * 3.1415927f / 180.0f, 1e-5);
        // Removes this round's camera object at once, so the next angle starts with a fresh one.
        engine::Object::DestroyImmediate(cam->gameObject());
    }
}

TEST_F(DeviceCameraTest, MirroredCamerasAreFlippedByTheMaterial) {
    camera::Cameras::SetOrientation(0, true);
    DeviceCamera* cam = MakeCamera();
    ASSERT_TRUE(RunUntilLive(cam));
    EXPECT_EQ(cam->rawImage()->material()->GetFloat("_Scale"), -1.0f);
    cam->Stop();
    // Stop changes to the still material, so the flip has to be carried over to it or the picture
    // would turn over at the moment it is taken.
    EXPECT_EQ(cam->rawImage()->material()->GetFloat("_Scale"), -1.0f) << "the still shows as the live picture did";
}

TEST_F(DeviceCameraTest, CleanUpStopsTheCameraAndKeepsTheStill) {
    DeviceCamera* cam = MakeCamera();
    ASSERT_TRUE(RunUntilLive(cam));
    cam->ChangeBackground(Solid(8, 8, {0, 0, 255, 255}));
    cam->Stop();
    graphics::Texture2D* still = cam->texture2D();
    cam->CleanUp();
    // Gives the clean-up frames to take effect in, so the checks below show that the still
    // outlives the camera.
    Frame(2);
    EXPECT_EQ(cam->cameraTexture(), nullptr);
    EXPECT_TRUE(cam->pixels().empty());
    ASSERT_TRUE(engine::IsAlive(still));
    EXPECT_EQ(cam->rawImage()->texture(), still);
    cam->ChangeBackground(Solid(8, 8, {0, 0, 255, 255}));  // no camera: nothing happens
    EXPECT_EQ(cam->rawImage()->material()->GetTexture("_SecondaryTexture"), nullptr);
}

TEST_F(DeviceCameraTest, ATakenPictureAndItsCopiesShowTheStillAndNeverTheCamera) {
    DeviceCamera* cam = MakeCamera();
    ASSERT_TRUE(RunUntilLive(cam));
    cam->Stop();
    graphics::Texture2D* still = cam->texture2D();
    cam->CleanUp();
    // The playback, the thumbnails and the rendering screen copy the panel with its picture.
    auto* copy = engine::Object::Instantiate(cam->gameObject())->GetComponent<DeviceCamera>();
    // Enough frames for the copy to start up; it must not open a camera of its own, and it shows
    // the very same still texture, not a duplicate.
    Frame(10);
    for (DeviceCamera* shown : {cam, copy}) {
        EXPECT_EQ(shown->cameraTexture(), nullptr);
        EXPECT_EQ(shown->rawImage()->texture(), still);
    }
}

TEST_F(DeviceCameraTest, WithoutACameraNothingOpensAndNothingFreezes) {
    const auto missing = (dataDir / "missing.png").string();
    // Covers both a camera switched off by choice and a source whose file does not exist.
    // Configure has to accept both; the lack of a picture only shows later.
    for (const std::string& selection : {std::string("none"), "file:" + missing}) {
        UseCamera(selection);
        // Made anew for each selection and before the camera object, so errors logged from its
        // creation on are counted for that selection alone.
        engine::Debug::Capture log;
        DeviceCamera* cam = MakeCamera();
        // Called before any frame has run and with no camera to turn the background to; it must
        // simply do no harm.
        cam->ChangeBackground(Solid(8, 8, {0, 0, 255, 255}));
        Frame(10);
        EXPECT_EQ(cam->cameraTexture(), nullptr) << selection;
        EXPECT_FALSE(cam->deliversFrames());
        EXPECT_TRUE(cam->pixels().empty());
        // Stop without a single delivered frame must leave both the still and the shown texture
        // null.
        cam->Stop();
        EXPECT_EQ(cam->texture2D(), nullptr) << "nothing to freeze";
        EXPECT_EQ(cam->rawImage()->texture(), nullptr);
        EXPECT_EQ(log.Count(engine::LogType::Error), 0u) << log.Text();
        engine::Object::DestroyImmediate(cam->gameObject());
    }
}

}  // namespace
