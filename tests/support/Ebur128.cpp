/*
 * Measures loudness and true peak by sending samples through FFmpeg's ebur128 filter. Measure
 * builds a chain of source, meter and sink, feeds it block by block and drains the sink after each
 * block, while Read copies the running values from the frames that come out. The last values read
 * therefore cover the whole input. Failures are returned as text in the reading's error.
 */
#include "support/Ebur128.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "support/DecodedSound.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

namespace ebur128 {

namespace {

// The filter's readings come as metadata on the frames it passes on: the integrated loudness so far, and each
// channel's largest true peak so far (linear).
void Read(const AVFrame* frame, int channels, Reading& r) {
    // Each later frame overwrites the value, and a frame without the entry leaves it alone.
    if (const AVDictionaryEntry* e = av_dict_get(frame->metadata, "lavfi.r128.I", nullptr, 0))
        r.integrated = std::atof(e->value);
    for (int c = 0; c < channels; ++c) {
        const std::string key = "lavfi.r128.true_peaks_ch" + std::to_string(c);
        if (const AVDictionaryEntry* e = av_dict_get(frame->metadata, key.c_str(), nullptr, 0)) {
            const double linear = std::atof(e->value);
            // Converts to decibels and keeps the loudest channel: 0.5 becomes about -6.02. Zero
            // has no logarithm, so a very low number stands in.
            r.truePeak = std::max(r.truePeak, linear > 0 ? 20 * std::log10(linear) : -1e9);
        }
    }
}

}  // namespace

// The samples are interleaved and `channels` must be above zero, as it divides their count.
Reading Measure(std::span<const float> samples, int sampleRate, int channels) {
    av_log_set_level(AV_LOG_ERROR);  // the filter prints its summary otherwise
    Reading r;
    AVFilterGraph* graph = avfilter_graph_alloc();
    AVFilterContext *source = nullptr, *meter = nullptr, *sink = nullptr;
    AVChannelLayout layout;
    av_channel_layout_default(&layout, channels);
    char layoutName[64] = {};
    av_channel_layout_describe(&layout, layoutName, sizeof layoutName);
    // For 48000 Hz stereo this reads "sample_rate=48000:sample_fmt=flt:channel_layout=stereo".
    const std::string args =
        "sample_rate=" + std::to_string(sampleRate) + ":sample_fmt=flt:channel_layout=" + layoutName;
    // The steps run in order and stop at the first failure; freeing the graph also frees the
    // filters already made in it. Read depends on metadata=1 for its entries and on peak=true for
    // the true peaks.
    if (avfilter_graph_create_filter(&source, avfilter_get_by_name("abuffer"), "in", args.c_str(), nullptr, graph) <
            0 ||
        avfilter_graph_create_filter(&meter, avfilter_get_by_name("ebur128"), "meter", "metadata=1:peak=true", nullptr,
                                     graph) < 0 ||
        avfilter_graph_create_filter(&sink, avfilter_get_by_name("abuffersink"), "out", nullptr, nullptr, graph) < 0 ||
        avfilter_link(source, 0, meter, 0) < 0 || avfilter_link(meter, 0, sink, 0) < 0 ||
        avfilter_graph_config(graph, nullptr) < 0) {
        r.error = "the ebur128 filter graph could not be made";
        avfilter_graph_free(&graph);
        return r;
    }
    AVFrame* in = av_frame_alloc();
    AVFrame* out = av_frame_alloc();
    auto drain = [&] {
        while (av_buffersink_get_frame(sink, out) >= 0) {
            Read(out, channels, r);
            av_frame_unref(out);
        }
    };
    const size_t frames = samples.size() / size_t(channels);
    constexpr size_t kBlock = 1024;
    for (size_t start = 0; start < frames; start += kBlock) {
        // The last block may be shorter: 2500 frames go in as 1024, 1024 and 452.
        const size_t n = std::min(kBlock, frames - start);
        // Format, sample count and layout must be set before av_frame_get_buffer, which sizes the
        // buffer from them. They are set anew for every block because the source resets the frame
        // it takes.
        in->format = AV_SAMPLE_FMT_FLT;
        in->sample_rate = sampleRate;
        in->nb_samples = int(n);
        av_channel_layout_copy(&in->ch_layout, &layout);
        // Timestamps count sample frames, so the second block starts at 1024.
        in->pts = int64_t(start);
        av_frame_get_buffer(in, 0);
        std::copy_n(samples.data() + start * size_t(channels), n * size_t(channels),
                    reinterpret_cast<float*>(in->data[0]));
        if (av_buffersrc_add_frame(source, in) < 0) {  // takes the samples and leaves `in` empty
            r.error = "the ebur128 filter refused the samples";
            break;
        }
        drain();
    }
    // A null frame marks the end of the input, after which the frames still held in the filter can
    // be drained.
    if (av_buffersrc_add_frame(source, nullptr) >= 0)
        drain();
    av_frame_free(&in);
    av_frame_free(&out);
    av_channel_layout_uninit(&layout);
    avfilter_graph_free(&graph);
    return r;
}

Reading MeasureFile(const std::filesystem::path& file) {
    const DecodedSound sound = DecodedSound::Of(file);
    if (sound.channels <= 0)
        return {.error = file.string() + " has no sound that decodes"};
    return Measure(sound.samples, sound.rate, sound.channels);
}

}  // namespace ebur128
