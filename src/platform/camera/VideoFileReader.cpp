/*
 * Decodes one video stream of a file into 32-bit RGB pictures and loops at its end. Open prepares
 * the container, decoder and fixed output size, and hands out a reader only when every step
 * worked. Next is a pump: it asks Receive for a picture first and reads another packet only when
 * the decoder has none ready. Impl holds the FFmpeg state that these calls share, including the
 * draining flag that carries the end of the file over to the next round of the loop.
 */
#include "platform/camera/VideoFileReader.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/graphics/Texture.h"

namespace camera {

namespace {
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
}  // namespace

struct VideoFileReader::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* picture = nullptr;
    int stream = -1;
    bool draining = false;

    // Each of these calls accepts a null pointer, so an Impl that Open abandoned halfway is
    // released the same way as a complete one.
    ~Impl() {
        sws_freeContext(scaler);
        av_frame_free(&picture);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

std::unique_ptr<VideoFileReader> VideoFileReader::Open(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<VideoFileReader> r(new VideoFileReader());
    r->mImpl = std::make_unique<Impl>();
    Impl& d = *r->mImpl;
    int rc = avformat_open_input(&d.format, file.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = "cannot open the file (" + AvError(rc) + ")";
        return nullptr;
    }
    if ((rc = avformat_find_stream_info(d.format, nullptr)) < 0) {
        error = "cannot read the file's streams (" + AvError(rc) + ")";
        return nullptr;
    }
    const AVCodec* decoder = nullptr;
    // Picks the stream and its decoder together; a negative index means there is no usable video
    // stream.
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (d.stream < 0 || !decoder) {
        error = "the file is neither a picture nor a video";
        return nullptr;
    }
    AVStream* stream = d.format->streams[d.stream];
    d.codec = avcodec_alloc_context3(decoder);
    if (!d.codec || avcodec_parameters_to_context(d.codec, stream->codecpar) < 0 ||
        (rc = avcodec_open2(d.codec, decoder, nullptr)) < 0) {
        error = "the video cannot be decoded";
        return nullptr;
    }
    // This size becomes the output size of every frame and decides how much memory Receive asks
    // for, so it is checked before it is stored.
    if (!graphics::Texture::IsValidSize(d.codec->width, d.codec->height)) {
        error = "the video's picture size is not usable";
        return nullptr;
    }
    r->mWidth = d.codec->width;
    r->mHeight = d.codec->height;
    // A rate of 30000/1001 gives about 29.97 and 240/1 is held to 120; an unknown rate (0/1) keeps
    // the member's default.
    const AVRational rate = av_guess_frame_rate(d.format, stream, nullptr);
    if (rate.num > 0 && rate.den > 0)
        r->mFrameRate = std::clamp(av_q2d(rate), 1.0, 120.0);
    d.packet = av_packet_alloc();
    d.picture = av_frame_alloc();
    if (!d.packet || !d.picture) {
        error = "out of memory";
        return nullptr;
    }
    return r;
}

VideoFileReader::~VideoFileReader() = default;

bool VideoFileReader::Receive(CameraFrame& frame, bool& got, std::string& error) {
    Impl& d = *mImpl;
    got = false;
    const int rc = avcodec_receive_frame(d.codec, d.picture);
    // Needing more input and having given out everything are not errors: got stays false and Next
    // decides how to go on.
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
        return true;
    if (rc < 0) {
        error = "the video stopped decoding (" + AvError(rc) + ")";
        return false;
    }
    // The context is reused while size and format stay the same and rebuilt when the stream
    // changes them midway, so the output keeps the size found by Open.
    d.scaler = sws_getCachedContext(d.scaler, d.picture->width, d.picture->height, AVPixelFormat(d.picture->format),
                                    mWidth, mHeight, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!d.scaler) {
        av_frame_unref(d.picture);
        error = "the video's pixel format cannot be converted";
        return false;
    }
    frame.width = mWidth;
    frame.height = mHeight;
    frame.pixels.resize(static_cast<size_t>(mWidth) * mHeight);
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(frame.pixels.data()), nullptr, nullptr, nullptr};
    // Four bytes per pixel: a picture 640 wide has rows of 2560 bytes, without padding.
    int strides[4] = {mWidth * 4, 0, 0, 0};
    sws_scale(d.scaler, d.picture->data, d.picture->linesize, 0, d.picture->height, planes, strides);
    av_frame_unref(d.picture);
    // Forces the top byte, the alpha, to opaque: 0x00123456 becomes 0xff123456.
    for (uint32_t& p : frame.pixels)
        p |= 0xff000000u;
    got = true;
    return true;
}

bool VideoFileReader::Next(CameraFrame& frame, std::string& error) {
    Impl& d = *mImpl;
    // Bounded so that a file whose packets never yield a picture cannot keep the caller forever.
    for (int attempts = 0; attempts < 4096; ++attempts) {
        bool got = false;
        if (!Receive(frame, got, error))
            return false;
        if (got)
            return true;
        if (d.draining) {
            // The decoder gave out everything: start over from the first picture.
            d.draining = false;
            // A drained decoder takes no more packets until it is flushed, so this has to come
            // before packets from the start are sent.
            avcodec_flush_buffers(d.codec);
            if (av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
                error = "the video cannot be rewound";
                return false;
            }
            continue;
        }
        const int rc = av_read_frame(d.format, d.packet);
        if (rc == AVERROR_EOF) {
            d.draining = true;
            // A null packet starts draining: pictures the decoder held back for reordering come
            // out in the next rounds, before the rewind.
            avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        if (rc < 0) {
            error = "the file cannot be read (" + AvError(rc) + ")";
            return false;
        }
        // Packets of other streams, such as sound, are dropped; each packet read holds a reference
        // that must be released either way.
        if (d.packet->stream_index == d.stream)
            avcodec_send_packet(d.codec, d.packet);
        av_packet_unref(d.packet);
    }
    error = "the video yields no pictures";
    return false;
}

}  // namespace camera
