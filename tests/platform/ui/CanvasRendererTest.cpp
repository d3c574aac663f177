/*
 * Checks rendered pixels and raycast hits side by side, so that what is seen on top is also what
 * is touched. The fixture fixes the resolution and refreshes the canvases; a test then builds
 * coloured images, renders a frame and compares single pixels with the colour of the image
 * expected in front. The cases cover sorting layers with a nested canvas, fading and masking of
 * subtrees, and a canvas placed in the world and viewed through a camera.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransformUtility.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Vector2;

// Draws at 2048 x 1536, so canvas units are pixels; the canvas centre is pixel (1024, 768).
class CanvasRendererTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        graphics::Screen::SetResolution(2048, 1536);
        ui::Canvas::ForceUpdateCanvases();
    }
    // Renders a fresh frame on each call, so changes made since the last check show up. The frame
    // is stored row by row, and the index relies on the 2048 width set in SetUp: canvas point (80,
    // 0) is pixel 768 * 2048 + 1104.
    Color32 PixelAt(Vector2 canvasPoint) {
        graphics::Renderer::RenderFrame();
        auto frame = graphics::Screen::ReadFrame();
        Vector2 p = Screen(canvasPoint);
        return frame[static_cast<size_t>(p.y) * 2048 + static_cast<size_t>(p.x)];
    }
    ui::Image* Colored(const std::string& name, engine::Transform* parent, Vector2 pos, Vector2 size, Color c) {
        ui::Image* img = MakeImage(name, parent, pos, size);
        img->SetColor(c);
        return img;
    }
};

TEST_F(CanvasRendererTest, CanvasesDrawInTheOrderRaycastsHitThem) {
    auto* popupObject = engine::GameObject::CreateWith<ui::RectTransform>("Popup");
    // First among its siblings, the popup would be drawn below the main canvas by hierarchy alone,
    // so only the sorting layer can bring it to the front.
    popupObject->transform()->SetSiblingIndex(0);
    popupObject->AddComponent<ui::CanvasScaler>();
    auto* popup = popupObject->AddComponent<ui::Canvas>();
    popup->sortingLayerName = "Popup";
    canvas->sortingLayerName = "Main";
    ui::Canvas::ForceUpdateCanvases();
    Colored("IMG_Main", canvasObject->transform(), {0, 0}, {200, 200}, Color::red());
    Colored("IMG_Popup", popupObject->transform(), {0, 0}, {100, 100}, Color::blue());
    EXPECT_EQ(PixelAt({0, 0}), Color32(0, 0, 255));
    // The popup image reaches 50 units from the centre and the main one 100, so at 80 only the red
    // one is left.
    EXPECT_EQ(PixelAt({80, 0}), Color32(255, 0, 0));
    EXPECT_EQ(ui::GraphicRaycaster::RaycastAll(Screen({0, 0}))[0].gameObject->name, "IMG_Popup");

    // A nested canvas that overrides sorting leaves its parent's turn and takes its own.
    auto* nested = MakeRect("PNL_Nested", popupObject->transform(), {0, 0}, {50, 50});
    auto* nestedCanvas = nested->gameObject()->AddComponent<ui::Canvas>();
    nestedCanvas->overrideSorting = true;
    nestedCanvas->sortingLayerName = "Back";
    Colored("IMG_Nested", nested, {0, 0}, {50, 50}, Color::green());
    EXPECT_EQ(PixelAt({0, 0}), Color32(0, 0, 255)) << "drawn on Back, under everything";
    // Being last in the hit list mirrors being drawn first: the layer change must move the nested
    // canvas in both orders.
    EXPECT_EQ(ui::GraphicRaycaster::RaycastAll(Screen({0, 0})).back().gameObject->name, "IMG_Nested");
    nestedCanvas->sortingLayerName = "Top";
    EXPECT_EQ(PixelAt({0, 0}), Color32(0, 255, 0));
    EXPECT_EQ(ui::GraphicRaycaster::RaycastAll(Screen({0, 0}))[0].gameObject->name, "IMG_Nested");
}

TEST_F(CanvasRendererTest, GroupsFadeAndMasksClipTheirSubtrees) {
    Colored("IMG_White", canvasObject->transform(), {0, 0}, {600, 600}, Color::white());
    ui::Image* faded = Colored("IMG_Red", canvasObject->transform(), {-200, 0}, {100, 100}, Color::red());
    auto* group = faded->gameObject()->AddComponent<ui::CanvasGroup>();
    group->alpha = 0.5f;
    Color32 p = PixelAt({-200, 0});
    EXPECT_EQ(p.r, 255);
    // Half of the white below shows through the red: green is 0 * 0.5 + 255 * 0.5 = 127.5, while
    // red is 255 in both layers. The tolerance absorbs rounding.
    EXPECT_NEAR(p.g, 128, 2);
    group->alpha = 0;
    EXPECT_EQ(PixelAt({-200, 0}), Color32(255, 255, 255));

    // A mask with a rounded shape clips its child at the corners and hides itself when asked.
    ui::Image* maskImage = Colored("MASK_Picture", canvasObject->transform(), {150, 0}, {200, 200}, Color::blue());
    maskImage->cornerRadius = 60;
    auto* mask = maskImage->gameObject()->AddComponent<ui::Mask>();
    mask->showMaskGraphic = false;
    Colored("IMG_Photo", maskImage->transform(), {0, 0}, {400, 400}, Color::green());
    EXPECT_EQ(PixelAt({150, 0}), Color32(0, 255, 0));
    // This point lies 3 units inside both edges of the mask's square. The corner's arc is centred
    // 40 units from the middle on each axis, so the point is 57 away on each, about 81 in all and
    // beyond the radius of 60.
    EXPECT_EQ(PixelAt({150 - 97, 97}), Color32(255, 255, 255)) << "outside the rounded corner";
    EXPECT_EQ(PixelAt({150 + 120, 0}), Color32(255, 255, 255)) << "outside the mask";
    // The photo reaches x = 350 and would cover 270 if unclipped; the mask ends at 250. The white
    // image coming first shows that raycasts are clipped like the drawing.
    EXPECT_TRUE(ui::GraphicRaycaster::RaycastAll(Screen({270, 0}))[0].gameObject->name == "IMG_White");
}

TEST_F(CanvasRendererTest, WorldSpaceCanvasIsSeenAndHitThroughItsCamera) {
    auto* camObject = engine::GameObject::Create("Camera");
    auto* camera = camObject->AddComponent<graphics::Camera>();
    camera->orthographicSize = 4.5f;  // 1536 pixels show 9 world units
    camObject->transform()->SetPosition({10, 0, -10});

    auto* worldObject = engine::GameObject::CreateWith<ui::RectTransform>("RootLayout");
    auto* world = worldObject->AddComponent<ui::Canvas>();
    world->renderMode = ui::RenderMode::WorldSpace;
    world->worldCamera = camera;
    auto* rt = static_cast<ui::RectTransform*>(worldObject->transform());
    rt->SetSizeDelta({4, 2});
    rt->SetPosition({11, 0, 0});  // one unit right of the camera's centre
    ui::Image* page = worldObject->AddComponent<ui::Image>();
    page->SetColor(Color::red());

    // About 170.7 pixels per world unit. The page's centre is one unit right of the camera, so it
    // lands at x = 1024 + 170.7.
    float ppu = 1536 / 9.0f;
    Vector2 screenPoint{1024 + ppu, 768};
    Vector2 local;
    ASSERT_TRUE(ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint + Vector2(ppu * 0.5f, 0),
                                                                             camera, local));
    // Local coordinates are in the canvas's own units, not pixels: half a unit of screen distance
    // from the centre gives 0.5.
    EXPECT_NEAR(local.x, 0.5f, 1e-3f);
    EXPECT_TRUE(ui::RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, camera));
    // The page is 4 units wide, so its right edge is 2 units from the centre and a point 3 units
    // away misses it.
    EXPECT_FALSE(ui::RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint + Vector2(3 * ppu, 0), camera));
    auto hits = ui::GraphicRaycaster::RaycastAll(screenPoint);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].eventCamera.get(), camera);

    graphics::Renderer::RenderFrame();
    auto frame = graphics::Screen::ReadFrame();
    EXPECT_EQ(frame[768 * 2048 + static_cast<size_t>(screenPoint.x)], Color32(255, 0, 0));
    // The page's left edge is at world x = 9, one unit left of the camera and so at pixel 1024 -
    // ppu. The sample is taken 10 pixels beyond it.
    EXPECT_NE(frame[768 * 2048 + static_cast<size_t>(1024 - ppu - 10)], Color32(255, 0, 0)) << "left of the page";
}

}  // namespace
