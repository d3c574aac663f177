/*
 * Checks the stored menu settings and applies the remembered language. Sanitize goes through
 * volume, language and flags; each helper leaves an absent key alone and logs a warning before it
 * changes a bad one. The language check and RestoreLanguage share one lookup, so a language that
 * is not available is neither kept nor restored. The Asian-font flag lives in the app root, not in
 * the preferences.
 */
#include "menus/MenuSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/QuillmoorComicMakerApp.h"
#include "menus/FTUEData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/localization/LocalizationManager.h"
#include "sound/SoundManager.h"

using engine::PlayerPrefs;

namespace {

const LanguageList* FindAvailable(const std::vector<LanguageList>& aLanguages, const std::string& aSetText) {
    for (const LanguageList& entry : aLanguages) {
        if (entry.available && entry.setText == aSetText)
            return &entry;
    }
    return nullptr;
}

void SanitizeVolume() {
    const std::string& key = SoundManager::PREF_SOUND;
    if (!PlayerPrefs::HasKey(key))
        return;
    const float stored = PlayerPrefs::GetFloat(key, NAN);
    float volume = stored;
    // NaN has to be tested first: it compares false with both limits below and would otherwise
    // pass as a volume in range. Of the rest, 1.4 becomes 1, -0.2 becomes 0, and 0.7 returns
    // without a write.
    if (std::isnan(stored)) {
        volume = SoundManager::DEFAULT_SOUND_VOLUME;
        engine::Debug::LogWarning("Settings: \"" + key + "\" is not a number; the default volume is used.");
    } else if (stored < 0.0f || stored > 1.0f) {
        volume = std::clamp(stored, 0.0f, 1.0f);
        engine::Debug::LogWarning("Settings: \"" + key + "\" is " + std::to_string(stored) +
                                  ", outside 0 to 1; it is set to " + std::to_string(volume) + ".");
    } else {
        return;
    }
    PlayerPrefs::SetFloat(key, volume);
    if (SoundManager::IsInstantiated())
        SoundManager::Instance()->SetSoundVolume(volume);
}

void SanitizeLanguage(const std::vector<LanguageList>& aLanguages) {
    if (!PlayerPrefs::HasKey(MenuSettings::LANGUAGE))
        return;
    const std::string language = PlayerPrefs::GetString(MenuSettings::LANGUAGE, "");
    if (FindAvailable(aLanguages, language))
        return;
    engine::Debug::LogWarning(std::string("Settings: the language \"") + language +
                              "\" is not offered; the app keeps " +
                              localization::LocalizationManager::CurrentLanguage() + ".");
    // Only the remembered choice is dropped; the localisation manager's current language stays as
    // it is.
    PlayerPrefs::DeleteKey(MenuSettings::LANGUAGE);
}

void SanitizeFlag(const char* key) {
    // INT_MIN serves as the mark for an unreadable value, so a stored INT_MIN would be cleared
    // too.
    if (PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key, INT_MIN) == INT_MIN) {
        engine::Debug::LogWarning(std::string("Settings: \"") + key + "\" is not a whole number; it is cleared.");
        PlayerPrefs::DeleteKey(key);
    }
}

}  // namespace

void MenuSettings::Sanitize(const std::vector<LanguageList>& aLanguages) {
    SanitizeVolume();
    SanitizeLanguage(aLanguages);
    for (const char* key : FTUEData::TUTORIAL_KEYS)
        SanitizeFlag(key);
    SanitizeFlag(FTUEData::FIRST_OPEN);
    SanitizeFlag(FTUEData::RENDER_COUNT);
}

void MenuSettings::RestoreLanguage(const std::vector<LanguageList>& aLanguages) {
    const LanguageList* entry = FindAvailable(aLanguages, PlayerPrefs::GetString(LANGUAGE, ""));
    if (!entry)
        return;
    // Both must match to skip the change: the right language with a different font flag still goes
    // through ChooseLanguage.
    if (entry->setText == localization::LocalizationManager::CurrentLanguage() &&
        entry->asianFontRequired == AsianFontRequired()) {
        return;
    }
    ChooseLanguage(*entry);
}

void MenuSettings::ChooseLanguage(const LanguageList& aLanguage) {
    SetAsianFontRequired(aLanguage.asianFontRequired);
    localization::LocalizationManager::SetCurrentLanguage(aLanguage.setText);
    PlayerPrefs::SetString(LANGUAGE, aLanguage.setText);
}

bool MenuSettings::AsianFontRequired() {
    return QuillmoorComicMakerApp::IsInstantiated() && QuillmoorComicMakerApp::Instance()->asianFontRequired;
}

void MenuSettings::SetAsianFontRequired(bool aRequired) {
    if (QuillmoorComicMakerApp::IsInstantiated())
        QuillmoorComicMakerApp::Instance()->asianFontRequired = aRequired;
}
