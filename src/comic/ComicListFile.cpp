/*
 * Passes the comic list between its file and ComicSerializer, writing atomically and checking on
 * reading.
 */
#include "comic/ComicListFile.h"

#include "comic/ComicSerializer.h"
#include "platform/engine/Files.h"
#include "platform/serialization/Reader.h"

bool ComicListFile::Write(const std::filesystem::path& path, const ComicFileList& list) {
    return engine::Files::WriteAtomic(path, ComicSerializer::Encode(list));
}

ComicFileList ComicListFile::Read(const std::filesystem::path& path) {
    auto graph = serialization::Reader::ReadFile(path);
    try {
        return ComicSerializer::ListFromGraph(graph);
    } catch (const serialization::FormatError& e) {
        // Thrown again with the path in front, so the log shows which file failed; the offset is
        // kept.
        throw serialization::FormatError(path.string() + ": " + e.detail(), e.offset());
    }
}
