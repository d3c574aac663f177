/*
 * Loads a JSON catalogue and hands out its list items as CatalogueEntry objects. Load reads the
 * text and passes it to Parse, which checks the syntax and the outer object before Entries can be
 * called. The entries refer into mJson, so the CatalogueFile must stay alive while they are in
 * use.
 */
#include "comic/CatalogueFile.h"

#include <stdexcept>

#include "platform/engine/Files.h"

CatalogueFile CatalogueFile::Load(const std::filesystem::path& path) {
    auto text = engine::Files::ReadText(path, 64u << 20);
    if (!text)
        throw std::runtime_error("The catalogue " + path.string() +
                                 " cannot be read. Check that the content folder is installed completely.");
    // Only the last path component is kept, so later messages show the file name without its
    // folder.
    return Parse(*text, path.filename().string());
}

CatalogueFile CatalogueFile::Parse(const std::string& text, std::string fileName) {
    CatalogueFile file;
    file.mFileName = std::move(fileName);
    try {
        file.mJson = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file.mFileName + ": the file is not valid JSON (" + e.what() +
                                 "). Fix the syntax at that byte.");
    }
    if (!file.mJson.is_object())
        throw std::runtime_error(file.mFileName +
                                 ": the file is not a JSON object. Write it as {\"about\": ..., ...}.");
    return file;
}

std::vector<CatalogueEntry> CatalogueFile::Entries(const std::string& listField, const std::string& keyField) const {
    auto it = mJson.find(listField);
    // An empty array is accepted and gives no entries; an absent list or another type throws.
    if (it == mJson.end() || !it->is_array())
        throw std::runtime_error(mFileName + ": the list \"" + listField + "\" is missing. Add \"" + listField +
                                 "\": [ ... ] with the catalogue's entries.");
    std::vector<CatalogueEntry> entries;
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& e = (*it)[i];
        // The position, such as "stickers[2]", stays the label when the key is absent or no text,
        // so the constructor can still name an item that is not an object.
        std::string label = listField + "[" + std::to_string(i) + "]";
        if (e.is_object()) {
            auto k = e.find(keyField);
            if (k != e.end() && k->is_string())
                label = k->get<std::string>();
        }
        entries.emplace_back(e, mFileName, label);
    }
    return entries;
}
