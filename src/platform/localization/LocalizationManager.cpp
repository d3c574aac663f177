/*
 * Merges term tables into one process-wide State and answers lookups from it. The lookups go
 * through EnsureLoaded, so the first one loads the installed folder if no table was added before.
 * Each list in terms has one entry per element of languages, in the same order; AddSource keeps
 * this true, and lookups index by language without a further check. LoadFolder and a change of
 * language raise OnLocalizeEvent, on which listeners fetch their texts again.
 */
#include "platform/localization/LocalizationManager.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace localization {

namespace {

struct State {
    std::vector<LanguageData> languages;
    std::map<std::string, std::vector<std::string>, std::less<>> terms;  // text per entry of `languages`
    std::map<std::string, std::string, std::less<>> termSource;          // key -> table that defined it
    int current = -1;                                                    // index into languages, -1 = none
    bool loaded = false;
    // Kept as strings here so that CurrentLanguage and CurrentLanguageCode can return references
    // when no language is chosen.
    std::string fallbackName = LocalizationManager::FALLBACK_LANGUAGE;
    std::string fallbackCode = "en";
};

State& S() {
    static State state;
    return state;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Returns the first entry whose name or code matches, or -1 when none does.
int FindLanguage(std::string_view nameOrCode) {
    const auto& langs = S().languages;
    std::string wanted = Lower(nameOrCode);
    for (size_t i = 0; i < langs.size(); ++i)
        if (Lower(langs[i].name) == wanted || Lower(langs[i].code) == wanted)
            return static_cast<int>(i);
    return -1;
}

int FallbackIndex() {
    return FindLanguage(LocalizationManager::FALLBACK_LANGUAGE);
}

}  // namespace

void LocalizationManager::Clear() {
    // The event lives outside State, so listeners stay registered.
    S() = State{};
}

void LocalizationManager::AddSource(const LanguageSource& source) {
    State& s = S();
    // Maps the table's columns to indexes in s.languages. With English and Korean known, a table
    // with Korean and French gives {1, 2}, and its texts {"a", "b"} are stored as {"", "a", "b"}.
    std::vector<size_t> column(source.languages.size());
    for (size_t c = 0; c < source.languages.size(); ++c) {
        int index = FindLanguage(source.languages[c].name);
        if (index < 0) {
            s.languages.push_back(source.languages[c]);
            // Existing terms get an empty text for the new language, or indexing them by it would
            // run past the end.
            for (auto& [key, texts] : s.terms)
                texts.resize(s.languages.size());
            index = static_cast<int>(s.languages.size() - 1);
        }
        column[c] = static_cast<size_t>(index);
    }
    for (const auto& [key, texts] : source.terms) {
        auto known = s.termSource.find(key);
        if (known != s.termSource.end())
            throw std::runtime_error(source.sourceName + ": the key \"" + key + "\" is already defined in " +
                                     known->second + ". Keep each key in one table.");
        std::vector<std::string> row(s.languages.size());
        for (size_t c = 0; c < texts.size(); ++c)
            row[column[c]] = texts[c];
        s.terms.emplace(key, std::move(row));
        s.termSource.emplace(key, source.sourceName);
    }
    // Picks a language only while none is chosen: English if present, else the first. The first
    // table with languages therefore decides, and later ones do not change it.
    if (s.current < 0 && !s.languages.empty()) {
        int fallback = FallbackIndex();
        s.current = fallback >= 0 ? fallback : 0;
    }
    s.loaded = true;
}

void LocalizationManager::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw std::runtime_error("The localisation folder " + folder.string() +
                                 " does not exist. Check that the content folder is installed completely.");
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".csv")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    // The files are all parsed before Clear, so a malformed table throws while the old tables are
    // still in place.
    std::vector<LanguageSource> sources;
    for (const auto& f : files)
        sources.push_back(LanguageSource::Load(f));

    // Remembered by name, because Clear destroys the list and the index may differ in the new
    // tables.
    std::string previous = S().current >= 0 ? S().languages[S().current].name : std::string();
    Clear();
    for (const auto& source : sources)
        AddSource(source);
    // Needed for a folder without CSV files, where AddSource never runs; without it the next
    // lookup would load again.
    S().loaded = true;
    if (!previous.empty()) {
        int index = FindLanguage(previous);
        if (index >= 0)
            S().current = index;
    }
    OnLocalizeEvent().Invoke();
}

void LocalizationManager::EnsureLoaded() {
    if (S().loaded)
        return;
    S().loaded = true;  // once, even when it fails, so a broken install reports one error and not one per text
    LoadFolder(engine::Application::streamingAssetsPath() / "localization");
}

const std::vector<LanguageData>& LocalizationManager::Languages() {
    EnsureLoaded();
    return S().languages;
}

const std::string& LocalizationManager::CurrentLanguage() {
    EnsureLoaded();
    const State& s = S();
    return s.current >= 0 ? s.languages[s.current].name : s.fallbackName;
}

const std::string& LocalizationManager::CurrentLanguageCode() {
    EnsureLoaded();
    const State& s = S();
    return s.current >= 0 ? s.languages[s.current].code : s.fallbackCode;
}

bool LocalizationManager::SetCurrentLanguage(std::string_view nameOrCode) {
    EnsureLoaded();
    int index = FindLanguage(nameOrCode);
    if (index < 0) {
        engine::Debug::LogWarning("Localisation: no term table has the language \"" + std::string(nameOrCode) +
                                  "\"; staying with " + CurrentLanguage() + ".");
        return false;
    }
    if (index == S().current)
        return true;
    // Set before the event, as listeners look up their texts in the current language.
    S().current = index;
    OnLocalizeEvent().Invoke();
    return true;
}

bool LocalizationManager::TryGetTranslation(std::string_view term, std::string& out, std::string_view language,
                                            bool fallback) {
    EnsureLoaded();
    const State& s = S();
    auto it = s.terms.find(term);
    if (it == s.terms.end())
        return false;
    // An unknown language gives -1 and is treated like an empty text, so it can still fall back.
    // With languages English and Korean and texts {"Hello", ""}, Korean finds an empty text at 1
    // and the result is "Hello" from 0. out is written only on success.
    int index = language.empty() ? s.current : FindLanguage(language);
    if (index >= 0 && !it->second[index].empty()) {
        out = it->second[index];
        return true;
    }
    if (!fallback)
        return false;
    int english = FallbackIndex();
    if (english >= 0 && !it->second[english].empty()) {
        out = it->second[english];
        return true;
    }
    return false;
}

std::string LocalizationManager::GetTranslation(std::string_view term) {
    std::string text;
    if (TryGetTranslation(term, text))
        return text;
    // Also reached when the term exists but has neither a current nor an English text.
    return std::string(term);
}

bool LocalizationManager::HasTerm(std::string_view term) {
    EnsureLoaded();
    return S().terms.find(term) != S().terms.end();
}

std::vector<std::string> LocalizationManager::Terms() {
    EnsureLoaded();
    std::vector<std::string> keys;
    for (const auto& [key, texts] : S().terms)
        keys.push_back(key);
    return keys;
}

std::vector<std::string> LocalizationManager::MissingTranslations(std::string_view language) {
    EnsureLoaded();
    std::vector<std::string> missing;
    // For an unknown language the index is -1 and every key counts as missing.
    int index = FindLanguage(language);
    for (const auto& [key, texts] : S().terms)
        if (index < 0 || texts[index].empty())
            missing.push_back(key);
    return missing;
}

engine::Event<>& LocalizationManager::OnLocalizeEvent() {
    static engine::Event<> event;
    return event;
}

}  // namespace localization
