#pragma once
// The one exception that reading an MS-NRBF stream throws: the stream is truncated, corrupt, hostile or holds
// another kind of object graph than the caller asked for. The message names what is wrong and the byte offset.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace serialization {

class FormatError : public std::runtime_error {
public:
    FormatError(const std::string& what, uint64_t offset);
    // A file that could not be read at all: the message has no offset.
    explicit FormatError(const std::string& what);

    // Byte offset in the stream of the record or value at fault.
    uint64_t offset() const { return mOffset; }
    // The message without the offset.
    const std::string& detail() const { return mDetail; }

private:
    std::string mDetail;
    uint64_t mOffset;
};

}  // namespace serialization
