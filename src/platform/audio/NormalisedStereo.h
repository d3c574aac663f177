#pragma once
// What the synthesizers share at their end: the rate they render at, the loudest peak they reach, and the last
// step, an interleaved stereo mix without offset with its peak brought to a level.
#include <vector>

#include "platform/audio/SampleBuffer.h"

namespace audio {

inline constexpr int kSynthSampleRate = 44100;
// About -1.5 dBFS.
inline constexpr float kSynthPeakCeiling = 0.84f;

// Removes each channel's mean and scales the whole mix so that its peak is `peak`; a silent or empty mix stays
// as it is.
SampleBuffer NormalisedStereo(std::vector<float> mix, int sampleRate, float peak);

}  // namespace audio
