/*
 * Turns one story starter panel into a newly allocated comic panel record, leaving the story data
 * unchanged. Stickers and bubbles keep their order and share one position conversion.
 */
#include "comic/StoryStarterPanel.h"

#include "comic/ComicPanelData.h"

std::shared_ptr<ComicPanelData> StoryStarterPanel::ToPanelData(engine::Vector2 pictureSize) const {
    auto record = std::make_shared<ComicPanelData>();
    record->soundEffect = soundEffect;
    record->filter = filter;
    // Moves the origin to the centre, then scales: in a picture 400 units wide, x = 0.75 gives
    // (0.75 - 0.5) * 400 = 100.
    auto local = [&](engine::Vector2 p) {
        return engine::Vector2{(p.x - 0.5f) * pictureSize.x, (p.y - 0.5f) * pictureSize.y};
    };
    for (const auto& s : stickers) {
        auto sticker = std::make_shared<StickerData>();
        engine::Vector2 at = local(s.position);
        sticker->positionX = at.x;
        sticker->positionY = at.y;
        sticker->scaleX = sticker->scaleY = s.scale;
        sticker->rotation = s.rotation;
        sticker->sticker = static_cast<int32_t>(s.sticker);
        record->stickerList.push_back(std::move(sticker));
    }
    for (const auto& b : bubbles) {
        auto bubble = std::make_shared<NarrationData>();
        engine::Vector2 at = local(b.position);
        bubble->positionX = at.x;
        bubble->positionY = at.y;
        bubble->scaleX = bubble->scaleY = b.scale;
        bubble->rotation = b.rotation;
        // The record stores plain words, so the language is fixed at this moment.
        bubble->text = b.LocalizedText();
        bubble->tail = b.tail;
        bubble->type = b.type;
        record->narrationList.push_back(std::move(bubble));
    }
    return record;
}
