#pragma once
// The durable queue of analytics events waiting for upload: one JSON object per line in a file of the data
// folder. New events are appended (and flushed to disk) one line at a time; accepted events are removed by
// rewriting the file atomically. A damaged line (a crash in the middle of an append) is skipped and dropped.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace analytics {

struct QueuedEvent {
    uint64_t id = 0;
    std::string json;  // the whole record, as stored
};

class EventQueue {
public:
    explicit EventQueue(std::filesystem::path file, size_t maxEvents = 10000);

    // Reads what an earlier run left. Returns the number of damaged lines dropped.
    size_t Open();
    // Gives the record the next id (field "id"), appends it and returns the id; 0 when it could not be stored.
    uint64_t Append(nlohmann::ordered_json record);
    // The oldest `max` events.
    std::vector<QueuedEvent> Peek(size_t max) const;
    // Drops these events and rewrites the file.
    void Remove(const std::vector<uint64_t>& ids);

    size_t size() const { return mEvents.size(); }
    bool empty() const { return mEvents.empty(); }
    const std::filesystem::path& file() const { return mFile; }

private:
    bool Rewrite();
    std::filesystem::path mFile;
    size_t mMaxEvents;
    std::vector<QueuedEvent> mEvents;
    uint64_t mNextId = 1;
    bool mOpened = false;
};

}  // namespace analytics
