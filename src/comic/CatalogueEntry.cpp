/*
 * Reads typed values out of one JSON object and turns a mismatch into an exception that tells the
 * content writer what to change. The optional readers share one path: Has picks between the
 * fallback and the stored value, Get fetches it, a type test guards the conversion, and Fail
 * throws when the test does not hold. RequiredString, RequiredInt and RequiredResourcePath call
 * Require first and then the optional reader, which keeps the type rules in one place. An entry
 * holds a reference to its JSON, so the document owning that JSON must outlive the entry and its
 * children.
 */
#include "comic/CatalogueEntry.h"

#include <algorithm>

CatalogueEntry::CatalogueEntry(const nlohmann::json& aJson, std::string aFile, std::string aLabel)
    : mJson(aJson), mFile(std::move(aFile)), mLabel(std::move(aLabel)) {
    // The message uses the members because the parameters have already been moved from.
    if (!mJson.is_object())
        throw std::runtime_error(mFile + ", entry \"" + mLabel + "\": the entry is not an object. Write it as {...}.");
}

// Adds the full stop after `problem` itself, so callers pass it without one: "is missing" becomes:
// a.json, entry "Star", field "size": is missing. Add the field to the entry. Since it never
// returns, code after a failed test can rely on the test having held.
void CatalogueEntry::Fail(std::string_view field, std::string_view problem, std::string_view fix) const {
    throw std::runtime_error(mFile + ", entry \"" + mLabel + "\", field \"" + std::string(field) +
                             "\": " + std::string(problem) + ". " + std::string(fix));
}

// A null value counts as absent: "size": null gives the default in an optional reader and makes
// Require throw.
bool CatalogueEntry::Has(std::string_view field) const {
    auto it = mJson.find(field);
    return it != mJson.end() && !it->is_null();
}

// Call only after Has or Require has succeeded; for an absent field `find` yields the end
// iterator, which must not be dereferenced.
const nlohmann::json& CatalogueEntry::Get(std::string_view field) const {
    return *mJson.find(field);
}

const nlohmann::json& CatalogueEntry::Require(std::string_view field) const {
    if (!Has(field))
        Fail(field, "is missing", "Add the field to the entry.");
    return Get(field);
}

void CatalogueEntry::AllowOnly(std::initializer_list<std::string_view> fields) const {
    // Checks names and not values, so a field set to null must be listed too.
    for (auto it = mJson.begin(); it != mJson.end(); ++it)
        if (std::find(fields.begin(), fields.end(), it.key()) == fields.end()) {
            std::string known;
            for (auto f : fields)
                known += (known.empty() ? "" : ", ") + std::string(f);
            Fail(it.key(), "is not a field of this catalogue", "Check its spelling; the fields are: " + known + ".");
        }
}

std::string CatalogueEntry::String(std::string_view field, std::string aDefault) const {
    if (!Has(field))
        return aDefault;
    const auto& v = Get(field);
    if (!v.is_string())
        Fail(field, "is not a text", "Write it in double quotes.");
    return v.get<std::string>();
}

// Require throws for an absent field, so the {} fallback is never returned; an empty text in the
// file still counts as present.
std::string CatalogueEntry::RequiredString(std::string_view field) const {
    Require(field);
    return String(field, {});
}

// The checks apply to text from the entry; `aDefault` is returned unchecked, so callers must pass
// a proper path themselves.
std::string CatalogueEntry::ResourcePath(std::string_view field, std::string aDefault) const {
    if (!Has(field))
        return aDefault;
    std::string path = String(field, {});
    const std::string fix = "Write a path inside the content folder, like \"stickers/star.svg\".";
    if (!path.empty() && path[0] == '/')
        Fail(field, "\"" + path + "\" is an absolute path", fix);
    if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos)
        Fail(field, "\"" + path + "\" holds a backslash or a zero byte", fix);
    // Compares whole segments, so "a/../b" fails at its second segment while "a..b/c" passes. The
    // loop also runs with `start` equal to the size, which covers an empty path or the empty
    // segment after a trailing slash; both are accepted.
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            Fail(field, "\"" + path + "\" leaves the content folder (\"..\")", fix);
        start = end + 1;
    }
    return path;
}

std::string CatalogueEntry::RequiredResourcePath(std::string_view field) const {
    Require(field);
    return ResourcePath(field, {});
}

