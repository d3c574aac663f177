#pragma once
// Writes an object graph as one MS-NRBF stream, record for record as the .NET runtime's binary formatter writes
// the same classes: one id counter for objects, strings, arrays and libraries (the root is 1); value-type class
// nodes (enumerations) written inline with negative ids; other objects by reference, from a first-in first-out
// queue in the order first met; class metadata once per class, repeats as ClassWithId; strings inline where first
// met; null runs in one-dimensional arrays merged; then the message-end record.
#include <cstdint>
#include <vector>

#include "platform/serialization/Graph.h"

namespace serialization {

class Writer {
public:
    // Throws std::invalid_argument for a graph that no stream can hold (a primitive that does not match its
    // member's type, an array of more than one dimension, a value type that contains itself).
    static std::vector<uint8_t> Write(const Graph& graph);
};

}  // namespace serialization
