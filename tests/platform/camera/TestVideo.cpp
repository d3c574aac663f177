/*
 * Encodes flat grey frames with FFV1 into a Matroska file. The writer sets up muxer, stream and
 * encoder, sends one frame at a time, and after each send the helper moves finished packets from
 * the encoder to the file. One flag carries a failure past the remaining work to the shared
 * cleanup at the end.
 */
#include "TestVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstring>

namespace {
bool Drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet) {
    // The encoder answers EAGAIN when it needs another frame and EOF once it is flushed; both end
    // the loop.
    while (avcodec_receive_packet(codec, packet) == 0) {
        // Writing the header can change the stream's time base, and Matroska counts in
        // milliseconds: at 25 fps, pts 3 becomes 120.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0)
            return false;
    }
    return true;
}
}  // namespace

bool WriteGreyVideo(const std::filesystem::path& file, int width, int height, int frames, int fps) {
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "matroska", file.c_str()) < 0)
        return false;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_FFV1);
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = width;
    codec->height = height;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->time_base = {1, fps};
    stream->time_base = {1, fps};
    stream->avg_frame_rate = {fps, 1};
    bool ok = avcodec_open2(codec, encoder, nullptr) >= 0 &&
              avcodec_parameters_from_context(stream->codecpar, codec) >= 0 &&
              avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(format, nullptr) >= 0;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    frame->format = codec->pix_fmt;
    frame->width = width;
    frame->height = height;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    for (int k = 0; ok && k < frames; ++k) {
        // The encoder may still hold a reference to the last frame's buffer, so it must not be
        // overwritten in place.
        ok = av_frame_make_writable(frame) >= 0;
        // Rows are filled one by one because linesize may be wider than the picture. Brightness
        // runs 30, 80, 130, 180, 230; a sixth frame would pass 255 and wrap.
        for (int y = 0; y < height; ++y)
            std::memset(frame->data[0] + y * frame->linesize[0], 30 + 50 * k, width);
        // The chroma planes have half the width and height, and 128 is neutral, which leaves pure
        // grey.
        for (int y = 0; y < height / 2; ++y) {
            std::memset(frame->data[1] + y * frame->linesize[1], 128, width / 2);
            std::memset(frame->data[2] + y * frame->linesize[2], 128, width / 2);
        }
        frame->pts = k;
        ok = ok && avcodec_send_frame(codec, frame) >= 0 && Drain(codec, format, stream, packet);
    }
    // A null frame flushes the encoder; its last packets must be written before the trailer.
    ok = ok && avcodec_send_frame(codec, nullptr) >= 0 && Drain(codec, format, stream, packet) &&
         av_write_trailer(format) >= 0;
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    // Freeing the format context does not close the file, so this comes first.
    if (format->pb)
        avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}
