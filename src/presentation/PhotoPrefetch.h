#pragma once
// Decodes the photos of a comic's panel records on worker threads before the panel views show them, so that
// building a comic view does not decode a dozen photos one after the other. Pure pixel work: no engine object
// is touched off the main thread.
#include <memory>
#include <vector>

#include "comic/ComicPanelData.h"
#include "platform/graphics/DecodedImage.h"

class PhotoPrefetch {
public:
    // Decodes every photo of the records (waits until all are done).
    static void Decode(const std::vector<std::shared_ptr<ComicPanelData>>& records);
    // Moves the decoded photo of this record into `out`; false when none is waiting for it.
    static bool Take(const std::shared_ptr<const ComicPanelData>& record, graphics::DecodedImage& out);
    // Forgets photos nobody took.
    static void Clear();
};
