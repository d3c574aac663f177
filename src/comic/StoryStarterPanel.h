#pragma once
// The pre-made content of one panel of a story starter: no photo, but bubbles, stickers, a sound and a filter.
#include <memory>
#include <vector>

#include "comic/EFilter.h"
#include "comic/EPanelSound.h"
#include "comic/StoryStarterBubble.h"
#include "comic/StoryStarterSticker.h"
#include "platform/engine/Vector2.h"

class ComicPanelData;

struct StoryStarterPanel {
    EPanelSound soundEffect = EPanelSound::None;
    EFilter filter = EFilter::None;
    std::vector<StoryStarterBubble> bubbles;
    std::vector<StoryStarterSticker> stickers;

    // The panel as a comic panel record (no photo) for a picture area of `pictureSize` UI units: positions become
    // local positions from the picture's centre, bubble words are taken in the current language.
    std::shared_ptr<ComicPanelData> ToPanelData(engine::Vector2 pictureSize) const;
};
