/*
 * Demuxes a media file and turns its packets into pictures or blocks of sound, one per call. Open
 * sets up a decoder for each wanted stream and the sound converter, and has to succeed before Next
 * is called. Next asks the video decoder first, then the audio decoder, and reads another packet
 * only when neither has output, so neither is fed while it still holds a frame. Both decoders
 * share one packet and one frame, which are released before their next use. At the end of the file
 * both are drained before End comes back.
 */
#include "platform/video/VideoDecoder.h"

#include "platform/video/FfmpegError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace video {

namespace {

struct StreamDecoder {
    int index = -1;
    AVCodecContext* codec = nullptr;
    bool done = false;  // drained after the end of the file

    bool open() const { return codec != nullptr; }
};

}  // namespace

struct VideoDecoder::Impl {
    AVFormatContext* format = nullptr;
    StreamDecoder video, audio;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int outRate = 0, outChannels = 0;
    bool endOfFile = false;

    // Also runs after an Open that failed half way: these FFmpeg free functions accept null, so
    // members never set need no checks.
    ~Impl() {
        avcodec_free_context(&video.codec);
        avcodec_free_context(&audio.codec);
        avformat_close_input(&format);
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_packet_free(&packet);
        av_frame_free(&frame);
    }

    bool OpenStream(StreamDecoder& d, AVMediaType type, std::string& error) {
        const AVCodec* codec = nullptr;
        d.index = av_find_best_stream(format, type, -1, -1, &codec, 0);
        // A negative index leaves the codec null and still counts as success, so that Open can
        // choose: no video decoder is an error there, while no audio decoder means a silent file.
        if (d.index < 0)
            return true;
        d.codec = avcodec_alloc_context3(codec);
        int rc = avcodec_parameters_to_context(d.codec, format->streams[d.index]->codecpar);
        if (rc >= 0)
            rc = avcodec_open2(d.codec, codec, nullptr);
        if (rc < 0) {
            error = FfmpegError(std::string("the ") + codec->name + " decoder", rc);
            return false;
        }
        return true;
    }

    // Takes a decoded frame from `d`: 1 got one, 0 needs more input or is drained, -1 failed.
    int Receive(StreamDecoder& d, std::string& error) {
        if (!d.open() || d.done)
            return 0;
        int rc = avcodec_receive_frame(d.codec, frame);
        if (rc == AVERROR(EAGAIN))
            return 0;
        if (rc == AVERROR_EOF) {
            d.done = true;
            return 0;
        }
        if (rc < 0) {
            error = FfmpegError("decoding", rc);
            return -1;
        }
        return 1;
    }
};

VideoDecoder::VideoDecoder() : mImpl(std::make_unique<Impl>()) {}
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::hasSound() const {
    return mImpl->audio.open();
}

bool VideoDecoder::Open(const std::filesystem::path& file, std::string& error, int sampleRate, int channels,
                        bool pictures, bool sound) {
    QuietFfmpegLog();
    Impl& m = *mImpl;
    int rc = avformat_open_input(&m.format, file.c_str(), nullptr, nullptr);
    if (rc < 0) {
        error = FfmpegError("opening " + file.string(), rc);
        return false;
    }
    rc = avformat_find_stream_info(m.format, nullptr);
    if (rc < 0) {
        error = FfmpegError("reading " + file.string(), rc);
        return false;
    }
    // The video stream is opened even when only sound is wanted, since the size and frame rate are
    // taken from it and a file without one is refused.
    if (!m.OpenStream(m.video, AVMEDIA_TYPE_VIDEO, error) ||
        (sound && !m.OpenStream(m.audio, AVMEDIA_TYPE_AUDIO, error)))
        return false;
    if (!m.video.open()) {
        error = file.string() + " has no pictures";
        return false;
    }
    mWidth = m.video.codec->width;
    mHeight = m.video.codec->height;
    mFrameRate = av_q2d(m.format->streams[m.video.index]->avg_frame_rate);
    // FFmpeg counts this in microseconds, so 2500000 gives 2.5 seconds; an unknown duration is
    // negative and becomes 0.
    mDuration = m.format->duration > 0 ? double(m.format->duration) / AV_TIME_BASE : 0.0;
    if (mWidth <= 0 || mHeight <= 0) {
        error = file.string() + " has pictures without a size";
        return false;
    }
    if (pictures) {
        mPicture = graphics::Surface(mWidth, mHeight);
    } else {
        // With the codec freed, Receive returns 0 for video, and an index of -1 matches no
        // packet's stream, so Next drops the pictures undecoded. The size read above stays
        // available.
        avcodec_free_context(&m.video.codec);
        m.video.index = -1;
    }
    if (m.audio.open()) {
        AVChannelLayout out;
        av_channel_layout_default(&out, channels);
        rc = swr_alloc_set_opts2(&m.resampler, &out, AV_SAMPLE_FMT_FLT, sampleRate, &m.audio.codec->ch_layout,
                                 m.audio.codec->sample_fmt, m.audio.codec->sample_rate, 0, nullptr);
        if (rc >= 0)
            rc = swr_init(m.resampler);
        if (rc < 0) {
            error = FfmpegError("the sound converter", rc);
            return false;
        }
    }
    m.outRate = sampleRate;
    m.outChannels = channels;
    m.packet = av_packet_alloc();
    m.frame = av_frame_alloc();
    return true;
}

