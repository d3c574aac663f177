// Reads arbitrary bytes as both marker database files: ids come out or problems are listed, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ar/MarkerDatabase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    (void)ar::MarkerDatabase::ParseXml(text, "fuzz.xml", errors);
    (void)ar::MarkerDatabase::ParseList(text, "fuzz.dat", errors);
    return 0;
}
