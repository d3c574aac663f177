#pragma once
// Every button of the app's screens: plays its click sound (a panel sound name, empty for none) and can swap
// its icon picture. What a click does is up to the listeners that screens add to `onClick`.
#include <string>

#include "platform/engine/Ref.h"
#include "platform/graphics/Sprite.h"
#include "platform/ui/Image.h"
#include "widgets/BaseSmartButton.h"
#include "widgets/EButtonId.h"

class SmartButton : public BaseSmartButton<EButtonId> {
public:
    SmartButton() = default;
    SmartButton(const SmartButton& other) : BaseSmartButton<EButtonId>(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<SmartButton, BaseSmartButton<EButtonId>>(&SmartButton::m_Icon, &SmartButton::m_SoundId);
    }

    engine::Ref<ui::Image> m_Icon;
    std::string m_SoundId;

    const std::string& SoundId() const { return m_SoundId; }
    void SetSoundId(std::string value) { m_SoundId = std::move(value); }

    graphics::Sprite* IconSprite() const { return m_Icon ? m_Icon->sprite() : nullptr; }
    // Sets the icon's picture; nothing without an icon or without a picture.
    void SetIconSprite(graphics::Sprite* aSprite);

    void OnClick() override;
};
