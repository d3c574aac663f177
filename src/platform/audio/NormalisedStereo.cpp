/*
 * Works in a fixed order: the means go first and the peak is measured afterwards, because removing
 * an offset moves the peak. With a peak of 0.42 left and a target of 0.84, every sample is
 * doubled.
 */
#include "platform/audio/NormalisedStereo.h"

#include <utility>

namespace audio {

SampleBuffer NormalisedStereo(std::vector<float> mix, int sampleRate, float peak) {
    const size_t frames = mix.size() / 2;
    if (frames > 0)
        for (size_t c = 0; c < 2; ++c) {
            double sum = 0;
            for (size_t i = c; i < mix.size(); i += 2)
                sum += mix[i];
            const float mean = static_cast<float>(sum / static_cast<double>(frames));
            for (size_t i = c; i < mix.size(); i += 2)
                mix[i] -= mean;
        }
    // Created without frames, just to set the format before the samples move in.
    SampleBuffer out(0, 2, sampleRate);
    out.samples() = std::move(mix);
    const float p = out.Peak();
    if (p > 0) {
        const float g = peak / p;
        for (float& s : out.samples())
            s *= g;
    }
    return out;
}

}  // namespace audio
