/*
 * Switches a tile between its picture look and its folder look; as tiles are reused, each method
 * also resets what the other may have left.
 */
#include "camera/PictureTile.h"

#include "platform/engine/GameObject.h"

void PictureTile::ShowPicture(const std::string& objectName, graphics::Texture2D* thumbnail, graphics::Sprite* icon) {
    gameObject()->name = objectName;
    if (m_Thumbnail) {
        m_Thumbnail->SetTexture(thumbnail);
        m_Thumbnail->gameObject()->SetActive(thumbnail != nullptr);
    }
    if (m_Icon) {
        m_Icon->SetSprite(icon);
        // The icon shows only while there is no thumbnail, so the two never overlap.
        m_Icon->gameObject()->SetActive(thumbnail == nullptr && icon != nullptr);
    }
    if (m_Name)
        m_Name->gameObject()->SetActive(false);
}

void PictureTile::ShowFolder(const std::string& objectName, graphics::Sprite* icon, const std::string& label) {
    gameObject()->name = objectName;
    if (m_Thumbnail) {
        // Letting go of the texture also matters to the browser's cache, which keeps thumbnails
        // that a tile still holds.
        m_Thumbnail->SetTexture(nullptr);
        m_Thumbnail->gameObject()->SetActive(false);
    }
    if (m_Icon) {
        m_Icon->SetSprite(icon);
        m_Icon->gameObject()->SetActive(icon != nullptr);
    }
    if (m_Name) {
        m_Name->SetText(label);
        m_Name->gameObject()->SetActive(true);
    }
}
