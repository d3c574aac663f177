/*
 * Builds the message, with the byte offset appended when one is given, and keeps the bare text for
 * rewrapping.
 */
#include "platform/serialization/FormatError.h"

namespace serialization {

FormatError::FormatError(const std::string& what, uint64_t offset)
    : std::runtime_error(what + " (at byte offset " + std::to_string(offset) + ")"), mDetail(what), mOffset(offset) {}

FormatError::FormatError(const std::string& what) : std::runtime_error(what), mDetail(what), mOffset(0) {}

}  // namespace serialization
