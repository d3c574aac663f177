/*
 * Encodes pictures as H.264 and interleaved float samples as AAC, and multiplexes both into one
 * MP4 file. Open must succeed first: it sets up the encoders and their streams, then opens the
 * file and writes its header. After that each picture or block of sound goes through the same
 * send-and-receive loop, which hands finished packets to the shared format context under a mutex.
 * Each stream has its own encoder and packet, so one thread may feed pictures while another feeds
 * sound. Finish drains both encoders and completes the file, so both feeding threads must be done
 * by then.
 */
#include "platform/video/Mp4Writer.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/video/FfmpegError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace video {

namespace {

// The codec context and the packet belong to this writer and are freed in ~Impl; the stream
// belongs to the format context and goes with it. The one packet is reused for everything the
// encoder puts out.
struct StreamEncoder {
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVPacket* packet = nullptr;
};

// Prefers libx264 by name, then takes the first registered software H.264 encoder that lists 4:2:0
// input. Encoders that list no pixel formats are passed over, and the result is null when nothing
// fits.
const AVCodec* FindH264Encoder() {
    if (const AVCodec* x264 = avcodec_find_encoder_by_name("libx264"))
        return x264;
    void* it = nullptr;
    while (const AVCodec* c = av_codec_iterate(&it)) {
        if (!av_codec_is_encoder(c) || c->id != AV_CODEC_ID_H264 || (c->capabilities & AV_CODEC_CAP_HARDWARE) ||
            !c->pix_fmts)
            continue;
        for (const AVPixelFormat* f = c->pix_fmts; *f != AV_PIX_FMT_NONE; ++f) {
            if (*f == AV_PIX_FMT_YUV420P)
                return c;
        }
    }
    return nullptr;
}

}  // namespace

std::string Mp4Writer::H264EncoderName() {
    const AVCodec* codec = FindH264Encoder();
    return codec ? codec->name : "";
}

struct Mp4Writer::Impl {
    AVFormatContext* format = nullptr;
    StreamEncoder video, audio;
    SwrContext* resampler = nullptr;
    AVFrame* audioFrame = nullptr;
    std::mutex muxer;  // the two streams may be encoded on two threads; the file is written by one at a time
    int channels = 0;
    std::vector<float> pending;  // interleaved samples waiting for a whole encoder frame
    bool headerWritten = false;
    bool finished = false;

    // Also runs after an Open that stopped halfway, so members may still be null; FFmpeg's free
    // functions accept that. The file is closed first because avformat_free_context does not close
    // it and would take the pointer to it away.
    ~Impl() {
        if (format && format->pb)
            avio_closep(&format->pb);
        avformat_free_context(format);
        avcodec_free_context(&video.codec);
        avcodec_free_context(&audio.codec);
        swr_free(&resampler);
        av_frame_free(&audioFrame);
        av_packet_free(&video.packet);
        av_packet_free(&audio.packet);
    }

    // Expects enc.codec to be allocated and configured, and uses up `options` whether or not the
    // encoder opens. The global-header flag has to be set before opening, since the encoder then
    // puts its parameter sets in extradata instead of the stream. The stream parameters are copied
    // after opening, when that extradata exists.
    bool AddStream(StreamEncoder& enc, const AVCodec* codec, AVDictionary** options, std::string& error) {
        enc.packet = av_packet_alloc();
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            enc.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int rc = avcodec_open2(enc.codec, codec, options);
        // avcodec_open2 leaves the entries it did not recognise in the dictionary; they are
        // dropped here without an error.
        av_dict_free(options);
        if (rc < 0) {
            error = FfmpegError(std::string("the ") + codec->name + " encoder did not open", rc);
            return false;
        }
        enc.stream = avformat_new_stream(format, nullptr);
        if (!enc.stream) {
            error = "no memory for a stream";
            return false;
        }
        // Only a hint: writing the header may choose a finer time base, which is why Encode
        // rescales every packet.
        enc.stream->time_base = enc.codec->time_base;
        rc = avcodec_parameters_from_context(enc.stream->codecpar, enc.codec);
        if (rc < 0) {
            error = FfmpegError("stream parameters", rc);
            return false;
        }
        return true;
    }

