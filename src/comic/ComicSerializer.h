#pragma once
// The file form of comics and of the comic list: the MS-NRBF object graph of a ComicData (with its panels,
// stickers, bubbles and cover) and of the list of ComicFileData records. Record classes and enumerations are
// written under their plain names in one library; lists as .NET generic lists.
//
// Decoding throws serialization::FormatError for a stream of another shape, naming the member at fault.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "comic/ComicData.h"
#include "comic/ComicFileList.h"
#include "platform/serialization/Graph.h"

class ComicSerializer {
public:
    // The graphs borrow the document's byte arrays: keep the document alive and unchanged while using them.
    static serialization::Graph ToGraph(const ComicData& comic);
    static serialization::Graph ToGraph(const ComicFileList& list);

    // Photos and thumbnails are moved out of the graph, not copied.
    static std::shared_ptr<ComicData> ComicFromGraph(serialization::Graph& graph);
    static ComicFileList ListFromGraph(serialization::Graph& graph);

    static std::vector<uint8_t> Encode(const ComicData& comic);
    static std::vector<uint8_t> Encode(const ComicFileList& list);
    static std::shared_ptr<ComicData> DecodeComic(std::span<const uint8_t> bytes);
    static ComicFileList DecodeList(std::span<const uint8_t> bytes);
};
