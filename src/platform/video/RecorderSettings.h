#pragma once
// What an MP4 recording looks like: picture size and rate, the H.264 and AAC settings, and where it goes.
#include <cstdint>
#include <filesystem>
#include <string>

namespace video {

struct RecorderSettings {
    // Odd sizes are rounded down to even ones (the 4:2:0 picture needs them).
    int width = 640;
    int height = 480;
    int frameRate = 30;
    // The audio track's format; channels = 0 records no audio at all.
    int sampleRate = 48000;
    int channels = 2;
    int64_t videoBitRate = 5909760;
    int keyFrameIntervalSeconds = 3;
    int64_t audioBitRate = 160000;
    // The x264 speed preset; fast presets keep a recording close to real time on small machines.
    std::string preset = "veryfast";
    // Encoder threads; 0 lets x264 pick from the machine's cores.
    int encoderThreads = 0;
    // The finished file; empty puts it under a unique name in the temporary folder.
    std::filesystem::path outputPath;

    int evenWidth() const { return width & ~1; }
    int evenHeight() const { return height & ~1; }
};

}  // namespace video
