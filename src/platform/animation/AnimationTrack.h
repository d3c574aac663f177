#pragma once
// One animated property of one object below the animator (found by its path of names, "" for the animator's
// own object), as keyframes over the clip's time. Values carry up to four channels (x, y, z, w or r, g, b, a).
#include <string>
#include <vector>

namespace animation {

enum class TrackProperty {
    LocalPosition,     // x, y, z
    AnchoredPosition,  // x, y of a RectTransform
    LocalScale,        // x, y, z
    Rotation,          // x: degrees about z
    SizeDelta,         // x, y of a RectTransform
    Color,             // r, g, b, a of the UI graphic
    GraphicAlpha,      // x: alpha of the UI graphic's colour
    CanvasGroupAlpha,  // x: alpha of the canvas group
    Active             // x > 0.5: the object is active
};

enum class Interpolation { Linear, Constant, EaseInOut };

struct TrackValue {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const TrackValue&) const = default;
};

struct Keyframe {
    float time = 0;
    TrackValue value;
};

struct AnimationTrack {
    std::string path;
    TrackProperty property = TrackProperty::LocalPosition;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys;  // sorted by time

    // The value at `time`, holding the first and last keys outside their range.
    TrackValue Evaluate(float time) const;
};

}  // namespace animation
