// Feeds arbitrary bytes to the WAV decoder: it must reject or decode, never crash; what it decodes must
// encode again.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/WavCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    audio::SampleBuffer buffer;
    std::string error;
    if (audio::WavCodec::Decode(std::span<const uint8_t>(data, size), buffer, error))
        audio::WavCodec::Encode(buffer);
    return 0;
}
