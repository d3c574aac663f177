/*
 * Builds the name and value table of an enumeration from the text of its declaration and looks
 * members up in it. The constructor splits the text at commas, trims each item, and either reads
 * its explicit value with ParseLiteral or counts on from the previous member. `names` and `values`
 * stay parallel in declaration order, while `order` holds indices into them. Lookups scan from the
 * front, so among members sharing a value the first declared name is returned.
 */
#include "platform/engine/Enum.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace engine::detail {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

int64_t ParseLiteral(std::string_view typeName, std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text = Trim(text.substr(1));
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text must be consumed: "1 << 3" stops at the first space and throws.
    if (ec != std::errc() || end != text.data() + text.size()) {
        throw std::logic_error("Enumeration " + std::string(typeName) + ": the value '" + std::string(text) +
                               "' is not an integer literal; QCM_ENUM needs literal values");
    }
    return negative ? -value : value;
}

}  // namespace

EnumTable::EnumTable(std::string_view name, std::string_view declaration) : typeName(name) {
    int64_t next = 0;
    size_t start = 0;
    while (start <= declaration.size()) {
        size_t comma = declaration.find(',', start);
        if (comma == std::string_view::npos)
            comma = declaration.size();
        std::string_view item = Trim(declaration.substr(start, comma - start));
        start = comma + 1;
        // Skips the empty piece that a trailing comma leaves.
        if (item.empty())
            continue;
        size_t eq = item.find('=');
        // Without a '=', `eq` is npos and substr takes the whole item as the name.
        std::string_view member = Trim(item.substr(0, eq));
        int64_t value = eq == std::string_view::npos ? next : ParseLiteral(name, item.substr(eq + 1));
        names.emplace_back(member);
        values.push_back(value);
        // For "A, B = 5, C" the values become 0, 5 and 6.
        next = value + 1;
    }
    order.resize(names.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Enumeration order: ascending as unsigned 32-bit numbers; members sharing a value keep declaration order.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        // The cast turns -1 into 4294967295, so it sorts after 999.
        return static_cast<uint32_t>(values[a]) < static_cast<uint32_t>(values[b]);
    });
}

const std::string* EnumTable::NameOf(int64_t value) const {
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] == value)
            return &names[i];
    }
    return nullptr;
}

std::optional<int64_t> EnumTable::ValueOf(std::string_view name) const {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name)
            return values[i];
    }
    return std::nullopt;
}

}  // namespace engine::detail
