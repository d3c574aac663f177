/*
 * Declares a chainable builder that keeps one clip by value and fills it step by step. Each setter
 * returns the builder itself, so a whole clip can be written as one expression that ends in Build.
 * The typed track methods take time and value pairs in the natural type of the property and go
 * through the private AddTrack, while Track takes finished keyframes.
 */
#pragma once
// Authors a clip in code:
//   auto clip = ClipBuilder("FadeIn", 0.25f).GroupAlpha("", {{0, 0}, {0.25f, 1}})
//                   .Scale("", {{0, {0.9f, 0.9f, 1}}, {0.25f, {1, 1, 1}}}).Event(0.1f, "playSFX").Build();
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/animation/AnimationClip.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vector3.h"

namespace animation {

class ClipBuilder {
public:
    ClipBuilder(std::string name, float length);

    ClipBuilder& Loop(bool loop = true);
    // Takes any TrackProperty with raw keyframes; the caller must fill the components in the
    // layout the typed methods use for that property.
    ClipBuilder& Track(std::string path, TrackProperty property, std::initializer_list<Keyframe> keys,
                       Interpolation interpolation = Interpolation::Linear);
    ClipBuilder& Position(std::string path, std::initializer_list<std::pair<float, engine::Vector3>> keys,
                          Interpolation interpolation = Interpolation::Linear);
    ClipBuilder& AnchoredPosition(std::string path, std::initializer_list<std::pair<float, engine::Vector2>> keys,
                                  Interpolation interpolation = Interpolation::Linear);
    ClipBuilder& Scale(std::string path, std::initializer_list<std::pair<float, engine::Vector3>> keys,
                       Interpolation interpolation = Interpolation::Linear);
    ClipBuilder& Rotation(std::string path, std::initializer_list<std::pair<float, float>> keys,
                          Interpolation interpolation = Interpolation::Linear);
    ClipBuilder& Size(std::string path, std::initializer_list<std::pair<float, engine::Vector2>> keys,
                      Interpolation interpolation = Interpolation::Linear);
    ClipBuilder& Color(std::string path, std::initializer_list<std::pair<float, engine::Color>> keys,
                       Interpolation interpolation = Interpolation::Linear);
    ClipBuilder& Alpha(std::string path, std::initializer_list<std::pair<float, float>> keys,
                       Interpolation interpolation = Interpolation::Linear);
    ClipBuilder& GroupAlpha(std::string path, std::initializer_list<std::pair<float, float>> keys,
                            Interpolation interpolation = Interpolation::Linear);
    ClipBuilder& Active(std::string path, std::initializer_list<std::pair<float, bool>> keys);
    // The time is in seconds, like the key times, not a fraction of the length. A bad time or an
    // empty function name is reported by Build, not here.
    ClipBuilder& Event(float time, std::string functionName, std::string stringParameter = {}, float floatParameter = 0,
                       int intParameter = 0);

    // Throws std::invalid_argument when a key or event lies outside 0..length.
    ClipPtr Build() const;

private:
    // Here convert turns one T into a TrackValue.
    template <class T, class F>
    ClipBuilder& AddTrack(std::string path, TrackProperty property, std::initializer_list<std::pair<float, T>> keys,
                          Interpolation interpolation, F convert);
    // The clip under construction; Build hands out copies, so later setter calls cannot alter a
    // clip already built.
    AnimationClip mClip;
};

}  // namespace animation
