#pragma once
// Every toggle of the app's screens: mirrors its state into the animator's bool `m_ToggleStateName`, plays its
// click sound and raises `onUserValueChanged` only for changes the user makes, and can swap its icon picture.
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Sprite.h"
#include "platform/ui/Image.h"
#include "widgets/BaseSmartToggle.h"
#include "widgets/EButtonId.h"

class SmartToggle : public BaseSmartToggle<EButtonId> {
public:
    SmartToggle() = default;
    SmartToggle(const SmartToggle& other) : BaseSmartToggle<EButtonId>(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<SmartToggle, BaseSmartToggle<EButtonId>>(&SmartToggle::onUserValueChanged,
                                                                       &SmartToggle::m_Icon, &SmartToggle::m_SoundId,
                                                                       &SmartToggle::m_ToggleStateName);
    }

    engine::Event<bool> onUserValueChanged;
    engine::Ref<ui::Image> m_Icon;
    std::string m_SoundId;
    std::string m_ToggleStateName = "Selected";

    const std::string& SoundId() const { return m_SoundId; }
    void SetSoundId(std::string value) { m_SoundId = std::move(value); }

    graphics::Sprite* IconSprite() const { return m_Icon ? m_Icon->sprite() : nullptr; }
    // Sets the icon's picture; nothing without an icon or without a picture.
    void SetIconSprite(graphics::Sprite* aSprite);

    void OnEnable() override;
    void OnUserValueChanged(bool aIsOn) override;
    void OnValueChanged(bool aIsOn) override;
};
