#pragma once
// FFmpeg's EBU R 128 meter (the ebur128 filter of libavfilter, with true peaks): the independent judge of how loud a
// recording is, for tests of the app's own meter, limiter and mix.
#include <filesystem>
#include <span>
#include <string>

namespace ebur128 {

struct Reading {
    double integrated = -1e9;  // LUFS
    double truePeak = -1e9;    // dBTP, the largest of the channels'
    std::string error;         // empty when the measurement worked
};

// Of interleaved float samples.
Reading Measure(std::span<const float> samples, int sampleRate, int channels);
// Of the first audio stream of a file, decoded.
Reading MeasureFile(const std::filesystem::path& file);

}  // namespace ebur128
