#pragma once
// Keyframed tracks and timed events over a length of time; looping or played once (holding its last pose).
// Clips are immutable once built and shared between controllers and copies.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimationEvent.h"
#include "platform/animation/AnimationTrack.h"

namespace animation {

struct AnimationClip {
    std::string name;
    float length = 0;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace animation
