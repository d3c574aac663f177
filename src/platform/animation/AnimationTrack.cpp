/*
 * Samples a keyframed track by finding the two keys around a time and blending all four channels
 * between them.
 */
#include "platform/animation/AnimationTrack.h"

#include <algorithm>

namespace animation {

TrackValue AnimationTrack::Evaluate(float time) const {
    if (keys.empty())
        return {};
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The early returns leave a time strictly between the first and last key, so both neighbours
    // exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (interpolation == Interpolation::Constant)
        return a.value;
    float span = b.time - a.time;
    float t = span > 0 ? (time - a.time) / span : 1.0f;
    // Smoothstep: a quarter of the way, 0.25, becomes 0.15625.
    if (interpolation == Interpolation::EaseInOut)
        t = t * t * (3 - 2 * t);
    auto lerp = [t](float u, float v) { return u + (v - u) * t; };
    return {lerp(a.value.x, b.value.x), lerp(a.value.y, b.value.y), lerp(a.value.z, b.value.z),
            lerp(a.value.w, b.value.w)};
}

}  // namespace animation
