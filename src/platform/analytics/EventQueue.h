#pragma once
// The durable queue of analytics events waiting for upload: one JSON object per line in a file of the data
// folder. New events are appended (and flushed to disk) one line at a time; accepted events are removed by
// rewriting the file atomically. The queue is bounded: an event larger than `maxEventBytes` is refused, and past
// `maxEvents` or `maxFileBytes` the oldest events are dropped (with a count in the log), an eighth of the limit at a
// time, so that a full queue is rewritten once per batch and appended to in between. A line that cannot be read (a
// crash in the middle of an append, a hand edit) is set aside in "<queue>.bad" for a person to look at, which keeps
// at most `maxBadFileBytes`. The queue's folder and file are never reached through a link.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/FolderHandle.h"

namespace analytics {

struct QueuedEvent {
    uint64_t id = 0;
    std::string json;  // the whole record, as stored
};

class EventQueue {
public:
    struct Limits {
        size_t maxEvents = 10000;
        size_t maxEventBytes = 64u << 10;     // one stored line, without its newline
        uint64_t maxFileBytes = 8u << 20;     // the whole file
        uint64_t maxBadFileBytes = 1u << 20;  // the ".bad" file, over all runs
    };

    explicit EventQueue(std::filesystem::path file, Limits limits);
    explicit EventQueue(std::filesystem::path file) : EventQueue(std::move(file), Limits{}) {}

    // Reads what an earlier run left, in memory bounded by the limits whatever the file holds. Returns the number
    // of lines that could not be read (they are appended to the ".bad" file, cut to `maxEventBytes`).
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
    std::filesystem::path badFile() const;

private:
    class LineReader;

    bool Rewrite();
    // Once either limit is passed, drops the oldest events until both hold again (with `batch`, until both are an
    // eighth below them); returns how many went.
    size_t Trim(bool batch);
    void Keep(uint64_t id, std::string line);
    // Opens the queue's folder (making it when `create`); false when there is none or it cannot be used.
    bool OpenFolder(bool create);

    std::filesystem::path mFile;
    std::string mName;  // the file's name in its folder
    engine::FolderHandle mFolder;
    Limits mLimits;
    std::deque<QueuedEvent> mEvents;
    uint64_t mBytes = 0;  // of the stored lines, newlines included
    uint64_t mNextId = 1;
    bool mOpened = false;
    bool mKeepFile = false;  // the file could not be read nor set aside: it is left alone, events are not stored
};

}  // namespace analytics
