/*
 * Names the held kind by variant index, so kNames must follow Storage's order.
 */
#include "platform/analytics/EventValue.h"

namespace analytics {

std::string_view EventValue::KindName() const {
    static constexpr std::string_view kNames[] = {"string", "int", "long", "float", "double", "bool"};
    return kNames[mValue.index()];
}

}  // namespace analytics