bool CatalogueEntry::Bool(std::string_view field, bool aDefault) const {
    if (!Has(field))
        return aDefault;
    const auto& v = Get(field);
    if (!v.is_boolean())
        Fail(field, "is not true or false", "Write true or false without quotes.");
    return v.get<bool>();
}

int CatalogueEntry::Int(std::string_view field, int aDefault) const {
    if (!Has(field))
        return aDefault;
    const auto& v = Get(field);
    // The JSON type decides, not the value: 3.0 is stored as a floating-point number and is
    // refused.
    if (!v.is_number_integer())
        Fail(field, "is not a whole number", "Write a whole number without quotes.");
    int64_t n = v.get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX)
        Fail(field, "is out of the 32-bit range", "Use a smaller number.");
    return static_cast<int>(n);
}

int CatalogueEntry::RequiredInt(std::string_view field) const {
    Require(field);
    return Int(field, 0);
}

float CatalogueEntry::Float(std::string_view field, float aDefault) const {
    if (!Has(field))
        return aDefault;
    const auto& v = Get(field);
    // Whole numbers are accepted too, so 2 reads as 2.0f.
    if (!v.is_number())
        Fail(field, "is not a number", "Write a number without quotes.");
    return v.get<float>();
}

engine::Color CatalogueEntry::Color(std::string_view field, engine::Color aDefault) const {
    if (!Has(field))
        return aDefault;
    const auto& v = Get(field);
    engine::Color c;
    // A text that does not parse, an array of the wrong length and any other type all fall through
    // to the last Fail, which lists the accepted forms.
    if (v.is_string()) {
        if (engine::Color::TryParseHtml(v.get<std::string>().c_str(), c))
            return c;
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
               std::all_of(v.begin(), v.end(), [](const auto& x) { return x.is_number(); })) {
        // Alpha is 1 when left out: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
        c = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
        // Both limits are inclusive and hold for alpha as well as the colour channels.
        bool sane = std::all_of(v.begin(), v.end(), [](const auto& x) {
            float f = x.template get<float>();
            return f >= 0.0f && f <= 4.0f;
        });
        if (!sane)
            Fail(field, "has a channel outside 0..4", "Write channels from 0 to 1 (up to 4 to brighten).");
        return c;
    }
    Fail(field, "is not a colour", "Write \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a] with channels from 0 to 1.");
}

engine::Rect CatalogueEntry::Rect(std::string_view field) const {
    const auto& v = Require(field);
    if (!v.is_array() || v.size() != 4 || !std::all_of(v.begin(), v.end(), [](const auto& x) { return x.is_number(); }))
        Fail(field, "is not a rectangle", "Write [x, y, width, height].");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

std::vector<engine::Vector2> CatalogueEntry::Points(std::string_view field) const {
    std::vector<engine::Vector2> out;
    if (!Has(field))
        return out;
    const auto& v = Get(field);
    if (!v.is_array())
        Fail(field, "is not a list of points", "Write [[x, y], [x, y], ...].");
    // One bad item throws, so a caller never gets a partly filled list.
    for (const auto& p : v) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            Fail(field, "holds something that is not a point", "Write every point as [x, y].");
        out.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    return out;
}

std::vector<std::string> CatalogueEntry::StringList(std::string_view field) const {
    std::vector<std::string> out;
    if (!Has(field))
        return out;
    const auto& v = Get(field);
    if (!v.is_array())
        Fail(field, "is not a list", "Write a list of texts: [\"a\", \"b\"].");
    for (const auto& s : v) {
        if (!s.is_string())
            Fail(field, "holds something that is not a text", "Write every item in double quotes.");
        out.push_back(s.get<std::string>());
    }
    return out;
}

std::vector<CatalogueEntry> CatalogueEntry::Children(std::string_view field) const {
    std::vector<CatalogueEntry> out;
    if (!Has(field))
        return out;
    const auto& v = Get(field);
    if (!v.is_array())
        Fail(field, "is not a list", "Write a list of entries: [{...}, {...}].");
    for (size_t i = 0; i < v.size(); ++i) {
        // The label grows with each level: item 1 of "frames" in entry "Pop" is "Pop/frames[1]",
        // so an error deep in the file can be traced to its place.
        std::string label = mLabel + "/" + std::string(field) + "[" + std::to_string(i) + "]";
        // Tested before the child is built, so the error names this entry and field with the
        // item's position.
        if (!v[i].is_object())
            Fail(field, "item " + std::to_string(i) + " is not an object", "Write every item as {...}.");
        out.emplace_back(v[i], mFile, label);
    }
    return out;
}
