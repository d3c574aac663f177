#pragma once
// One panel of a comic: its photo (PNG bytes), sound effect, colour filter, and the stickers and text bubbles on
// it. Panel views hold the very record that the comic's panel list holds, so records live in shared pointers.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "comic/EFilter.h"
#include "comic/EPanelSound.h"
#include "comic/NarrationData.h"
#include "comic/StickerData.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/serialization/ListShape.h"

class ComicPanelData {
public:
    std::optional<std::vector<uint8_t>> pixels;  // PNG photo; null or empty means the panel has no photo
    EPanelSound soundEffect = EPanelSound::None;
    EFilter filter = EFilter::None;
    engine::Ref<engine::Object> texture;  // runtime slot for the photo's texture, never stored; nothing fills it
    bool removeable = true;               // carried in the file; nothing reads it
    std::vector<std::shared_ptr<StickerData>> stickerList;      // creation order, later ones on top
    std::vector<std::shared_ptr<NarrationData>> narrationList;  // creation order

    // Capacity and change count of the two lists as the file records them.
    serialization::ListShape stickerListShape;
    serialization::ListShape narrationListShape;

    // Whether the panel holds a photo (an empty byte array counts as none).
    bool HasPhoto() const { return pixels && !pixels->empty(); }

    // Wipes the photo's bytes and drops it, silences the panel and removes its stickers and bubbles; the filter
    // stays.
    void Clear();
    // Appends a sticker with every field 0 and returns it.
    std::shared_ptr<StickerData> AddSticker();
};
