#pragma once
// The music popup of the editor: a toggle per track of the music catalogue plus the no-music entry. A tap
// selects the track for the comic at once and previews it for up to PREVIEW_SECONDS; tapping the track being
// previewed stops the preview and keeps it selected.
#include <any>
#include <memory>
#include <vector>

#include "comic/ComicMusicMap.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "presentation/MusicButton.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"
#include "widgets/SmartToggle.h"

class ScreenEditComicMusic : public BaseScreen {
public:
    static constexpr float PREVIEW_SECONDS = 5.0f;
    static constexpr const char* STOP_SOUND = "StopSound";

    engine::Ref<SmartButton> m_BackButton;  // closes the popup
    engine::Ref<engine::Transform> m_ButtonList;
    engine::Ref<MusicButton> m_MusicButtonTemplate;
    std::shared_ptr<ComicMusicMap> m_MusicMap = std::make_shared<ComicMusicMap>();
    engine::Ref<SmartToggle> m_NoMusicButton;

    void OnMusicButton(MusicButton* musicButton);
    void StopSound();
    void Hide();

    // The no-music toggle first, then a toggle per track in catalogue order.
    std::vector<SmartToggle*> toggles() const;
    MusicButton* currentButton() const { return _currentButton.get(); }

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    // Runs once when the popup goes, with or without a transition.
    void OnBeforeHide() override { OnHide(); }
    void OnHide() override;
    bool OnApplicationBack() override;

private:
    void Select(SmartToggle* toggle, bool on);
    void Track();

    std::vector<engine::Ref<SmartToggle>> _musicButtonList;
    engine::Ref<MusicButton> _currentButton;
    EComicMusic mMusicAtOpen = EComicMusic::None;  // the comic's music when the popup opened
    bool mClosed = false;
};
