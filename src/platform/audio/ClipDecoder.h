#pragma once
// Turns a sound file into samples, by its extension: .wav and .ogg are decoded, .sfx (sound effect) and
// .score (music) texts are rendered by the synthesizers.
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/SampleBuffer.h"

namespace audio {

class ClipDecoder {
public:
    // The extensions tried, in order, when a clip is looked up by resource path.
    static const std::vector<std::string>& Extensions();

    // The samples of `file` (16-bit when longer than kCompactSeconds), or nullptr with the reason (naming the file, and
    // the line for texts) in `error`.
    static std::shared_ptr<SampleBuffer> DecodeFile(const std::filesystem::path& file, std::string& error);
    // The same for bytes already read; `fileName` names them in errors and its extension picks the format.
    static std::shared_ptr<SampleBuffer> Decode(std::span<const uint8_t> bytes, const std::string& fileName,
                                                std::string& error);

    static constexpr uint64_t kMaxFileBytes = 256ull << 20;
    // Sounds longer than this (music) are kept as 16-bit samples.
    static constexpr double kCompactSeconds = 5.0;
};

}  // namespace audio
