#pragma once
// One term table: a CSV file whose header row is "Key" followed by one column per language written as
// "Name [code]" ("English [en]"), and whose other rows are a term key followed by its text in each language.
// An empty cell is a missing translation.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/localization/LanguageData.h"

namespace localization {

class LanguageSource {
public:
    std::string sourceName;                                 // file name, for messages
    std::vector<LanguageData> languages;                    // in column order
    std::map<std::string, std::vector<std::string>> terms;  // key -> text per language (same order)

    // Throws std::runtime_error naming the source, line and column for a malformed header, a duplicate language,
    // an empty or duplicate key, or a row with more cells than the header.
    static LanguageSource Parse(std::string_view csv, std::string sourceName);
    // Reads and parses a file; throws when it cannot be read.
    static LanguageSource Load(const std::filesystem::path& file);
};

}  // namespace localization
