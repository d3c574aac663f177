#include "support/DecodedSound.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

DecodedSound DecodedSound::Of(const std::filesystem::path& file) {
    DecodedSound d;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0)
        return d;
    avformat_find_stream_info(fmt, nullptr);
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    AVCodecContext* ctx = index >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    if (ctx && avcodec_parameters_to_context(ctx, fmt->streams[index]->codecpar) >= 0 &&
        avcodec_open2(ctx, codec, nullptr) >= 0) {
        d.rate = ctx->sample_rate;
        d.channels = ctx->ch_layout.nb_channels;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        auto drain = [&] {
            while (avcodec_receive_frame(ctx, frame) >= 0) {
                const bool planar = av_sample_fmt_is_planar(AVSampleFormat(frame->format));
                for (int i = 0; i < frame->nb_samples; ++i) {
                    for (int c = 0; c < d.channels; ++c) {
                        d.samples.push_back(planar
                                                ? reinterpret_cast<const float*>(frame->extended_data[c])[i]
                                                : reinterpret_cast<const float*>(frame->data[0])[i * d.channels + c]);
                    }
                }
            }
        };
        while (av_read_frame(fmt, packet) >= 0) {
            if (packet->stream_index == index && avcodec_send_packet(ctx, packet) >= 0)
                drain();
            av_packet_unref(packet);
        }
        avcodec_send_packet(ctx, nullptr);
        drain();
        av_frame_free(&frame);
        av_packet_free(&packet);
    }
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
    return d;
}

std::vector<float> DecodedSound::Mono() const {
    std::vector<float> mono;
    if (channels <= 0)
        return mono;
    mono.reserve(samples.size() / size_t(channels));
    for (size_t i = 0; i + size_t(channels) <= samples.size(); i += size_t(channels)) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += samples[i + size_t(c)];
        mono.push_back(sum / float(channels));
    }
    return mono;
}
