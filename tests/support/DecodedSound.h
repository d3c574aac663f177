#pragma once
// The sound of a media file, decoded by FFmpeg into interleaved float samples, for tests that listen to videos.
#include <filesystem>
#include <vector>

struct DecodedSound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved

    // The first audio stream of `file`; empty (no channels) when it has none that decodes.
    static DecodedSound Of(const std::filesystem::path& file);
    // The channels averaged into one.
    std::vector<float> Mono() const;
};
