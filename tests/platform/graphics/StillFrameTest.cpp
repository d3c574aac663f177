/*
 * Checks that the renderer leaves the screen and camera textures alone while nothing drawn has
 * changed, and repaints them as soon as something has. An overlay pass draws a Scene of plain
 * fields, which a test edits between frames. Redraws renders one frame and compares the screen's
 * version before and after, and FullRedraw gives the reference picture that a normal frame must
 * equal. A first frame has to be rendered before any frame can count as unchanged. The second
 * fixture puts a camera and its render texture in front of that screen.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GraphicsTestUtil.h"
#include "platform/engine/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/TextLayout.h"

using namespace graphics;
using engine::Color;
using engine::Color32;
using engine::Matrix2D;
using engine::Rect;

namespace {

const Color32 kBlue(0, 0, 255), kWhite(255, 255, 255);

// A texture that, like a device camera's, takes its waiting picture when its surface is asked for.
class LiveTexture : public Texture {
public:
    LiveTexture() {
        SetSize(4, 4);
        mSurface = Surface(4, 4);
        mSurface.Fill(PixelConvert::Premultiply(Color32(0, 0, 0)));
    }
    const Surface& surface() override {
        if (waiting) {
            mSurface.Fill(PixelConvert::Premultiply(*waiting));
            // Taking the picture just once keeps later calls from changing the texture again, so
            // the frame after a new picture can be still. Touch marks the texture as changed for
            // whoever compares versions.
            waiting.reset();
            Touch();
        }
        return mSurface;
    }
    std::optional<Color32> waiting;

private:
    Surface mSurface;
};

// Plain fields the tests change between frames; the screen overlay draws them.
struct Scene {
    Matrix2D transform;
    Color color = Color::red();
    float alpha = 1.0f;
    Texture2D* photo = nullptr;
    Texture* texture = nullptr;  // the photo, or what a test shows in its place
    Material* material = nullptr;
    Sprite* sprite = nullptr;
    LiveTexture* live = nullptr;
    TextLayout layout;
    std::string text = "Hi";
    bool clip = false;
    Rect clipRect{0, 0, 50, 100};

    void Draw(Painter& p) {
        p.PushAlpha(alpha);
        if (clip)
            p.PushClipRect(clipRect);
        // The transform is set after the clip and reset after the square, so it moves the square
        // alone.
        p.SetTransform(transform);
        p.FillRect({10, 10, 30, 30}, color);
        p.SetTransform({});
        p.DrawTexture(texture, {50, 10, 40, 40}, {0, 0, 1, 1}, Color::white(), material);
        p.DrawSprite(sprite, {10, 60, 30, 30}, Color::white());
        p.DrawTexture(live, {10, 45, 10, 10});
        TextStyle style;
        style.text = text;
        style.fontSize = 20;
        // The layout is updated on every call, even with the same text, and this must not make a
        // still frame look changed.
        layout.Update(style, {40, 40});
        p.DrawText(layout, {50, 55, 40, 40});
        if (clip)
            p.PopClip();
        p.PopAlpha();
    }
};

class StillFrameTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        scene.texture = scene.photo = SolidTexture(4, 4, Color32(0, 255, 0));
        scene.material = engine::Object::New<Material>(Shader::kPanelFilter);
        scene.live = engine::Object::New<LiveTexture>();
        scene.sprite = Sprite::Create(SolidTexture(2, 2, kBlue), {0, 0, 2, 2});
        // The pass holds a pointer to this fixture; the base TearDown removes it while the fixture
        // still exists.
        RenderPipeline::AddOverlayPass([this](Painter& p) { scene.Draw(p); });
    }
    void TearDown() override {
        // The switch is global, so it is turned back on for the tests that follow the one that
        // turned it off.
        Renderer::SetSkipUnchanged(true);
        GraphicsTest::TearDown();
    }
    // Renders a frame; true when it drew the screen.
    static bool Redraws() {
        // This is a real frame, not a query: a pending change is used up by the first call, and a
        // second call reports no drawing.
        const uint64_t before = Renderer::screenVersion();
        Renderer::RenderFrame();
        return Renderer::screenVersion() != before;
    }
    // The screen as a full redraw paints it now.
    static std::vector<Color32> FullRedraw() {
        Renderer::RedrawAll();
        Renderer::RenderFrame();
        return Screen::ReadFrame();
    }
    static Color32 At(int x, int y) { return PixelAt(Screen::frame(), x, y); }

    Scene scene;
};

TEST_F(StillFrameTest, StillFrameKeepsItsPixelsWithoutDrawing) {
    EXPECT_TRUE(Redraws());
    // Taken before anything else touches the screen, as the reference for the comparisons below.
    const std::vector<Color32> drawn = Screen::ReadFrame();
    EXPECT_FALSE(Redraws());
    EXPECT_EQ(Renderer::camerasDrawn(), 0);
    EXPECT_EQ(Screen::ReadFrame(), drawn);

    // Pixels written behind the renderer's back stay until a full redraw is asked for.
    Screen::frame().Fill(PixelConvert::Premultiply(kWhite));
    EXPECT_FALSE(Redraws());
    // The point lies in the red square from 10 to 40, so it would be red again if the frame had
    // been drawn.
    EXPECT_EQ(At(20, 20), kWhite);
    Renderer::RedrawAll();
    EXPECT_TRUE(Redraws());
    EXPECT_EQ(Screen::ReadFrame(), drawn);
    EXPECT_FALSE(Redraws());

    // With skipping off, even two identical frames in a row are both drawn.
    Renderer::SetSkipUnchanged(false);
    EXPECT_TRUE(Redraws());
    EXPECT_TRUE(Redraws());
}

TEST_F(StillFrameTest, EveryChangeOfWhatIsDrawnRedrawsIt) {
    // The cases run in order on one scene and their changes add up: the clip has to be on before
    // it can be moved or taken off.
    const struct {
        const char* name;
        std::function<void(Scene&)> change;
    } cases[] = {
        {"move",
         [](Scene& s) {
             s.transform = Matrix2D::TRS({5, 3}, 0, {1, 1});
         }},
        {"turn",
         [](Scene& s) {
             s.transform = Matrix2D::TRS({25, 25}, 10, {1, 1});
         }},
        {"colour", [](Scene& s) { s.color = Color(1, 1, 0, 1); }},
        {"group alpha", [](Scene& s) { s.alpha = 0.5f; }},
        {"text", [](Scene& s) { s.text = "Ho"; }},
        {"texture pixels", [](Scene& s) { s.photo->SetPixels32(std::vector<Color32>(16, kWhite)); }},
        {"sprite texture pixels",
         [](Scene& s) { s.sprite->texture()->SetPixels32(std::vector<Color32>(4, Color32(0, 255, 255))); }},
        {"live picture", [](Scene& s) { s.live->waiting = kWhite; }},
        {"material property", [](Scene& s) { s.material->SetColor("_ColorMult", Color(0.2f, 0.2f, 1)); }},
        {"clip on", [](Scene& s) { s.clip = true; }},
        {"clip moved",
         [](Scene& s) {
             s.clipRect = {0, 0, 30, 100};
         }},
        {"clip off", [](Scene& s) { s.clip = false; }},
        {"screen size", [](Scene&) { Screen::SetResolution(120, 100); }},
    };
    Renderer::RenderFrame();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene must be still before the change; otherwise the redraw below could be left over
        // from the previous case and would prove nothing.
        ASSERT_FALSE(Redraws());
        c.change(scene);
        EXPECT_TRUE(Redraws());
        const std::vector<Color32> drawn = Screen::ReadFrame();
        // Comparing with a forced redraw catches a frame that was drawn but still holds stale
        // pixels. The normal picture is saved first because FullRedraw paints over it.
        EXPECT_EQ(FullRedraw(), drawn);
    }
}

// A camera draws into a render texture that the screen shows.
class StillTextureTest : public StillFrameTest {
protected:
    void SetUp() override {
        StillFrameTest::SetUp();
        target = engine::Object::New<RenderTexture>(20, 20);
        camera = engine::GameObject::Create("PictureCamera")->AddComponent<Camera>();
        camera->targetTexture = target;
        camera->backgroundColor = Color::blue();
        RenderPipeline::AddPass([this](Camera& cam, Painter& p) {
            // The pass is offered to each camera, so it filters for its own. The square is centred
            // on the origin and leaves the corner of the texture to the background, which lets the
            // tests check both.
            if (&cam == camera)
                p.FillRect({-1, -1, 2, 2}, sticker);
        });
        // The overlay now shows the camera's texture in place of the photo, so a new camera
        // picture also has to reach the screen.
        scene.texture = target;
        scene.material = nullptr;
    }
    // The render texture's pixel at (x, y), read back as a caller would.
    Color32 TargetAt(int x, int y) {
        RenderTexture::SetActive(target);
        auto* read = engine::Object::New<Texture2D>(20, 20);
        read->ReadPixels({0, 0, 20, 20}, 0, 0);
        RenderTexture::SetActive(nullptr);
        return read->GetPixels32()[static_cast<size_t>(y) * 20 + x];
    }

    RenderTexture* target = nullptr;
    Camera* camera = nullptr;
    Color sticker = Color::red();
};

TEST_F(StillTextureTest, CameraRedrawsItsTextureOnlyWhenItsPictureChanges) {
    EXPECT_TRUE(Redraws());
    EXPECT_EQ(Renderer::camerasDrawn(), 1);
    const uint64_t version = target->version();
    EXPECT_FALSE(Redraws());
    EXPECT_EQ(Renderer::camerasDrawn(), 0);
    // The version stays the same, so the camera really left its texture alone and did not just
    // repaint the same pixels.
    EXPECT_EQ(target->version(), version);
    EXPECT_EQ(TargetAt(10, 10), Color32(255, 0, 0));
    EXPECT_EQ(TargetAt(0, 0), kBlue);

    // What the camera draws changes: its texture and the screen showing it redraw.
    sticker = Color::green();
    EXPECT_TRUE(Redraws());
    EXPECT_EQ(Renderer::camerasDrawn(), 1);
    EXPECT_EQ(TargetAt(10, 10), Color32(0, 255, 0));
    // The texture is shown in the rect from (50, 10) to (90, 50), so this is its middle, where the
    // square is.
    EXPECT_EQ(At(70, 30), Color32(0, 255, 0));

    // The camera's own settings count.
    camera->backgroundColor = Color::white();
    EXPECT_TRUE(Redraws());
    EXPECT_EQ(TargetAt(0, 0), kWhite);

    // Something else wrote the texture: the camera draws it again.
    EXPECT_FALSE(Redraws());
    // The camera's own drawing is the same as before; only the altered target tells the renderer
    // that the picture in it is gone.
    target->Clear(Color::black());
    EXPECT_TRUE(Redraws());
    EXPECT_EQ(Renderer::camerasDrawn(), 1);
    EXPECT_EQ(TargetAt(10, 10), Color32(0, 255, 0));

    // A camera that does not clear its target draws every frame.
    camera->clearFlags = CameraClearFlags::Nothing;
    // Without a clear, each picture builds on the pixels already there, so equal drawing calls do
    // not mean an equal result.
    EXPECT_TRUE(Redraws());
    EXPECT_TRUE(Redraws());

    // Turned off, the texture keeps its last picture; turned on, the camera draws it again.
    camera->clearFlags = CameraClearFlags::SolidColor;
    // This frame takes in the changed clear flag, so that the next one can be still.
    Renderer::RenderFrame();
    EXPECT_FALSE(Redraws());
    camera->SetEnabled(false);
    // The screen shows the texture and not the camera, and the texture has not changed, so there
    // is nothing to repaint.
    EXPECT_FALSE(Redraws());
    EXPECT_EQ(Renderer::camerasDrawn(), 0);
    EXPECT_EQ(TargetAt(10, 10), Color32(0, 255, 0));
    camera->SetEnabled(true);
    EXPECT_TRUE(Redraws());
    EXPECT_EQ(Renderer::camerasDrawn(), 1);
}

TEST_F(StillTextureTest, ScreenCameraRenderedByHandRedrawsTheNextFrame) {
    // Without a target texture, the camera draws to the screen.
    camera->targetTexture = nullptr;
    Renderer::RenderFrame();
    EXPECT_FALSE(Redraws());
    camera->Render();  // draws over the kept frame outside the renderer's frame
    EXPECT_TRUE(Redraws());
    const std::vector<Color32> drawn = Screen::ReadFrame();
    // The frame after the manual render must match a full redraw, with nothing of the extra
    // drawing left behind.
    EXPECT_EQ(FullRedraw(), drawn);
}

}  // namespace
