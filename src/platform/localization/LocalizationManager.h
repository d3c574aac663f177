#pragma once
// The app's texts in every language: term tables loaded from the content folder's "localization" CSV files,
// the current language, and lookups that fall back to English when a text is not translated.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/localization/LanguageData.h"
#include "platform/localization/LanguageSource.h"

namespace localization {

class LocalizationManager {
public:
    static constexpr const char* FALLBACK_LANGUAGE = "English";

    // Loads every *.csv of the folder in name order (replacing what was loaded). Throws when a table is
    // malformed or a key is defined in two tables. The current language is kept when the new tables have it,
    // else it becomes the first language.
    static void LoadFolder(const std::filesystem::path& folder);
    // Adds one table; throws when one of its keys is already known.
    static void AddSource(const LanguageSource& source);
    // Forgets all tables and goes back to English (tests).
    static void Clear();
    // Loads the installed tables (streaming assets + "/localization") unless tables are loaded already.
    static void EnsureLoaded();

    static const std::vector<LanguageData>& Languages();
    static const std::string& CurrentLanguage();      // its name, e.g. "Korean"
    static const std::string& CurrentLanguageCode();  // its code, e.g. "ko"
    // Chooses the language by name or code, case-insensitively ("French", "fr"). Returns false (and logs a
    // warning) when no table has the language; the current language then stays.
    static bool SetCurrentLanguage(std::string_view nameOrCode);

    // The term's text in the current language, else in English; the key itself when no table has the term.
    static std::string GetTranslation(std::string_view term);
    // The term's text in `language` (name or code; empty = current), falling back to English when
    // `fallback` is set. False when there is no text.
    static bool TryGetTranslation(std::string_view term, std::string& out, std::string_view language = {},
                                  bool fallback = true);
    static bool HasTerm(std::string_view term);
    // Every known key, sorted.
    static std::vector<std::string> Terms();
    // Keys whose text in `language` (name or code) is empty, sorted.
    static std::vector<std::string> MissingTranslations(std::string_view language);

    // Raised after the current language changed or tables were loaded; per-text localisers listen to it.
    static engine::Event<>& OnLocalizeEvent();
};

}  // namespace localization
