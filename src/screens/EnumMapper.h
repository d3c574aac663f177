#pragma once
// A configured catalogue keyed by an enumeration: two parallel stored lists (keys and values) that are kept in
// step with the enumeration, plus a lookup table built after loading. Concrete maps derive from it and fix the
// two type parameters. The empty value of a slot is TValue{} (no object for pointer values, a zeroed record).
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Enum.h"

template <class TEnum, class TValue>
class EnumMapper {
public:
    using KeyType = TEnum;
    using ValueType = TValue;

    // The keys as edited, and the values paired with them by position.
    std::vector<TEnum> m_SerializedT;
    std::vector<TValue> m_SerializedU;

    // The value stored for `key`; throws std::out_of_range naming the enumeration and the value when absent.
    const TValue& operator[](TEnum key) const {
        auto it = m_Mapping.find(key);
        if (it == m_Mapping.end()) {
            throw std::out_of_range("The given key '" + engine::Enum<TEnum>::Name(key) +
                                    "' was not present in the map of " + engine::Enum<TEnum>::TypeName() + ".");
        }
        return it->second;
    }

    bool ContainsKey(TEnum key) const { return m_Mapping.find(key) != m_Mapping.end(); }
    size_t Count() const { return m_Mapping.size(); }

    // Drops keys the enumeration no longer has (with their values), adds missing keys with empty values at
    // their place in enumeration order, and trims or pads the values to the number of keys.
    void UpdateFromEnum() {
        const std::vector<TEnum>& values = engine::Enum<TEnum>::Values();
        auto isValue = [&values](TEnum k) { return std::find(values.begin(), values.end(), k) != values.end(); };

        const std::vector<TEnum> stored = m_SerializedT;
        for (TEnum key : stored) {
            if (isValue(key))
                continue;
            auto pos =
                static_cast<size_t>(std::find(m_SerializedT.begin(), m_SerializedT.end(), key) - m_SerializedT.begin());
            m_SerializedT.erase(m_SerializedT.begin() + static_cast<std::ptrdiff_t>(pos));
            if (pos < m_SerializedU.size())
                m_SerializedU.erase(m_SerializedU.begin() + static_cast<std::ptrdiff_t>(pos));
        }

        for (size_t index = 0; index < values.size(); ++index) {
            if (std::find(m_SerializedT.begin(), m_SerializedT.end(), values[index]) != m_SerializedT.end())
                continue;
            m_SerializedT.insert(m_SerializedT.begin() + static_cast<std::ptrdiff_t>(index), values[index]);
            if (index < m_SerializedU.size()) {
                m_SerializedU.insert(m_SerializedU.begin() + static_cast<std::ptrdiff_t>(index), TValue{});
            } else {
                m_SerializedU.push_back(TValue{});
            }
        }

        m_SerializedU.resize(m_SerializedT.size());
    }

    // Runs after the stored lists have been loaded: reconciles them and rebuilds the lookup. A key stored twice
    // is invalid data: the build stops there with std::invalid_argument, leaving the later keys without entry.
    void OnAfterDeserialize() {
        UpdateFromEnum();
        m_Mapping.clear();
        m_Mapping.reserve(m_SerializedT.size());
        for (size_t i = 0; i < m_SerializedT.size(); ++i) {
            if (!m_Mapping.emplace(m_SerializedT[i], m_SerializedU[i]).second) {
                throw std::invalid_argument("An item with the same key has already been added. Key: " +
                                            engine::Enum<TEnum>::Name(m_SerializedT[i]) + " in " +
                                            engine::Enum<TEnum>::TypeName());
            }
        }
    }

    // Runs before the lists are stored; nothing to do, the lists are the stored form.
    void OnBeforeSerialize() {}

protected:
    // The lookup table, built by OnAfterDeserialize.
    std::unordered_map<TEnum, TValue> m_Mapping;
};