    bool OpenVideo(const RecorderSettings& s, std::string& error) {
        const AVCodec* codec = FindH264Encoder();
        if (!codec) {
            error = "this FFmpeg has no H.264 encoder for 4:2:0 pictures (libx264 or openh264)";
            return false;
        }

        AVCodecContext* c = video.codec = avcodec_alloc_context3(codec);
        c->width = s.evenWidth();
        c->height = s.evenHeight();
        // One tick is one picture, so a picture's pts is simply its frame number.
        c->time_base = AVRational{1, s.frameRate};
        c->framerate = AVRational{s.frameRate, 1};
        c->pix_fmt = AV_PIX_FMT_YUV420P;
        c->rc_max_rate = s.maxVideoBitRate;
        // The setting is 64-bit but FFmpeg's field is an int, so larger values are capped instead
        // of wrapping.
        c->rc_buffer_size = static_cast<int>(std::min<int64_t>(s.videoBufferBits, INT_MAX));
        // Counted in pictures: 30 frames a second with a 2 second interval gives a key frame at
        // least every 60 pictures.
        c->gop_size = s.frameRate * s.keyFrameIntervalSeconds;
        c->thread_count = s.encoderThreads;
        // These tags must agree with the studio-range BT.709 arithmetic in FrameConverter, or
        // players show shifted colours.
        c->color_range = AVCOL_RANGE_MPEG;
        c->colorspace = AVCOL_SPC_BT709;
        c->color_primaries = AVCOL_PRI_BT709;
        c->color_trc = AVCOL_TRC_BT709;
        AVDictionary* options = nullptr;
        av_dict_set(&options, "preset", s.preset.c_str(), 0);
        if (std::string_view(codec->name) == "libx264") {
            av_dict_set_int(&options, "crf", s.quality, 0);
            if (!s.x264Options.empty())
                av_dict_set(&options, "x264-params", s.x264Options.c_str(), 0);
        } else {
            // Encoders without a constant-quality mode aim at the cap instead.
            c->bit_rate = s.maxVideoBitRate;
        }
        return AddStream(video, codec, &options, error);
    }

