#include "comic/PageThumbnail.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextBase.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "presentation/PanelNumber.h"

namespace PageThumbnail {

engine::GameObject* PlaceCopy(ComicPage& page, engine::Transform* container, float scale) {
    engine::GameObject* copy = engine::Object::Instantiate(page.gameObject(), container, false);
    copy->transform()->SetLocalScale({scale, scale, scale});
    if (auto* rt = dynamic_cast<ui::RectTransform*>(copy->transform())) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rt->SetAnchoredPosition({0, 0});
    }
    copy->transform()->SetLocalPosition({0, 0, 0});
    const std::vector<ui::TextBase*> sourceTexts = page.GetComponentsInChildren<ui::TextBase>(true);
    const std::vector<ui::TextBase*> copyTexts = copy->GetComponentsInChildren<ui::TextBase>(true);
    for (size_t i = 0; i < copyTexts.size(); ++i) {
        if (i < sourceTexts.size())
            copyTexts[i]->SetText(sourceTexts[i]->text());
        if (copyTexts[i]->gameObject()->name == "TXT_Number")
            copyTexts[i]->SetText("");
    }
    for (ui::Image* image : copy->GetComponentsInChildren<ui::Image>(true)) {
        const std::string& name = image->gameObject()->name;
        if (name == "IMG_FrameEffect" || name == "IMG_Frame")
            image->SetEnabled(false);
    }
    // The copy is a picture: its page neither plays nor takes the comic view over on its first tick (which would
    // reset the view's scale under the editor).
    if (auto* view = copy->GetComponent<ComicPage>())
        view->SetEnabled(false);
    if (auto* animator = copy->GetComponent<animation::Animator>())
        animator->SetEnabled(false);
    // The number badges go with their numbers, and a panel without a photo shows empty, without the camera hint,
    // as the reader shows it.
    for (PanelNumber* badge : copy->GetComponentsInChildren<PanelNumber>(true))
        badge->gameObject()->SetActive(false);
    for (ComicPanel* panel : copy->GetComponentsInChildren<ComicPanel>(true)) {
        if (ui::Image* icon = panel->placeholder ? panel->placeholder.get() : panel->FindIcon())
            icon->gameObject()->SetActive(false);
    }
    return copy;
}

void SeenOnlyBy(const graphics::Camera& camera, int layer) {
    for (graphics::Camera* other : graphics::Camera::allCameras()) {
        if (other != &camera)
            other->cullingMask &= ~(1 << layer);
    }
}

std::vector<uint8_t> Read(graphics::Camera& camera, int width, int height, int bottom) {
    ui::Canvas::ForceUpdateCanvases();
    camera.Render();
    graphics::RenderTexture::SetActive(camera.targetTexture.get());
    auto* image = engine::Object::New<graphics::Texture2D>(width, height, graphics::TextureFormat::RGB24, false);
    image->ReadPixels({0, static_cast<float>(bottom), static_cast<float>(width), static_cast<float>(height)}, 0, 0,
                      false);
    graphics::RenderTexture::SetActive(nullptr);
    std::vector<uint8_t> png = image->EncodeToPNG();
    engine::Object::Destroy(image);
    return png;
}

void ClearCopies(engine::Transform* container) {
    for (engine::Transform* child : std::vector<engine::Transform*>(container->children())) {
        // The copy shares its pictures with the comic view: let go of them before the copy is destroyed.
        for (ui::RawImage* raw : child->gameObject()->GetComponentsInChildren<ui::RawImage>(true)) {
            raw->SetTexture(nullptr);
            raw->SetMaterial(nullptr);
        }
        engine::Object::Destroy(child->gameObject());
    }
}

}  // namespace PageThumbnail
