/*
 * Turns a page view into PNG bytes by copying it onto a temporary world-space canvas far from the
 * origin, filming that with a temporary camera, and reading the camera's target back into a
 * texture. The page passed in keeps its own scale, place and badges, because changes are made to
 * the copy. The steps depend on order: fit and hide, update the canvases, render, read back, then
 * destroy.
 */
#include "presentation/PageRenderer.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicPage.h"
#include "presentation/PanelNumber.h"

std::vector<uint8_t> PageRenderer::RenderPng(ComicPage& page, int width, int height, engine::Color background) {
    engine::GameObject* stage = engine::GameObject::CreateWith<ui::RectTransform>("PageRendererStage");
    stage->layer = LAYER;
    // A canvas fits itself to the screen when it is added, so the stage is placed after.
    stage->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
    auto* stageRect = static_cast<ui::RectTransform*>(stage->transform());
    stageRect->SetSizeDelta({static_cast<float>(width), static_cast<float>(height)});
    stageRect->SetLocalPosition({PLACE, 0, 0});

    engine::GameObject* cameraObject = engine::GameObject::Create("PageRendererCamera");
    cameraObject->transform()->SetLocalPosition({PLACE, 0, 100});
    auto* camera = cameraObject->AddComponent<graphics::Camera>();
    // Disabled so that it draws just when Render is called below.
    camera->SetEnabled(false);
    // Half the height, so one stage unit covers one pixel: a 1200 pixel picture needs 600.
    camera->orthographicSize = static_cast<float>(height) * 0.5f;
    camera->cullingMask = 1 << LAYER;
    camera->clearFlags = graphics::CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    auto* target = engine::Object::New<graphics::RenderTexture>(width, height);
    camera->targetTexture = target;
    for (graphics::Camera* other : graphics::Camera::allCameras()) {
        // The layer is taken out of the other cameras' masks and is not put back afterwards.
        if (other != camera)
            other->cullingMask &= ~(1 << LAYER);
    }

    engine::GameObject* copy = engine::Object::Instantiate(page.gameObject(), stage->transform(), false);
    if (auto* rt = dynamic_cast<ui::RectTransform*>(copy->transform())) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition({0, 0});
        const engine::Rect r = rt->rect();
        // The smaller ratio keeps the whole page visible: a 1000x1500 page in a 500x600 picture
        // gets min(0.5, 0.4) = 0.4 and covers 400x600, with background at the sides.
        const float scale = std::min(static_cast<float>(width) / r.width, static_cast<float>(height) / r.height);
        rt->SetLocalScale({scale, scale, 1});
    }
    for (PanelNumber* badge : copy->GetComponentsInChildren<PanelNumber>(true))
        badge->gameObject()->SetActive(false);
    ui::Canvas::ForceUpdateCanvases();
    camera->Render();
    // ReadPixels reads from the active render texture, so the target must be active until the
    // pixels are in.
    graphics::RenderTexture::SetActive(target);
    auto* picture = engine::Object::New<graphics::Texture2D>(width, height, graphics::TextureFormat::RGB24, false);
    picture->ReadPixels({0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0, false);
    graphics::RenderTexture::SetActive(nullptr);
    std::vector<uint8_t> png = picture->EncodeToPNG();

    // The copy shares its pictures with the page: it lets go of them before it goes.
    for (ui::RawImage* raw : copy->GetComponentsInChildren<ui::RawImage>(true)) {
        raw->SetTexture(nullptr);
        raw->SetMaterial(nullptr);
    }
    // The page copy is a child of the stage and goes with it.
    engine::Object::DestroyImmediate(stage);
    engine::Object::DestroyImmediate(cameraObject);
    engine::Object::DestroyImmediate(picture);
    engine::Object::DestroyImmediate(target);
    return png;
}
