#pragma once
// The settings the menus depend on, kept sane: the effects volume, the chosen language (remembered under
// "Language" so that it survives a restart) and the first-time flags. A wrong value never stops the menu: it is
// clamped or dropped for its default, with a warning in the log.
#include <string>
#include <vector>

#include "menus/LanguageList.h"

class MenuSettings {
public:
    static constexpr const char* LANGUAGE = "Language";

    // Mends the stored values (and the sound manager's volume, when it read a wrong one).
    static void Sanitize(const std::vector<LanguageList>& aLanguages = LanguageList::Standard());
    // Chooses the remembered language again after a restart. Until the child chooses one, the app speaks the
    // desktop's language (LC_ALL, else LC_MESSAGES, else LANG) when it offers that language.
    static void RestoreLanguage(const std::vector<LanguageList>& aLanguages = LanguageList::Standard());
    // Makes the language current, sets the app's Asian-font flag first (so that texts relocalised by the change
    // pick the right path) and remembers the choice.
    static void ChooseLanguage(const LanguageList& aLanguage);
    // The same without remembering it.
    static void SpeakLanguage(const LanguageList& aLanguage);

    // The app's flag; false without an app root.
    static bool AsianFontRequired();
    static void SetAsianFontRequired(bool aRequired);
};
