/*
 * Connects the options widgets to their handlers, loads the current settings into them and writes
 * changes back. Sound and read-aloud changes go to SoundManager, with the volume also kept in
 * PlayerPrefs, while language steps go through MenuSettings. _languageIndex is the shared state of
 * the language part: OnInit finds it, StepLanguage moves it and ShowLanguage turns it into the
 * label. Widgets and the sound manager are tested before use, so a layout may leave some of them
 * out.
 */
#include "menus/ScreenOptions.h"

#include "menus/FTUEData.h"
#include "menus/MenuSettings.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/localization/LocalizationManager.h"
#include "screens/ScreenManager.h"

void ScreenOptions::Awake() {
    BaseScreen::Awake();
    // The table holds pointers to the Ref members together with their handlers, so one loop can
    // test and connect all six buttons.
    const std::pair<engine::Ref<SmartButton>*, void (ScreenOptions::*)()> wiring[] = {
        {&m_ResetTutorial, &ScreenOptions::OnResetTutorial}, {&m_EULAButton, &ScreenOptions::OnEULA},
        {&m_PrivacyButton, &ScreenOptions::OnPrivacy},       {&m_SupportButton, &ScreenOptions::OnSupport},
        {&m_NextLanguage, &ScreenOptions::OnNextLanguage},   {&m_PreviousLanguage, &ScreenOptions::OnPreviousLanguage}};
    for (const auto& [button, handler] : wiring) {
        if (*button)
            (*button)->onClick.AddListener(this, handler);
    }
    if (m_SoundSlider)
        m_SoundSlider->onValueChanged.AddListener(this, &ScreenOptions::OnSoundChanged);
    if (m_ReadAloud)
        m_ReadAloud->onValueChanged.AddListener(this, &ScreenOptions::OnReadAloudChanged);
}

void ScreenOptions::RemapReferences(engine::ReferenceMap& map) {
    map(m_SoundManager);
    map(m_ResetTutorial);
    map(m_EULAButton);
    map(m_PrivacyButton);
    map(m_SupportButton);
    map(m_NextLanguage);
    map(m_PreviousLanguage);
    map(m_TxtVersion);
    map(m_CurrentLanguage);
    map(m_SoundSlider);
    map(m_ReadAloud);
    map(m_ResetNotice);
    BaseScreen::RemapReferences(map);
}

void ScreenOptions::OnInit(const std::any&) {
    if (SoundManager::IsInstantiated())
        m_SoundManager = SoundManager::Instance();
    if (m_SoundSlider) {
        // Without a live sound manager the slider shows the stored volume, or the default if none
        // was stored.
        const float volume = m_SoundManager ? m_SoundManager->soundVolume()
                                            : engine::PlayerPrefs::GetFloat(SoundManager::PREF_SOUND,
                                                                            SoundManager::DEFAULT_SOUND_VOLUME);
        // Set without notifying, as filling in the slider would otherwise run OnSoundChanged and
        // save a value the player did not choose.
        m_SoundSlider->SetValueWithoutNotify(volume);
    }
    if (m_ReadAloud)
        m_ReadAloud->SetIsOnWithoutNotify(SoundManager::readAloud());
    const std::string& current = localization::LocalizationManager::CurrentLanguage();
    // No match leaves _languageIndex as it was, and if several entries match, the last one wins.
    for (size_t i = 0; i < m_LanguagesList.size(); ++i) {
        if (m_LanguagesList[i].available && m_LanguagesList[i].setText == current)
            _languageIndex = static_cast<int>(i);
    }
    ShowLanguage();
    if (m_TxtVersion)
        m_TxtVersion->SetText(engine::Application::version());
}

void ScreenOptions::ShowLanguage() {
    // The range test also covers an empty list, where the initial index 0 is already out of range.
    if (m_CurrentLanguage && _languageIndex >= 0 && _languageIndex < static_cast<int>(m_LanguagesList.size()))
        m_CurrentLanguage->SetTerm(m_LanguagesList[static_cast<size_t>(_languageIndex)].displayText);
}

void ScreenOptions::StepLanguage(int aDirection) {
    const int count = static_cast<int>(m_LanguagesList.size());
    int index = _languageIndex;
    bool found = false;
    // One round at most: a list without an available entry keeps the current language.
    for (int step = 0; step < count && !found; ++step) {
        // Adding count before the second modulo keeps the index from going negative: with 5
        // entries, stepping -1 from 0 gives (-1 + 5) % 5 = 4, and +1 from 4 gives 0. If the
        // current entry is the sole available one, the last step of the round lands on it again
        // and it is chosen anew.
        index = ((index + aDirection) % count + count) % count;
        found = m_LanguagesList[static_cast<size_t>(index)].available;
    }
    if (!found) {
        engine::Debug::LogWarning("Options: no language of the list is available; the current one stays.");
        return;
    }
    // The index is stored after the search has succeeded, so the early return above leaves both
    // the index and the label untouched.
    _languageIndex = index;
    MenuSettings::ChooseLanguage(m_LanguagesList[static_cast<size_t>(index)]);
    ShowLanguage();
}

void ScreenOptions::OnSoundChanged(float aValue) {
    if (m_SoundManager)
        m_SoundManager->SetSoundVolume(aValue);
    // Saved even when there is no sound manager, because OnInit reads this preference in that
    // case.
    engine::PlayerPrefs::SetFloat(SoundManager::PREF_SOUND, aValue);
}

void ScreenOptions::OnReadAloudChanged(bool aValue) {
    SoundManager::SetReadAloud(aValue);
}

void ScreenOptions::OnResetTutorial() {
    FTUEData::ResetTutorial();
    if (m_ResetNotice) {
        m_ResetNotice->SetActive(true);
        // The callback runs RESET_NOTICE_TIME seconds later, so it captures its own Ref instead of
        // this screen and tests it again before hiding the notice.
        engine::Ref<engine::GameObject> notice = m_ResetNotice;
        Invoke("HideResetNotice", RESET_NOTICE_TIME, [notice] {
            if (notice)
                notice->SetActive(false);
        });
    }
}

void ScreenOptions::OnEULA() {
    ScreenManager::Instance()->Show(EScreen::Screen_EULA, EScreenHistory::Register);
}

void ScreenOptions::OnPrivacy() {
    ScreenManager::Instance()->Show(EScreen::Screen_PrivacyPolicy, EScreenHistory::Register);
}

void ScreenOptions::OnSupport() {
    ScreenManager::Instance()->Show(EScreen::Popup_Support, EScreenHistory::None);
}

bool ScreenOptions::OnApplicationBack() {
    ScreenManager::Instance()->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister);
    return true;
}