    bool OpenAudio(const RecorderSettings& s, std::string& error) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec) {
            error = "this FFmpeg has no AAC encoder";
            return false;
        }
        AVCodecContext* c = audio.codec = avcodec_alloc_context3(codec);
        c->sample_fmt = AV_SAMPLE_FMT_FLTP;
        c->sample_rate = s.sampleRate;
        av_channel_layout_default(&c->ch_layout, s.channels);
        c->bit_rate = s.audioBitRate;
        c->time_base = AVRational{1, s.sampleRate};
        // The fast coder costs a fraction of the default one's time at this bit rate, and sounds the same; so
        // does coding left and right apart, which spares the mid/side search a third of the encoder's time.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "aac_coder", "fast", 0);
        av_dict_set(&options, "aac_ms", "0", 0);
        if (!AddStream(audio, codec, &options, error))
            return false;
        // Rate and channel layout are the same on both sides; only interleaved floats become one
        // plane per channel. So a call gives as many samples as it takes.
        int rc = swr_alloc_set_opts2(&resampler, &c->ch_layout, AV_SAMPLE_FMT_FLTP, s.sampleRate, &c->ch_layout,
                                     AV_SAMPLE_FMT_FLT, s.sampleRate, 0, nullptr);
        if (rc >= 0)
            rc = swr_init(resampler);
        if (rc < 0) {
            error = FfmpegError("the sample converter", rc);
            return false;
        }
        audioFrame = av_frame_alloc();
        audioFrame->format = AV_SAMPLE_FMT_FLTP;
        audioFrame->sample_rate = s.sampleRate;
        // The encoder sets frame_size when it opens, so this has to follow AddStream. The buffer
        // holds one full encoder frame, the most EncodeAudioFrame may be asked for.
        audioFrame->nb_samples = c->frame_size;
        av_channel_layout_copy(&audioFrame->ch_layout, &c->ch_layout);
        rc = av_frame_get_buffer(audioFrame, 0);
        if (rc < 0) {
            error = FfmpegError("an audio frame", rc);
            return false;
        }
        channels = s.channels;
        return true;
    }

    // Sends a frame (nullptr drains) and writes every packet the encoder has ready.
    bool Encode(StreamEncoder& enc, AVFrame* frame, std::string& error) {
        int rc = avcodec_send_frame(enc.codec, frame);
        if (rc < 0) {
            error = FfmpegError(std::string("the ") + enc.codec->codec->name + " encoder", rc);
            return false;
        }
        for (;;) {
            rc = avcodec_receive_packet(enc.codec, enc.packet);
            // EAGAIN means the encoder wants more input, EOF that it is fully drained; both are
            // normal ends. Emptying it on each call also leaves it ready to accept the next frame.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
                return true;
            if (rc < 0) {
                error = FfmpegError(std::string("the ") + enc.codec->codec->name + " encoder", rc);
                return false;
            }
            // Every picture lasts one frame; without it the last one would have no length in the file.
            if (enc.packet->duration == 0 && enc.codec->codec_type == AVMEDIA_TYPE_VIDEO)
                enc.packet->duration = 1;
            // With a codec time base of 1/30 and a stream time base of 1/15360, pts 2 becomes
            // 1024.
            av_packet_rescale_ts(enc.packet, enc.codec->time_base, enc.stream->time_base);
            enc.packet->stream_index = enc.stream->index;
            {
                // Held for the write alone, so the two encoders still work in parallel.
                std::lock_guard lock(muxer);
                // Takes over the packet's data and leaves the packet blank for the next receive,
                // and orders the packets of both streams by decoding time.
                rc = av_interleaved_write_frame(format, enc.packet);
            }
            if (rc < 0) {
                error = FfmpegError("writing the video file", rc);
                return false;
            }
        }
    }

    // Encodes `frames` samples from the front of `pending` as one audio frame.
    bool EncodeAudioFrame(int frames, int64_t pts, std::string& error) {
        // The encoder may still hold the previous frame's buffer; this gives the frame a new one
        // in that case.
        int rc = av_frame_make_writable(audioFrame);
        if (rc < 0) {
            error = FfmpegError("an audio frame", rc);
            return false;
        }
        const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(pending.data())};
        rc = swr_convert(resampler, audioFrame->data, frames, in, frames);
        if (rc < 0) {
            error = FfmpegError("the sample converter", rc);
            return false;
        }
        audioFrame->nb_samples = frames;
        audioFrame->pts = pts;
        // `frames` counts samples per channel: 1024 stereo frames remove 2048 floats.
        pending.erase(pending.begin(), pending.begin() + ptrdiff_t(frames) * channels);
        return Encode(audio, audioFrame, error);
    }
};

Mp4Writer::Mp4Writer() : mImpl(std::make_unique<Impl>()) {}
Mp4Writer::~Mp4Writer() = default;

