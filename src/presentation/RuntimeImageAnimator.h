#pragma once
// Fades a copied picture with the canvas group above it: the picture gets a texture of its own, and every frame
// the group's alpha goes into the "_AlphaMult" of its material, so a fade in playback never touches the
// edited view's picture.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"

class RuntimeImageAnimator : public engine::Behaviour {
public:
    static constexpr const char* ALPHA_PROPERTY = "_AlphaMult";

    void SetCanvasGroup(ui::CanvasGroup* group);
    void Update() override;
    void OnDestroy() override;

    ui::CanvasGroup* canvasGroup() const { return mCanvasGroup.get(); }
    ui::RawImage* image() const { return mImage.get(); }

private:
    engine::Ref<ui::CanvasGroup> mCanvasGroup;
    engine::Ref<ui::RawImage> mImage;
    engine::Ref<graphics::Texture2D> mOwnTexture;
    float mLastAlpha = -1;
};
