/*
 * Joins the comic serializer to the file helpers: Write encodes the whole comic before touching
 * the disk, Read decodes a graph and builds the comic from it.
 */
#include "comic/ComicFile.h"

#include "comic/ComicSerializer.h"
#include "platform/engine/Files.h"
#include "platform/serialization/Reader.h"

bool ComicFile::Write(const std::filesystem::path& path, const ComicData& comic) {
    return engine::Files::WriteAtomic(path, ComicSerializer::Encode(comic));
}

std::shared_ptr<ComicData> ComicFile::Read(const std::filesystem::path& path) {
    auto graph = serialization::Reader::ReadFile(path);
    try {
        return ComicSerializer::ComicFromGraph(graph);
    } catch (const serialization::FormatError& e) {
        // Rethrown to put the path before the detail; the offset is kept.
        throw serialization::FormatError(path.string() + ": " + e.detail(), e.offset());
    }
}
