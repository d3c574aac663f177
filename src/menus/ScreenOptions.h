#pragma once
// The options: the effects volume, the interface language (stepped forward and back through the offered ones,
// every text relocalised at once), whether the comics' words are read aloud, the tutorial reset, the licence, the
// privacy policy, the support pages and the app's version.
#include <vector>

#include "menus/LanguageList.h"
#include "menus/LocalizedText.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextBase.h"
#include "platform/ui/Toggle.h"
#include "screens/BaseScreen.h"
#include "sound/SoundManager.h"
#include "widgets/SmartButton.h"

class ScreenOptions : public BaseScreen {
public:
    static constexpr float RESET_NOTICE_TIME = 2.0f;

    ScreenOptions() = default;
    ScreenOptions(const ScreenOptions& other) = default;

    engine::Ref<SoundManager> m_SoundManager;
    engine::Ref<SmartButton> m_ResetTutorial;
    engine::Ref<SmartButton> m_EULAButton;
    engine::Ref<SmartButton> m_PrivacyButton;
    engine::Ref<SmartButton> m_SupportButton;
    engine::Ref<SmartButton> m_NextLanguage;
    engine::Ref<SmartButton> m_PreviousLanguage;
    engine::Ref<ui::TextBase> m_TxtVersion;
    engine::Ref<LocalizedText> m_CurrentLanguage;
    engine::Ref<ui::Slider> m_SoundSlider;
    engine::Ref<ui::Toggle> m_ReadAloud;
    engine::Ref<engine::GameObject> m_ResetNotice;  // shown for a moment after the tutorial reset
    int _languageIndex = 0;
    std::vector<LanguageList> m_LanguagesList = LanguageList::Standard();

    int LanguageIndex() const { return _languageIndex; }
    // Steps to the next (+1) or previous (-1) available language and makes it current. With no available entry
    // the current one stays (after one round through the list).
    void StepLanguage(int aDirection);

    void Awake() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;

private:
    void OnSoundChanged(float aValue);
    void OnReadAloudChanged(bool aValue);
    void OnNextLanguage() { StepLanguage(1); }
    void OnPreviousLanguage() { StepLanguage(-1); }
    void OnResetTutorial();
    void OnEULA();
    void OnPrivacy();
    void OnSupport();
    void ShowLanguage();
};
