#pragma once
// Encodes pictures with H.264 (4:2:0; libx264, else another H.264 encoder FFmpeg has) and sound with FFmpeg's AAC
// encoder into an MP4 file whose index comes first, so that the file plays while it downloads. Pictures and sound may
// each be written from a thread of their own; Open and Finish run alone. The recorder's workers and the export
// benchmark's baseline use it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/video/RecorderSettings.h"

struct AVFrame;

namespace video {

class Mp4Writer {
public:
    Mp4Writer();
    // Closes an unfinished file without its index; the caller deletes it.
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    // Opens the encoders and the file; false with the reason when either fails.
    bool Open(const RecorderSettings& settings, const std::filesystem::path& file, std::string& error);

    // The H.264 encoder recordings use: libx264 when FFmpeg has it, else the first other software encoder of
    // H.264 that takes 4:2:0 pictures (openh264 on distributions without x264); empty when there is none.
    static std::string H264EncoderName();

    // A picture in the encoder's format (4:2:0 at the even picture size) for the caller to fill.
    static AVFrame* NewPicture(const RecorderSettings& settings);
    // Encodes a picture; its pts is the frame number. The writer keeps no reference to it.
    bool WriteVideo(AVFrame* picture, std::string& error);
    // Encodes interleaved samples in the recording's format, in whole encoder frames as they fill up.
    bool WriteAudio(std::span<const float> samples, std::string& error);
    // Drains both encoders, writes the index at the front and closes the file.
    bool Finish(std::string& error);

    int64_t videoFrames() const { return mVideoFrames; }
    int64_t audioFrames() const { return mAudioFrames; }

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
    int64_t mVideoFrames = 0;
    int64_t mAudioFrames = 0;
};

}  // namespace video
