#pragma once
// Checks the whole content folder: every catalogue loads (every member present, values in range), every file a
// catalogue names exists, the marker database lists exactly the toys' marker ids, every term a catalogue names
// has an English text, and which terms each other language is missing.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

struct ContentCheckReport {
    std::vector<std::string> errors;                                      // content that would break the app
    std::map<std::string, std::vector<std::string>> missingTranslations;  // language name -> keys without text

    bool ok() const { return errors.empty(); }
    // The report as lines for people: errors first, then the missing translations per language.
    std::string Text() const;
};

class ContentCheck {
public:
    static constexpr int TAG36H11_CODES = 587;  // marker ids run from 0 to 586

    static ContentCheckReport Run(const std::filesystem::path& contentDir);
    // The ids listed by the marker database files under `contentDir`/markers; adds an error for each problem.
    static std::vector<int> ReadMarkerIds(const std::filesystem::path& contentDir, std::vector<std::string>& errors);
};
