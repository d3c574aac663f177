#pragma once
// The identity of a detected target as the marker SDK hands it over: its data type and value. Our tags always
// carry a numeric id; the other types exist for targets of other kinds.
#include <cstdint>
#include <string>

namespace ar {

enum class InstanceIdDataType { Numeric, String, Data };

struct InstanceId {
    InstanceIdDataType DataType = InstanceIdDataType::Numeric;
    uint64_t NumericValue = 0;
    std::string StringValue;
};

}  // namespace ar
