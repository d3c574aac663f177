#pragma once
// What FFmpeg makes of a video, for the tests that judge the app's videos with a tool of its own: its frames as
// libavcodec decodes them (the luma of every picture), and the still stretches that the ffmpeg program's
// freezedetect filter reports.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace videoframes {

// The luma planes of a video's pictures, in order, each width x height bytes from the top row down.
struct Frames {
    int width = 0, height = 0;
    std::vector<std::vector<uint8_t>> luma;

    size_t count() const { return luma.size(); }
    uint8_t At(size_t frame, int x, int y) const { return luma[frame][size_t(y) * size_t(width) + size_t(x)]; }

    // The absolute differences between two pictures of the mean luma of the 8 x 8 squares of a rectangle (all of
    // the picture by default): what differs in what they show, not in how their edges were resampled.
    std::vector<double> SquareDifferences(size_t a, const Frames& other, size_t b, int x0 = 0, int y0 = 0, int x1 = -1,
                                          int y1 = -1) const {
        constexpr int block = 8;
        x1 = x1 < 0 ? width : x1;
        y1 = y1 < 0 ? height : y1;
        std::vector<double> out;
        for (int by = y0; by + block <= y1; by += block) {
            for (int bx = x0; bx + block <= x1; bx += block) {
                int here = 0, there = 0;
                for (int y = by; y < by + block; ++y) {
                    for (int x = bx; x < bx + block; ++x) {
                        here += At(a, x, y);
                        there += other.At(b, x, y);
                    }
                }
                out.push_back(std::abs(here - there) / double(block * block));
            }
        }
        return out;
    }
    // Their mean over the whole picture.
    double Difference(size_t a, const Frames& other, size_t b) const {
        const std::vector<double> d = SquareDifferences(a, other, b);
        return d.empty() ? 0 : std::accumulate(d.begin(), d.end(), 0.0) / double(d.size());
    }

    // The share of a rectangle's pixels whose luma is more than `tolerance` away from `value`.
    double ShareUnlike(size_t frame, uint8_t value, int tolerance, int x0, int y0, int x1, int y1) const {
        int unlike = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                unlike += std::abs(int(At(frame, x, y)) - int(value)) > tolerance;
        }
        return double(unlike) / double(std::max(1, (x1 - x0) * (y1 - y0)));
    }
};

// Decodes the best stream of `type` in the file with libavcodec and hands every decoded frame to `onFrame`.
template <class OnFrame>
void Decode(const std::filesystem::path& file, AVMediaType type, OnFrame onFrame) {
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0)
        return;
    avformat_find_stream_info(fmt, nullptr);
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(fmt, type, -1, -1, &codec, 0);
    AVCodecContext* ctx = index >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    if (ctx && avcodec_parameters_to_context(ctx, fmt->streams[index]->codecpar) >= 0 &&
        avcodec_open2(ctx, codec, nullptr) >= 0) {
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        auto drain = [&] {
            while (avcodec_receive_frame(ctx, frame) >= 0)
                onFrame(*ctx, *frame);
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
}

inline Frames DecodeLuma(const std::filesystem::path& file) {
    Frames out;
    Decode(file, AVMEDIA_TYPE_VIDEO, [&out](const AVCodecContext&, const AVFrame& frame) {
        out.width = frame.width;
        out.height = frame.height;
        std::vector<uint8_t> plane(size_t(frame.width) * size_t(frame.height));
        for (int y = 0; y < frame.height; ++y) {
            const uint8_t* row = frame.data[0] + ptrdiff_t(y) * frame.linesize[0];
            std::copy(row, row + frame.width, plane.begin() + ptrdiff_t(y) * frame.width);
        }
        out.luma.push_back(std::move(plane));
    });
    return out;
}

// A stretch of a video in which the picture holds still, in seconds.
struct Still {
    double start = 0, end = 0;
};

// The stills of at least `seconds` that `ffmpeg -vf freezedetect` finds (noise tolerance `noise`, as a share of
// the full range). A still that lasts to the end of the file has `end` -1.
inline std::vector<Still> FreezeDetect(const std::filesystem::path& file, double seconds = 0.5, double noise = 0.003) {
    const std::string cmd = "ffmpeg -hide_banner -nostats -i '" + file.string() +
                            "' -map 0:v:0 -vf freezedetect=n=" + std::to_string(noise) +
                            ":d=" + std::to_string(seconds) + " -f null - 2>&1";
    std::vector<Still> stills;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return stills;
    std::array<char, 1024> line{};
    while (std::fgets(line.data(), int(line.size()), p)) {
        const std::string text = line.data();
        const std::string start = "freeze_start: ", end = "freeze_end: ";
        if (const size_t at = text.find(start); at != std::string::npos)
            stills.push_back({std::atof(text.c_str() + at + start.size()), -1});
        if (const size_t at = text.find(end); at != std::string::npos && !stills.empty())
            stills.back().end = std::atof(text.c_str() + at + end.size());
    }
    pclose(p);
    return stills;
}

}  // namespace videoframes
