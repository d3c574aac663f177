/*
 * Keeps one event's properties in a plain vector searched from front to back, so every lookup
 * costs a linear scan; the constructor goes through Set, so a key repeated in the list keeps its
 * first position and takes the last value.
 */
#include "platform/analytics/EventProperties.h"

#include <algorithm>

namespace analytics {

EventProperties::EventProperties(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries)
        Set(e.first, e.second);
}

void EventProperties::Set(std::string key, EventValue value) {
    for (Entry& e : mEntries) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    mEntries.emplace_back(std::move(key), std::move(value));
}

const EventValue* EventProperties::Find(std::string_view key) const {
    for (const Entry& e : mEntries) {
        if (e.first == key)
            return &e.second;
    }
    return nullptr;
}

bool EventProperties::Remove(std::string_view key) {
    auto it = std::find_if(mEntries.begin(), mEntries.end(), [key](const Entry& e) { return e.first == key; });
    if (it == mEntries.end())
        return false;
    // Erasing shifts the later entries down, which keeps their order but invalidates pointers from
    // an earlier Find.
    mEntries.erase(it);
    return true;
}

}  // namespace analytics
