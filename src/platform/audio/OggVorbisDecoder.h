#pragma once
// Ogg Vorbis files, decoded from memory with libvorbisfile.
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/SampleBuffer.h"

namespace audio {

class OggVorbisDecoder {
public:
    // Fills `out` and returns true, or returns false with the reason in `error`.
    static bool Decode(std::span<const uint8_t> bytes, SampleBuffer& out, std::string& error);
};

}  // namespace audio
