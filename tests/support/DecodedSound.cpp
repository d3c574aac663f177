/*
 * Gathers a file's decoded audio frames into one interleaved float buffer, from planar or packed
 * frames alike, and averages it to mono on request.
 */
#include "support/DecodedSound.h"

#include "support/VideoFrames.h"

DecodedSound DecodedSound::Of(const std::filesystem::path& file) {
    DecodedSound d;
    videoframes::Decode(file, AVMEDIA_TYPE_AUDIO, [&d](const AVCodecContext& ctx, const AVFrame& frame) {
        // Set again by each frame; without any frame both stay 0.
        d.rate = ctx.sample_rate;
        d.channels = frame.ch_layout.nb_channels;
        const bool planar = av_sample_fmt_is_planar(AVSampleFormat(frame.format));
        for (int i = 0; i < frame.nb_samples; ++i) {
            for (int c = 0; c < d.channels; ++c) {
                // Planar frames keep one array per channel. Packed ones interleave them: in
                // stereo, i = 3 and c = 1 read index 7.
                d.samples.push_back(planar ? reinterpret_cast<const float*>(frame.extended_data[c])[i]
                                           : reinterpret_cast<const float*>(frame.data[0])[i * d.channels + c]);
            }
        }
    });
    return d;
}

std::vector<float> DecodedSound::Mono() const {
    std::vector<float> mono;
    if (channels <= 0)
        return mono;
    mono.reserve(samples.size() / size_t(channels));
    // An incomplete last group is dropped: five stereo samples give two mono ones.
    for (size_t i = 0; i + size_t(channels) <= samples.size(); i += size_t(channels)) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += samples[i + size_t(c)];
        mono.push_back(sum / float(channels));
    }
    return mono;
}
