#pragma once
// Enumerations with reflection. Declare one with
//
//     QCM_ENUM(EScreenLayers, int32_t, Back, Main, Loading, Popup, Overlay, Top)
//     QCM_ENUM(EUnlocks, int32_t, UnlockName0, UnlockName1, NoUnlock = 999, UnlockNameTest = -1)
//
// and ask `engine::Enum<EScreenLayers>` for all values in enumeration order (ascending as unsigned 32-bit
// numbers, so -1 comes last), a member's name, or the value of a name. Explicit values must be integer
// literals (decimal or hexadecimal, optionally negative); the others count on from the previous one, as in C++.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {

// Names and values of one enumeration, parsed once from the text of its declaration.
struct EnumTable {
    std::vector<std::string> names;  // in declaration order
    std::vector<int64_t> values;     // in declaration order
    std::vector<size_t> order;       // declaration indices sorted into enumeration order
    std::string typeName;

    EnumTable(std::string_view typeName, std::string_view declaration);
    const std::string* NameOf(int64_t value) const;
    std::optional<int64_t> ValueOf(std::string_view name) const;
};

}  // namespace detail

// Reflection over an enumeration declared with QCM_ENUM.
template <class E>
struct Enum {
    static_assert(std::is_enum_v<E>, "Enum<E> needs an enumeration declared with QCM_ENUM");
    using Underlying = std::underlying_type_t<E>;

    // All values, in enumeration order.
    static const std::vector<E>& Values() {
        static const std::vector<E> values = [] {
            const auto& t = Table();
            std::vector<E> v;
            v.reserve(t.order.size());
            for (size_t i : t.order)
                v.push_back(static_cast<E>(t.values[i]));
            return v;
        }();
        return values;
    }

    // The member name of a value, or its number as text when the value is not a member.
    static std::string Name(E value) {
        const std::string* n = Table().NameOf(static_cast<int64_t>(static_cast<Underlying>(value)));
        return n ? *n : std::to_string(static_cast<int64_t>(static_cast<Underlying>(value)));
    }

    static bool IsDefined(E value) {
        return Table().NameOf(static_cast<int64_t>(static_cast<Underlying>(value))) != nullptr;
    }

    static std::optional<E> Parse(std::string_view name) {
        auto v = Table().ValueOf(name);
        if (!v)
            return std::nullopt;
        return static_cast<E>(static_cast<Underlying>(*v));
    }

    static size_t Count() { return Table().names.size(); }
    static const std::string& TypeName() { return Table().typeName; }

private:
    static const detail::EnumTable& Table() { return QcmEnumTable(E{}); }
};

template <class E>
constexpr auto ToInt(E e) {
    return static_cast<std::underlying_type_t<E>>(e);
}

}  // namespace engine

#define QCM_ENUM(Name, Underlying, ...)                                      \
    enum class Name : Underlying { __VA_ARGS__ };                            \
    inline const ::engine::detail::EnumTable& QcmEnumTable(Name) {           \
        static const ::engine::detail::EnumTable table(#Name, #__VA_ARGS__); \
        return table;                                                        \
    }
