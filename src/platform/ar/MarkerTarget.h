#pragma once
// A marker that has come into view: its instance id (the tag id) and where it was seen.
#include "platform/ar/InstanceId.h"
#include "platform/ar/TagDetection.h"

namespace ar {

struct MarkerTarget {
    InstanceId instanceId;
    TagDetection detection;
    double time = 0;  // game time of the picture it was seen in
};

}  // namespace ar
