/*
 * Gives a copied picture its own texture, then passes the canvas group's alpha to its material
 * each time the value changes.
 */
#include "presentation/RuntimeImageAnimator.h"

#include "platform/engine/GameObject.h"
#include "platform/graphics/Material.h"

void RuntimeImageAnimator::SetCanvasGroup(ui::CanvasGroup* group) {
    mCanvasGroup = group;
    mImage = GetComponent<ui::RawImage>();
    if (!mImage)
        return;
    // A texture of its own: the copy's picture may be changed without changing the original's.
    if (auto* source = dynamic_cast<graphics::Texture2D*>(mImage->texture())) {
        mOwnTexture = engine::Object::New<graphics::Texture2D>(*source);
        mImage->SetTexture(mOwnTexture.get());
    }
}

void RuntimeImageAnimator::OnDestroy() {
    // Only the texture made in SetCanvasGroup is destroyed, not the source it was copied from.
    if (mOwnTexture)
        engine::Object::Destroy(mOwnTexture.get());
}

void RuntimeImageAnimator::Update() {
    if (!mCanvasGroup || !mImage)
        return;
    const float alpha = mCanvasGroup->alpha;
    // mLastAlpha starts at -1, outside the 0 to 1 range, so the first Update writes even an alpha
    // of 0.
    if (alpha == mLastAlpha)
        return;
    mLastAlpha = alpha;
    if (graphics::Material* material = mImage->material())
        material->SetFloat(ALPHA_PROPERTY, alpha);
}
