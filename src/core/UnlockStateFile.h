#pragma once
// The unlock-state file ("qmccs.dat" in the data folder): one MS-NRBF stream of a .NET generic list of SaveData
// records, built by appending them one by one (so 41 records sit in 64 slots).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "core/SaveData.h"
#include "platform/serialization/Graph.h"

class UnlockStateFile {
public:
    // One record per EUnlocks value in the file's order (UnlockName0 ... UnlockName38, NoUnlock, UnlockNameTest),
    // named after the value, with the unlocked flag that `unlocked` gives for it.
    static std::vector<SaveData> RecordsFor(const std::function<bool(EUnlocks)>& unlocked);

    static std::vector<uint8_t> Encode(const std::vector<SaveData>& records);
    // Throws serialization::FormatError for anything but a list of SaveData.
    static std::vector<SaveData> Decode(std::span<const uint8_t> bytes);
    // The records of a graph already read (throws like Decode).
    static std::vector<SaveData> FromGraph(serialization::Graph& graph);

    // Writes the whole file anew (beside the old one, then renamed over it). Returns false (and logs why) on
    // failure.
    static bool Write(const std::filesystem::path& path, const std::vector<SaveData>& records);
    // Reads the records in file order; throws serialization::FormatError when the file cannot be read or holds
    // no list of SaveData. Bytes after the stream's end record are ignored.
    static std::vector<SaveData> Read(const std::filesystem::path& path);
};