VideoDecoder::Item VideoDecoder::Next() {
    Impl& m = *mImpl;
    if (!m.format)
        return Item::End;
    for (;;) {
        int got = m.Receive(m.video, mError);
        if (got < 0)
            return Item::Error;
        if (got > 0) {
            // The converter is reused while the input size and format stay the same and rebuilt
            // when they change, so a stream that switches resolution still fills a picture of
            // mWidth by mHeight.
            m.scaler = sws_getCachedContext(m.scaler, m.frame->width, m.frame->height, AVPixelFormat(m.frame->format),
                                            mWidth, mHeight, AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!m.scaler) {
                mError = "no converter for the video's pictures";
                return Item::Error;
            }
            uint8_t* dst[1] = {reinterpret_cast<uint8_t*>(mPicture.data())};
            const int dstStride[1] = {mPicture.stride()};
            sws_scale(m.scaler, m.frame->data, m.frame->linesize, 0, m.frame->height, dst, dstStride);
            mPicture.MarkDirty();
            const AVRational tb = m.format->streams[m.video.index]->time_base;
            // Timestamps count in units of the stream's time base: 1024 at 1/15360 is about 0.067
            // seconds. A picture without one is placed at 0.
            mPictureTime = m.frame->best_effort_timestamp == AV_NOPTS_VALUE
                               ? 0.0
                               : double(m.frame->best_effort_timestamp) * av_q2d(tb);
            av_frame_unref(m.frame);
            return Item::Picture;
        }
        got = m.Receive(m.audio, mError);
        if (got < 0)
            return Item::Error;
        if (got > 0) {
            // An upper bound per channel that includes samples the resampler still holds. The
            // buffer is sized for it and cut below to the n really written: n = 1024 in 2 channels
            // leaves 2048 floats.
            const int room = swr_get_out_samples(m.resampler, m.frame->nb_samples);
            mSamples.resize(size_t(room) * size_t(m.outChannels));
            uint8_t* out[1] = {reinterpret_cast<uint8_t*>(mSamples.data())};
            const int n = swr_convert(m.resampler, out, room, const_cast<const uint8_t**>(m.frame->extended_data),
                                      m.frame->nb_samples);
            av_frame_unref(m.frame);
            if (n < 0) {
                mError = FfmpegError("converting the sound", n);
                return Item::Error;
            }
            mSamples.resize(size_t(n) * size_t(m.outChannels));
            return Item::Sound;
        }
        if (m.endOfFile) {
            if ((!m.video.open() || m.video.done) && (!m.audio.open() || m.audio.done))
                return Item::End;
            continue;
        }
        const int rc = av_read_frame(m.format, m.packet);
        if (rc < 0) {
            // The end of the file (or a cut-off one): drain what the decoders still hold.
            m.endOfFile = true;
            // A null packet switches a decoder to draining: Receive then hands out its remaining
            // frames until AVERROR_EOF sets done.
            for (StreamDecoder* d : {&m.video, &m.audio}) {
                if (d->open())
                    avcodec_send_packet(d->codec, nullptr);
            }
            continue;
        }
        // Packets of other streams, such as subtitles, match neither index and are only released.
        StreamDecoder* d = m.packet->stream_index == m.video.index   ? &m.video
                           : m.packet->stream_index == m.audio.index ? &m.audio
                                                                     : nullptr;
        if (d) {
            const int sent = avcodec_send_packet(d->codec, m.packet);
            // A packet the decoder rejects as invalid data is skipped, so one damaged spot need
            // not end the video.
            if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_INVALIDDATA) {
                av_packet_unref(m.packet);
                mError = FfmpegError("decoding", sent);
                return Item::Error;
            }
        }
        av_packet_unref(m.packet);
    }
}

}  // namespace video
