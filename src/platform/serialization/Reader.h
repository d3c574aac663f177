#pragma once
// Reads one MS-NRBF stream into an object graph. It accepts every way the format allows of writing a graph of
// classes, strings and arrays (typed and untyped class records, repeats by id, inline or referenced objects,
// single or merged nulls, any library names) and stops at the message-end record, so bytes after it are ignored.
//
// Anything truncated, corrupt or hostile throws FormatError with the byte offset. The reader never reads past
// its input, allocates only what the bytes read so far can describe, and nests at most `kMaxDepth` records.
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/serialization/FormatError.h"
#include "platform/serialization/Graph.h"

namespace serialization {

class Reader {
public:
    static constexpr int kMaxDepth = 64;

    // Reads a stream held in memory; byte arrays are copied into the graph.
    static Graph Read(std::span<const uint8_t> data);

    // Reads a stream from a file; byte arrays go from the file straight into their nodes, copied once.
    // A file that cannot be opened or read also throws FormatError.
    static Graph ReadFile(const std::filesystem::path& path);
};

}  // namespace serialization
