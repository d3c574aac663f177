// Feeds arbitrary bytes to the Ogg Vorbis decoder: it must reject or decode, never crash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/OggVorbisDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    audio::SampleBuffer buffer;
    std::string error;
    audio::OggVorbisDecoder::Decode(std::span<const uint8_t>(data, size), buffer, error);
    return 0;
}
