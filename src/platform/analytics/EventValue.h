#pragma once
// One value of an analytics event: the kinds the collector understands (text, whole numbers, floats, flags).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace analytics {

class EventValue {
public:
    using Storage = std::variant<std::string, int32_t, int64_t, float, double, bool>;

    EventValue() : mValue(std::string()) {}
    EventValue(std::string v) : mValue(std::move(v)) {}             // NOLINT: values read like literals at call sites
    EventValue(std::string_view v) : mValue(std::string(v)) {}      // NOLINT
    EventValue(const char* v) : mValue(std::string(v ? v : "")) {}  // NOLINT: never a bool
    EventValue(int32_t v) : mValue(v) {}                            // NOLINT
    EventValue(int64_t v) : mValue(v) {}                            // NOLINT
    EventValue(float v) : mValue(v) {}                              // NOLINT
    EventValue(double v) : mValue(v) {}                             // NOLINT
    EventValue(bool v) : mValue(v) {}                               // NOLINT

    const Storage& storage() const { return mValue; }
    template <class T>
    bool Is() const {
        return std::holds_alternative<T>(mValue);
    }
    template <class T>
    const T& As() const {
        return std::get<T>(mValue);
    }
    // The name of the kind held ("string", "int", "long", "float", "double", "bool").
    std::string_view KindName() const;

    bool operator==(const EventValue&) const = default;

private:
    Storage mValue;
};

}  // namespace analytics
