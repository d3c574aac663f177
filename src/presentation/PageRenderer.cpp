/*
 * Draws a copy of a comic page away from the live view. A Stage holds the copy on a world-space
 * canvas on its own layer, fitted to the wanted size, and removes it when it goes out of scope.
 * RenderPng photographs the stage with a temporary camera and encodes the pixels, while
 * Stage::Draw paints the same canvas straight into an area of a painter.
 */
#include "presentation/PageRenderer.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Painter.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasRenderer.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicPage.h"
#include "presentation/PanelNumber.h"

PageRenderer::Stage::Stage(ComicPage& page, float width, float height) {
    mRoot = engine::GameObject::CreateWith<ui::RectTransform>("PageRendererStage");
    mRoot->layer = LAYER;
    // A canvas fits itself to the screen when it is added, so the stage is placed after.
    mRoot->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
    auto* stageRect = static_cast<ui::RectTransform*>(mRoot->transform());
    stageRect->SetSizeDelta({width, height});
    stageRect->SetLocalPosition({PLACE, 0, 0});
    // Keeps the stage out of the cameras that exist now. RenderPng makes its own camera
    // afterwards, so that one keeps the layer.
    for (graphics::Camera* other : graphics::Camera::allCameras())
        other->cullingMask &= ~(1 << LAYER);

    mCopy = engine::Object::Instantiate(page.gameObject(), mRoot->transform(), false);
    if (auto* rt = dynamic_cast<ui::RectTransform*>(mCopy->transform())) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition({0, 0});
        const engine::Rect r = rt->rect();
        // The smaller ratio fits the whole page without distortion: a 1000 x 500 page on a 500 x
        // 500 stage gets min(0.5, 1) = 0.5 and leaves 125 free above and below.
        const float scale = std::min(width / r.width, height / r.height);
        rt->SetLocalScale({scale, scale, 1});
    }
    for (PanelNumber* badge : mCopy->GetComponentsInChildren<PanelNumber>(true))
        badge->gameObject()->SetActive(false);
    // The drawing follows in the same call, with no frame in between to lay out the copy.
    ui::Canvas::ForceUpdateCanvases();
}

PageRenderer::Stage::~Stage() {
    // The copy lets go of the pictures it shares with the page before it goes.
    for (ui::RawImage* raw : mCopy->GetComponentsInChildren<ui::RawImage>(true)) {
        raw->SetTexture(nullptr);
        raw->SetMaterial(nullptr);
    }
    // The copy is a child of the root and goes with it.
    engine::Object::DestroyImmediate(mRoot);
}

engine::Rect PageRenderer::Stage::worldRect() const {
    const auto corners = static_cast<ui::RectTransform*>(mRoot->transform())->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

void PageRenderer::Stage::Draw(graphics::Painter& painter, engine::Rect area) const {
    const engine::Rect world = worldRect();
    if (world.width <= 0 || world.height <= 0)
        return;
    // Scales and shifts stage coordinates onto the area. With world x 100, width 200 and area x
    // 10, width 50, the scale is 0.25 and the offset 10 - 25 = -15, so 100 lands on 10 and 300 on
    // 60.
    const engine::Matrix2D fromWorld = {area.width / world.width,
                                        0,
                                        0,
                                        area.height / world.height,
                                        area.x - world.x * area.width / world.width,
                                        area.y - world.y * area.height / world.height};
    const engine::Matrix2D view = painter.view();
    painter.SetView(view * fromWorld);
    ui::CanvasRenderer::DrawCanvas(painter, *mRoot->GetComponent<ui::Canvas>());
    painter.SetView(view);
}

std::vector<uint8_t> PageRenderer::RenderPng(ComicPage& page, int width, int height, engine::Color background) {
    Stage stage(page, static_cast<float>(width), static_cast<float>(height));

    engine::GameObject* cameraObject = engine::GameObject::Create("PageRendererCamera");
    cameraObject->transform()->SetLocalPosition({PLACE, 0, 100});
    auto* camera = cameraObject->AddComponent<graphics::Camera>();
    camera->SetEnabled(false);
    // Half the height in world units, so one stage unit covers one pixel.
    camera->orthographicSize = static_cast<float>(height) * 0.5f;
    camera->cullingMask = 1 << LAYER;
    camera->clearFlags = graphics::CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    auto* target = engine::Object::New<graphics::RenderTexture>(width, height);
    camera->targetTexture = target;
    camera->Render();
    // ReadPixels reads from the active render texture, so the target is made active first and
    // released before it is destroyed.
    graphics::RenderTexture::SetActive(target);
    auto* picture = engine::Object::New<graphics::Texture2D>(width, height, graphics::TextureFormat::RGB24, false);
    picture->ReadPixels({0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0, false);
    graphics::RenderTexture::SetActive(nullptr);
    std::vector<uint8_t> png = picture->EncodeToPNG();

    // The camera goes before the target it still points to; the PNG bytes are already in their own
    // vector.
    engine::Object::DestroyImmediate(cameraObject);
    engine::Object::DestroyImmediate(picture);
    engine::Object::DestroyImmediate(target);
    return png;
}
