/*
 * Keeps one background texture, shows it as a sprite, and hands it to the take-picture popup when
 * the entry is chosen.
 */
#include "camera/ChromaKeyBackgroundButton.h"

#include "camera/ScreenTakePicture.h"
#include "camera/TextureUtils.h"
#include "platform/engine/ReferenceMap.h"
#include "screens/ScreenManager.h"

// A null texture clears the choice, but the picture shown before stays on the button.
void ChromaKeyBackgroundButton::SetBackground(graphics::Texture2D* texture) {
    mBackground = texture;
    if (img && texture)
        img->SetSprite(TextureUtils::ToSprite(texture, 100));
}

void ChromaKeyBackgroundButton::OnSetBackground() {
    if (!mBackground)
        return;
    // Looked up on each tap; without that popup nothing happens.
    if (auto* screen = ScreenManager::Instance()->GetScreen<ScreenTakePicture>(EScreen::Popup_TakePicture))
        screen->SetChromaBackground(mBackground.get());
}

void ChromaKeyBackgroundButton::RemapReferences(engine::ReferenceMap& map) {
    map(img);
    map(m_Button);
    map(mBackground);
    engine::Behaviour::RemapReferences(map);
}
