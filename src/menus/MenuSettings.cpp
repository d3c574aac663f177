/*
 * Repairs stored preferences and puts a remembered, detected or newly chosen language into effect.
 * Sanitize corrects or removes values that cannot be used, and RestoreLanguage takes the
 * remembered language or, without one, the desktop's. The order of the two matters:
 * RestoreLanguage does nothing when a remembered language is not offered, whereas Sanitize deletes
 * that key, so that the desktop's language gets its turn. The preferences are the state they
 * share; the font flag lives in the app object instead.
 */
#include "menus/MenuSettings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "core/QuillmoorComicMakerApp.h"
#include "menus/FTUEData.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/localization/LocalizationManager.h"
#include "sound/SoundManager.h"

using engine::PlayerPrefs;

namespace {

// The result points into aLanguages and lasts no longer than that list. An entry that is listed
// but not available counts as not found.
const LanguageList* FindAvailable(const std::vector<LanguageList>& aLanguages, const std::string& aSetText) {
    for (const LanguageList& entry : aLanguages) {
        if (entry.available && entry.setText == aSetText)
            return &entry;
    }
    return nullptr;
}

// The offered language the desktop's locale names ("fr_FR.UTF-8", "ko_KR"), by the language's code.
const LanguageList* FromLocale(const std::vector<LanguageList>& aLanguages) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        const std::string_view locale(value);
        // "fr_FR.UTF-8" is cut at the underscore to "fr"; a value with none of the three signs is
        // kept whole.
        const std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
        for (const localization::LanguageData& language : localization::LocalizationManager::Languages()) {
            if (language.code == code)
                return FindAvailable(aLanguages, language.name);
        }
        // The first variable that is set decides: if its language is unknown, the later ones are
        // not asked.
        return nullptr;
    }
    return nullptr;
}

void SanitizeVolume() {
    const std::string& key = SoundManager::PREF_SOUND;
    if (!PlayerPrefs::HasKey(key))
        return;
    const float stored = PlayerPrefs::GetFloat(key, NAN);
    float volume = stored;
    // NaN is tested first because it compares false with both bounds and would otherwise pass as a
    // volume in range.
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
    PlayerPrefs::DeleteKey(MenuSettings::LANGUAGE);
}

void SanitizeFlag(const char* key) {
    // INT_MIN is the fallback for a value that cannot be read, so a stored INT_MIN is cleared too;
    // any other whole number stays, whatever its sign.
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
    const bool remembered = PlayerPrefs::HasKey(LANGUAGE);
    const LanguageList* entry =
        remembered ? FindAvailable(aLanguages, PlayerPrefs::GetString(LANGUAGE, "")) : FromLocale(aLanguages);
    if (!entry)
        return;
    // The flag is compared as well, since the language may already be current while the app's flag
    // still differs from what it needs.
    if (entry->setText == localization::LocalizationManager::CurrentLanguage() &&
        entry->asianFontRequired == AsianFontRequired()) {
        return;
    }
    // The desktop's language is followed, not remembered: the child's own choice is.
    if (remembered)
        ChooseLanguage(*entry);
    else
        SpeakLanguage(*entry);
}

void MenuSettings::ChooseLanguage(const LanguageList& aLanguage) {
    SpeakLanguage(aLanguage);
    PlayerPrefs::SetString(LANGUAGE, aLanguage.setText);
}

void MenuSettings::SpeakLanguage(const LanguageList& aLanguage) {
    SetAsianFontRequired(aLanguage.asianFontRequired);
    localization::LocalizationManager::SetCurrentLanguage(aLanguage.setText);
}

bool MenuSettings::AsianFontRequired() {
    return QuillmoorComicMakerApp::IsInstantiated() && QuillmoorComicMakerApp::Instance()->asianFontRequired;
}

void MenuSettings::SetAsianFontRequired(bool aRequired) {
    // Without an app object the request is dropped, not kept for later.
    if (QuillmoorComicMakerApp::IsInstantiated())
        QuillmoorComicMakerApp::Instance()->asianFontRequired = aRequired;
}
