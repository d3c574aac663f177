#pragma once
// The key/value map of one analytics event. Keys keep the order in which they were first added, because the
// collector shows them in that order.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/analytics/EventValue.h"

namespace analytics {

class EventProperties {
public:
    using Entry = std::pair<std::string, EventValue>;

    EventProperties() = default;
    EventProperties(std::initializer_list<Entry> entries);

    // Adds the key, or replaces its value in place when it is already there.
    void Set(std::string key, EventValue value);
    // The value of `key`, or nullptr.
    const EventValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    bool Remove(std::string_view key);

    const std::vector<Entry>& entries() const { return mEntries; }
    size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    auto begin() const { return mEntries.begin(); }
    auto end() const { return mEntries.end(); }

    bool operator==(const EventProperties&) const = default;

private:
    std::vector<Entry> mEntries;
};

}  // namespace analytics
