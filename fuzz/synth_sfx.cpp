// Feeds arbitrary text to the .sfx renderer through the clip decoder: it must render (within its length
// limit) or report the mistake, never crash.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/audio/ClipDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    audio::ClipDecoder::Decode(std::span<const uint8_t>(data, size), "fuzz.sfx", error);
    return 0;
}
