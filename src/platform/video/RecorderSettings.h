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
    // Constant quality (x264's rate factor: lower is better; 18 to 20 look like the raw pictures), held under
    // a maximum rate with a buffer of its size, so a busy picture cannot make the file balloon.
    int quality = 18;
    // x264's own options, tuned for comic pictures: chroma coded finer than luma (the flat coloured areas that
    // comics are full of otherwise show their blocks first), and B-frames placed by the thorough search, which
    // holds and smooth camera travels reward.
    std::string x264Options = "chroma-qp-offset=-6:b-adapt=2";
    int64_t maxVideoBitRate = 2500000;
    int64_t videoBufferBits = 2500000;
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
