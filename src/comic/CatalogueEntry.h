#pragma once
// One entry of a content catalogue file, read field by field. Every problem throws std::runtime_error naming the
// file, the entry and the field, with what is wrong and what to write instead: content errors stop start-up.
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Color.h"
#include "platform/engine/Enum.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"

class CatalogueEntry {
public:
    CatalogueEntry(const nlohmann::json& aJson, std::string aFile, std::string aLabel);

    const std::string& file() const { return mFile; }
    const std::string& label() const { return mLabel; }
    const nlohmann::json& json() const { return mJson; }
    bool Has(std::string_view field) const;

    // Throws when the entry has a field that is not listed (a misspelt field would otherwise be ignored).
    void AllowOnly(std::initializer_list<std::string_view> fields) const;

    std::string String(std::string_view field, std::string aDefault) const;
    std::string RequiredString(std::string_view field) const;
    // A path of a resource inside the content folder ("stickers/star.svg", "Sounds/Pop"): relative, without ".."
    // and without backslashes, so content can never reach a file outside the folder.
    std::string ResourcePath(std::string_view field, std::string aDefault) const;
    std::string RequiredResourcePath(std::string_view field) const;
    bool Bool(std::string_view field, bool aDefault) const;
    int Int(std::string_view field, int aDefault) const;
    int RequiredInt(std::string_view field) const;
    float Float(std::string_view field, float aDefault) const;
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with channels as numbers (0..1, more to brighten).
    engine::Color Color(std::string_view field, engine::Color aDefault) const;
    // [x, y, width, height].
    engine::Rect Rect(std::string_view field) const;
    // [[x, y], ...].
    std::vector<engine::Vector2> Points(std::string_view field) const;
    std::vector<std::string> StringList(std::string_view field) const;
    // Entries of an array of objects, labelled "<this label>/<field>[i]".
    std::vector<CatalogueEntry> Children(std::string_view field) const;

    // A member name of E. `allowZero` also accepts the number 0 for fields where 0 means "none" and is no member.
    template <class E>
    E Enum(std::string_view field, E aDefault, bool allowZero = false) const {
        if (!Has(field))
            return aDefault;
        return ToEnum<E>(Get(field), field, allowZero);
    }
    template <class E>
    E RequiredEnum(std::string_view field) const {
        return ToEnum<E>(Require(field), field, false);
    }
    template <class E>
    std::vector<E> EnumList(std::string_view field) const {
        std::vector<E> out;
        const auto& a = Require(field);
        if (!a.is_array())
            Fail(field, "is not a list", "Write a list of " + engine::Enum<E>::TypeName() + " names.");
        for (const auto& v : a)
            out.push_back(ToEnum<E>(v, field, false));
        return out;
    }

    [[noreturn]] void Fail(std::string_view field, std::string_view problem, std::string_view fix) const;

private:
    const nlohmann::json& Get(std::string_view field) const;
    const nlohmann::json& Require(std::string_view field) const;

    template <class E>
    E ToEnum(const nlohmann::json& v, std::string_view field, bool allowZero) const {
        if (allowZero && v.is_number_integer() && v.get<int64_t>() == 0)
            return static_cast<E>(0);
        if (v.is_string()) {
            auto e = engine::Enum<E>::Parse(v.get<std::string>());
            if (e)
                return *e;
            Fail(field, "\"" + v.get<std::string>() + "\" is not a member of " + engine::Enum<E>::TypeName(),
                 "Use one of the member names of " + engine::Enum<E>::TypeName() + ".");
        }
        Fail(field, "is not a member name",
             "Write the name of a " + engine::Enum<E>::TypeName() + " member in quotes.");
    }

    const nlohmann::json& mJson;
    std::string mFile;
    std::string mLabel;
};