bool Mp4Writer::Open(const RecorderSettings& s, const std::filesystem::path& file, std::string& error) {
    QuietFfmpegLog();
    Impl& m = *mImpl;
    // Zero values must stop here, as the frame rate becomes the denominator of the time base.
    if (s.evenWidth() < 2 || s.evenHeight() < 2 || s.frameRate <= 0 || s.keyFrameIntervalSeconds <= 0) {
        error = "a video needs a size of at least 2 x 2, a frame rate and a key-frame interval";
        return false;
    }
    if (s.channels < 0 || s.channels > 2 || (s.channels > 0 && s.sampleRate <= 0)) {
        error = "the audio track needs one or two channels and a sample rate";
        return false;
    }
    const std::string path = file.string();
    int rc = avformat_alloc_output_context2(&m.format, nullptr, "mp4", path.c_str());
    if (rc < 0) {
        error = FfmpegError("the MP4 muxer", rc);
        return false;
    }
    if (!m.OpenVideo(s, error))
        return false;
    if (s.channels > 0 && !m.OpenAudio(s, error))
        return false;
    rc = avio_open(&m.format->pb, path.c_str(), AVIO_FLAG_WRITE);
    if (rc < 0) {
        error = FfmpegError("opening " + path, rc);
        return false;
    }
    AVDictionary* options = nullptr;
    // Makes the trailer step move the index to the front of the file, so playback can begin before
    // the whole file has been read.
    av_dict_set(&options, "movflags", "+faststart", 0);
    rc = avformat_write_header(m.format, &options);
    av_dict_free(&options);
    if (rc < 0) {
        error = FfmpegError("writing the start of " + path, rc);
        return false;
    }
    m.headerWritten = true;
    return true;
}

// The caller owns the frame. It is null when its buffer cannot be allocated, because av_frame_free
// clears the pointer.
AVFrame* Mp4Writer::NewPicture(const RecorderSettings& s) {
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = s.evenWidth();
    frame->height = s.evenHeight();
    if (av_frame_get_buffer(frame, 0) < 0)
        av_frame_free(&frame);
    return frame;
}

// The caller sets picture->pts to a frame number that rises with each call. The encoder may keep a
// reference to the picture, so it has to be made writable before it is filled again.
bool Mp4Writer::WriteVideo(AVFrame* picture, std::string& error) {
    if (!mImpl->headerWritten || mImpl->finished) {
        error = "the video file is not open";
        return false;
    }
    if (!mImpl->Encode(mImpl->video, picture, error))
        return false;
    ++mVideoFrames;
    return true;
}

// Succeeds without doing anything when there is no sound track. Samples collect until a whole
// encoder frame is there: with a frame size of 1024, 500 waiting and 800 new ones encode 1024 and
// leave 276.
bool Mp4Writer::WriteAudio(std::span<const float> samples, std::string& error) {
    Impl& m = *mImpl;
    if (!m.audio.codec)
        return true;
    if (!m.headerWritten || m.finished) {
        error = "the video file is not open";
        return false;
    }
    m.pending.insert(m.pending.end(), samples.begin(), samples.end());
    const int frameSize = m.audio.codec->frame_size;
    while (m.pending.size() >= size_t(frameSize) * size_t(m.channels)) {
        if (!m.EncodeAudioFrame(frameSize, mAudioFrames, error))
            return false;
        mAudioFrames += frameSize;
    }
    return true;
}

bool Mp4Writer::Finish(std::string& error) {
    Impl& m = *mImpl;
    if (!m.headerWritten || m.finished) {
        error = "the video file is not open";
        return false;
    }
    // Set before the work starts, so a Finish that fails cannot be repeated and later writes are
    // refused.
    m.finished = true;
    if (m.audio.codec) {
        // Less than one encoder frame, since WriteAudio encodes all whole ones; the last audio
        // frame may be short.
        const int rest = int(m.pending.size() / size_t(m.channels));
        if (rest > 0 && !m.EncodeAudioFrame(rest, mAudioFrames, error))
            return false;
        mAudioFrames += rest;
        if (!m.Encode(m.audio, nullptr, error))
            return false;
    }
    // The encoder can hold back pictures it has already accepted; the null frame makes it release
    // them. This must come before the trailer, which closes the list of packets.
    if (!m.Encode(m.video, nullptr, error))
        return false;
    int rc = av_write_trailer(m.format);
    if (rc < 0) {
        error = FfmpegError("finishing the video file", rc);
        return false;
    }
    // Closing flushes what is still buffered, so a write error such as a full disk may first show
    // up here.
    rc = avio_closep(&m.format->pb);
    if (rc < 0) {
        error = FfmpegError("closing the video file", rc);
        return false;
    }
    return true;
}

}  // namespace video
