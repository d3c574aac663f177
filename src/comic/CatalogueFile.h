#pragma once
// A content catalogue file (JSON): an object with an "about" text and one list of entries. Reading an
// enum-keyed catalogue checks that every member of the enumeration has exactly one entry and returns the keys
// and records in enumeration order, the two parallel lists an enum-keyed map is configured with.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "comic/CatalogueEntry.h"
#include "platform/engine/Enum.h"

class CatalogueFile {
public:
    // Throws when the file cannot be read or is not valid JSON, naming the file and the place of the error.
    static CatalogueFile Load(const std::filesystem::path& path);
    static CatalogueFile Parse(const std::string& text, std::string fileName);

    const std::string& fileName() const { return mFileName; }
    const nlohmann::json& json() const { return mJson; }

    // The entries of the list `listField`, each labelled by its `keyField` text (or its position).
    std::vector<CatalogueEntry> Entries(const std::string& listField, const std::string& keyField) const;

    // One record per member of E, in enumeration order. Throws for a missing, unknown or repeated member.
    template <class E, class V>
    std::pair<std::vector<E>, std::vector<V>> ReadEnumCatalogue(
        const std::string& listField, const std::string& keyField,
        const std::function<V(const CatalogueEntry&)>& read) const {
        const auto& members = engine::Enum<E>::Values();
        std::vector<std::optional<V>> found(members.size());
        for (const CatalogueEntry& entry : Entries(listField, keyField)) {
            E key = entry.RequiredEnum<E>(keyField);
            size_t slot = 0;
            while (members[slot] != key)
                ++slot;
            if (found[slot])
                entry.Fail(keyField, "names a member that already has an entry", "Keep one entry per member.");
            found[slot] = read(entry);
        }
        std::pair<std::vector<E>, std::vector<V>> lists;
        for (size_t i = 0; i < members.size(); ++i) {
            if (!found[i])
                throw std::runtime_error(mFileName + ", list \"" + listField + "\": there is no entry for " +
                                         engine::Enum<E>::TypeName() + "." + engine::Enum<E>::Name(members[i]) +
                                         ". Add an entry with \"" + keyField + "\": \"" +
                                         engine::Enum<E>::Name(members[i]) + "\"; every member needs one.");
            lists.first.push_back(members[i]);
            lists.second.push_back(std::move(*found[i]));
        }
        return lists;
    }

private:
    nlohmann::json mJson;
    std::string mFileName;
};
