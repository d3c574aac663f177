// Feeds arbitrary text to the CSV reader and the term table parser: each must parse or throw
// std::runtime_error, never crash.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "platform/localization/CsvTable.h"
#include "platform/localization/LanguageSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        localization::CsvTable::Parse(text, "fuzz.csv");
    } catch (const std::runtime_error&) {
    }
    try {
        localization::LanguageSource::Parse(text, "fuzz.csv");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
