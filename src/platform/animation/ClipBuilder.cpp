/*
 * Gathers keyframes and events into a clip and checks them only when the clip is handed out. The
 * typed track methods each pass a small conversion to AddTrack, which packs their values into the
 * four components of a TrackValue, sorts the keys by time and appends the track; Track does the
 * same for keys already in that form. Build copies the gathered clip, validates the copy and sorts
 * its events, so tracks and events can be added in any order.
 */
#include "platform/animation/ClipBuilder.h"

#include <algorithm>
#include <stdexcept>

namespace animation {

ClipBuilder::ClipBuilder(std::string name, float length) {
    mClip.name = std::move(name);
    // No other method changes the length, and Build measures the keys and events against it.
    mClip.length = length;
}

ClipBuilder& ClipBuilder::Loop(bool loop) {
    mClip.loop = loop;
    return *this;
}

ClipBuilder& ClipBuilder::Track(std::string path, TrackProperty property, std::initializer_list<Keyframe> keys,
                                Interpolation interpolation) {
    AnimationTrack t;
    t.path = std::move(path);
    t.property = property;
    t.interpolation = interpolation;
    t.keys.assign(keys.begin(), keys.end());
    // Keys may be written in any order, and the stable sort keeps keys of equal time as written:
    // times 0.5, 0, 0.5 become 0, the first 0.5, the second 0.5.
    std::stable_sort(t.keys.begin(), t.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    mClip.tracks.push_back(std::move(t));
    return *this;
}

namespace {
template <class T, class F>
std::vector<Keyframe> Keys(std::initializer_list<std::pair<float, T>> keys, F convert) {
    std::vector<Keyframe> out;
    for (const auto& [time, value] : keys)
        out.push_back({time, convert(value)});
    return out;
}
}  // namespace

// T is deduced from the concrete list types of the public methods; a bare braced list could not
// supply it. The definition can sit in this source file because its callers are here too; a call
// from another source file would not link.
template <class T, class F>
ClipBuilder& ClipBuilder::AddTrack(std::string path, TrackProperty property,
                                   std::initializer_list<std::pair<float, T>> keys, Interpolation interpolation,
                                   F convert) {
    AnimationTrack t;
    t.path = std::move(path);
    t.property = property;
    t.interpolation = interpolation;
    t.keys = Keys<T>(keys, convert);
    std::stable_sort(t.keys.begin(), t.keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    mClip.tracks.push_back(std::move(t));
    return *this;
}

using V2Keys = std::initializer_list<std::pair<float, engine::Vector2>>;
using V3Keys = std::initializer_list<std::pair<float, engine::Vector3>>;
using FKeys = std::initializer_list<std::pair<float, float>>;

ClipBuilder& ClipBuilder::Position(std::string path, V3Keys keys, Interpolation i) {
    // A TrackValue has four components whatever the property, so the ones a property does not use
    // are filled with 0.
    return AddTrack(std::move(path), TrackProperty::LocalPosition, keys, i, [](engine::Vector3 v) {
        return TrackValue{v.x, v.y, v.z, 0};
    });
}
ClipBuilder& ClipBuilder::AnchoredPosition(std::string path, V2Keys keys, Interpolation i) {
    return AddTrack(std::move(path), TrackProperty::AnchoredPosition, keys, i, [](engine::Vector2 v) {
        return TrackValue{v.x, v.y, 0, 0};
    });
}
ClipBuilder& ClipBuilder::Scale(std::string path, V3Keys keys, Interpolation i) {
    return AddTrack(std::move(path), TrackProperty::LocalScale, keys, i, [](engine::Vector3 v) {
        return TrackValue{v.x, v.y, v.z, 0};
    });
}
ClipBuilder& ClipBuilder::Rotation(std::string path, FKeys keys, Interpolation i) {
    return AddTrack(std::move(path), TrackProperty::Rotation, keys, i, [](float v) { return TrackValue{v, 0, 0, 0}; });
}
ClipBuilder& ClipBuilder::Size(std::string path, V2Keys keys, Interpolation i) {
    return AddTrack(std::move(path), TrackProperty::SizeDelta, keys, i, [](engine::Vector2 v) {
        return TrackValue{v.x, v.y, 0, 0};
    });
}
ClipBuilder& ClipBuilder::Color(std::string path, std::initializer_list<std::pair<float, engine::Color>> keys,
                                Interpolation i) {
    return AddTrack(std::move(path), TrackProperty::Color, keys, i, [](engine::Color c) {
        return TrackValue{c.r, c.g, c.b, c.a};
    });
}
ClipBuilder& ClipBuilder::Alpha(std::string path, FKeys keys, Interpolation i) {
    return AddTrack(std::move(path), TrackProperty::GraphicAlpha, keys, i, [](float v) {
        return TrackValue{v, 0, 0, 0};
    });
}
ClipBuilder& ClipBuilder::GroupAlpha(std::string path, FKeys keys, Interpolation i) {
    return AddTrack(std::move(path), TrackProperty::CanvasGroupAlpha, keys, i, [](float v) {
        return TrackValue{v, 0, 0, 0};
    });
}

ClipBuilder& ClipBuilder::Active(std::string path, std::initializer_list<std::pair<float, bool>> keys) {
    // The flag is stored as 1 or 0, and Constant is fixed here because an on/off value has nothing
    // meaningful between two keys.
    return AddTrack(std::move(path), TrackProperty::Active, keys, Interpolation::Constant, [](bool b) {
        return TrackValue{b ? 1.0f : 0.0f, 0, 0, 0};
    });
}

ClipBuilder& ClipBuilder::Event(float time, std::string functionName, std::string stringParameter, float floatParameter,
                                int intParameter) {
    mClip.events.push_back({time, std::move(functionName), std::move(stringParameter), floatParameter, intParameter});
    return *this;
}

ClipPtr ClipBuilder::Build() const {
    // The test is negated so that a NaN length is refused as well: NaN >= 0 is false, whereas a
    // plain length < 0 would let it through. Zero is allowed.
    if (!(mClip.length >= 0)) {
        throw std::invalid_argument("Clip '" + mClip.name +
                                    "' has a negative length; give it a length of 0 or more seconds");
    }
    // Working on a copy leaves the builder usable: it can be extended and built again without
    // touching clips already handed out.
    auto clip = std::make_shared<AnimationClip>(mClip);
    for (const auto& t : clip->tracks) {
        for (const auto& k : t.keys) {
            // The small tolerance absorbs float rounding at the end of the clip: with a length of
            // 0.25, a key at 0.25005 passes and one at 0.26 throws.
            if (k.time < 0 || k.time > clip->length + 1e-4f) {
                throw std::invalid_argument("Clip '" + clip->name + "': a key of track '" + t.path + "' lies at " +
                                            std::to_string(k.time) + " s, outside the clip's 0.." +
                                            std::to_string(clip->length) + " s; lengthen the clip or move the key");
            }
        }
    }
    for (const auto& e : clip->events) {
        if (e.time < 0 || e.time > clip->length + 1e-4f || e.functionName.empty()) {
            throw std::invalid_argument("Clip '" + clip->name + "': event '" + e.functionName + "' at " +
                                        std::to_string(e.time) + " s needs a name and a time within the clip");
        }
    }
    // Unlike keys, events are appended unsorted, so they are ordered here; events at the same time
    // stay in the order of their Event calls.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

}  // namespace animation
