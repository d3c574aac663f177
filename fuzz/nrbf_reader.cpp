// libFuzzer target for the MS-NRBF reader and the three file mappings on top of it: any input must either read
// or throw serialization::FormatError.
#include <cstddef>
#include <cstdint>
#include <span>

#include "comic/ComicSerializer.h"
#include "core/UnlockStateFile.h"
#include "platform/serialization/FormatError.h"
#include "platform/serialization/Reader.h"
#include "platform/serialization/Writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> input(data, size);
    try {
        serialization::Graph graph = serialization::Reader::Read(input);
        // Whatever was read can be written again (the writer follows the same references, cycles included).
        try {
            serialization::Writer::Write(graph);
        } catch (const std::invalid_argument&) {
            // A graph the reader accepts may hold shapes the writer does not write (multi-dimensional arrays).
        }
    } catch (const serialization::FormatError&) {
    }
    try {
        ComicSerializer::DecodeComic(input);
    } catch (const serialization::FormatError&) {
    }
    try {
        ComicSerializer::DecodeList(input);
    } catch (const serialization::FormatError&) {
    }
    try {
        UnlockStateFile::Decode(input);
    } catch (const serialization::FormatError&) {
    }
    return 0;
}
