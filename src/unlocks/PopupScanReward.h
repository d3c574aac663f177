#pragma once
// The reward popup: the toy's name and icon, and three cards the child taps to reveal what the toy opened (its
// story, three sounds and a sticker). After a scan or a rendering reward the close button appears after the
// third tap; opened from the gallery it shows the content at once, or a locked panel for a locked toy.
#include <any>
#include <memory>

#include "comic/PanelSoundMap.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextBase.h"
#include "screens/BaseScreen.h"
#include "unlocks/Unlockable.h"
#include "widgets/SmartButton.h"

// Its parameter is the unit (Unlockable* or EUnlocks) after a scan or a rendering reward, or a FromGallery.
class PopupScanReward : public BaseScreen {
public:
    static constexpr float STORY_PREVIEW_SCALE = 0.3f;
    static constexpr float STICKER_PREVIEW_SCALE = 0.75f;

    PopupScanReward() = default;
    PopupScanReward(const PopupScanReward& other) = default;

    engine::Ref<SmartButton> m_CloseButton;
    engine::Ref<SmartButton> m_LockedOkayButton;
    engine::Ref<ui::TextBase> m_BlockNameText;
    engine::Ref<ui::Image> m_BlockImage;
    engine::Ref<ui::Image> m_StoryStarter;
    engine::Ref<ui::Image> m_StickerIcon;
    engine::Ref<SmartButton> m_StoryReward;
    engine::Ref<SmartButton> m_SoundReward;
    engine::Ref<SmartButton> m_StickerReward;
    engine::Ref<ui::TextBase> unlockText;
    engine::Ref<ui::TextBase> m_SoundText1;
    engine::Ref<ui::TextBase> m_SoundText2;
    engine::Ref<ui::TextBase> m_SoundText3;
    std::shared_ptr<PanelSoundMap> m_SoundMap;
    engine::Ref<engine::Transform> locked;
    engine::Ref<SmartButton> m_FTUE;

    // Counts a card tap; the close button shows from the third.
    void OnButtonClicked();
    int buttonsClicked() const { return _buttonsClicked; }

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;

private:
    void OnClose();
    void OnCardClicked(SmartButton* aCard);
    void HideSelf();
    void ShowUnit(const Unlockable& aUnit);
    void ShowStoryPreview(const Unlockable& aUnit);

    int _buttonsClicked = 0;
};
