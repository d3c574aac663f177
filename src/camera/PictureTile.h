#pragma once
// One tile of the picture browser: a picture's thumbnail, a folder, or the way back up. The browser keeps only
// the tiles a screen shows and gives them to other entries as the child scrolls.
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/TextBase.h"
#include "widgets/SmartButton.h"

class PictureTile : public engine::Behaviour {
public:
    PictureTile() = default;
    PictureTile(const PictureTile& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<PictureTile, engine::Behaviour>(&PictureTile::m_Button, &PictureTile::m_Thumbnail,
                                                              &PictureTile::m_Icon, &PictureTile::m_Name);
    }

    engine::Ref<SmartButton> m_Button;
    engine::Ref<ui::RawImage> m_Thumbnail;
    engine::Ref<ui::Image> m_Icon;
    engine::Ref<ui::TextBase> m_Name;

    // The entry of the browser's list the tile shows (-1: none); the back tile is entry 0 inside a folder.
    int entry = -1;

    // A picture: its thumbnail once there is one, a picture icon before, the broken-picture icon when it failed.
    void ShowPicture(const std::string& objectName, graphics::Texture2D* thumbnail, graphics::Sprite* icon);
    // A folder or the back tile: a big icon with a name under it.
    void ShowFolder(const std::string& objectName, graphics::Sprite* icon, const std::string& label);
};
