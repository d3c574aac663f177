/*
 * Turns a term-table CSV into a LanguageSource. Load reads the file and hands its text to Parse,
 * which splits it with CsvTable, builds languages from the header row and then adds one terms
 * entry per remaining row. The header must come first, because the number of languages fixes the
 * length of each text list. A rejected table throws, so the caller never receives a partly filled
 * source.
 */
#include "platform/localization/LanguageSource.h"

#include <stdexcept>

#include "platform/engine/Files.h"
#include "platform/localization/CsvTable.h"

namespace localization {

namespace {

std::string Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

LanguageSource LanguageSource::Parse(std::string_view csv, std::string sourceName) {
    LanguageSource source;
    source.sourceName = sourceName;
    auto rows = CsvTable::Parse(csv, sourceName);
    if (rows.empty())
        throw std::runtime_error(sourceName +
                                 ": the term table is empty. Start it with the header row "
                                 "\"Key,English [en],...\".");
    const auto& header = rows.front();
    if (header.size() < 2)
        throw std::runtime_error(sourceName +
                                 ", line 1: the header names no language. Write it as "
                                 "\"Key,English [en],French [fr],...\".");
    // Column 0 holds the keys and its heading is not examined, so column c belongs to language c -
    // 1.
    for (size_t c = 1; c < header.size(); ++c) {
        std::string cell = Trim(header[c]);
        size_t open = cell.find('[');
        size_t close = cell.rfind(']');
        // In "French [fr]" open is 7 and close is 10, the last index, which leaves "French " to be
        // trimmed as the name and 2 characters of code. Requiring close > open + 1 rejects "French
        // []" and keeps the length below from wrapping around.
        if (open == std::string::npos || close != cell.size() - 1 || close <= open + 1)
            throw std::runtime_error(
                sourceName + ", line 1, column " + std::to_string(c + 1) + ": \"" + cell +
                "\" is not a language heading. Write it as \"Name [code]\", e.g. \"French [fr]\".");
        LanguageData lang{Trim(std::string_view(cell).substr(0, open)), Trim(cell.substr(open + 1, close - open - 1))};
        if (lang.name.empty())
            throw std::runtime_error(sourceName + ", line 1, column " + std::to_string(c + 1) +
                                     ": the language heading has no name before its code.");
        for (const auto& known : source.languages)
            if (known.name == lang.name || known.code == lang.code)
                throw std::runtime_error(sourceName + ", line 1: the language \"" + cell +
                                         "\" appears twice. Keep one column per language.");
        source.languages.push_back(std::move(lang));
    }
    // Line numbers are approximate once quoted cells hold line breaks; the key is named as well.
    for (size_t r = 1; r < rows.size(); ++r) {
        const auto& row = rows[r];
        std::string key = Trim(row.front());
        // CsvTable drops blank lines before this count, so they shift the number too.
        std::string where = sourceName + ", row " + std::to_string(r + 1);
        // A line of only commas is still a row for CsvTable and ends up here.
        if (key.empty())
            throw std::runtime_error(where + ": the row has texts but no key. Put the term key in the first column.");
        if (row.size() > header.size())
            throw std::runtime_error(where + " (\"" + key + "\"): the row has " + std::to_string(row.size()) +
                                     " cells but the header only " + std::to_string(header.size()) +
                                     ". Quote texts that contain commas.");
        // Sized by the header, so a short row leaves its last texts empty. With 3 languages, the
        // row "k,a" gives {"a", "", ""}. Unlike keys, texts keep their outer spaces.
        std::vector<std::string> texts(source.languages.size());
        for (size_t c = 1; c < row.size(); ++c)
            texts[c - 1] = row[c];
        if (!source.terms.emplace(key, std::move(texts)).second)
            throw std::runtime_error(where + ": the key \"" + key + "\" is defined twice. Keep one row per key.");
    }
    return source;
}

LanguageSource LanguageSource::Load(const std::filesystem::path& file) {
    auto text = engine::Files::ReadText(file, 16u << 20);
    if (!text)
        throw std::runtime_error("The term table " + file.string() +
                                 " cannot be read. Check that the content folder is installed completely.");
    return Parse(*text, file.filename().string());
}

}  // namespace localization
