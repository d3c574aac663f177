#pragma once
// RIFF WAVE files: decodes PCM (8, 16, 24, 32 bit) and IEEE float (32, 64 bit), plain or extensible;
// encodes 16-bit PCM.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/SampleBuffer.h"

namespace audio {

class WavCodec {
public:
    // Fills `out` and returns true, or returns false with the reason in `error`.
    static bool Decode(std::span<const uint8_t> bytes, SampleBuffer& out, std::string& error);
    static std::vector<uint8_t> Encode(const SampleBuffer& buffer);
};

}  // namespace audio
