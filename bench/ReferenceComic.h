#pragma once
// The comic the benchmarks measure: a cover and three pages of four panels (13 panels), each a 1280 x 720 photo
// through its filter with three stickers, two bubbles and a sound, with music, built by the comic manager as the
// app does.
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "comic/ComicManager.h"
#include "comic/ComicPanelData.h"
#include "platform/engine/HeadlessHost.h"
#include "platform/graphics/PngCodec.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "rendering/ComicRecording.h"
#include "rendering/HeadlessPlayback.h"

namespace bench {

// PNG bytes of a 1280 x 720 photo: sky, ground and a round toy in a colour of its own, with a little grain.
inline std::vector<uint8_t> ReferencePhoto(int seed) {
    using engine::Color32;
    const int w = 1280, h = 720;
    std::vector<Color32> px(size_t(w) * h);
    const float cx = w * (0.3f + 0.1f * float(seed % 5)), cy = h * 0.45f, radius = h * 0.28f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t grain = uint8_t((x * 7 + y * 13 + seed * 31) % 9);
            Color32 c = y < h * 0.35f ? Color32(uint8_t(90 + grain), 170, 70, 255)
                                      : Color32(uint8_t(120 + y * 100 / h), uint8_t(190 + y * 50 / h), 250, 255);
            if (std::hypot(x - cx, y - cy) < radius)
                c = Color32(uint8_t(230 - seed * 23 % 120 + grain), uint8_t(80 + seed * 41 % 150),
                            uint8_t(60 + seed * 17 % 100), 255);
            px[size_t(y) * w + x] = c;
        }
    }
    return graphics::PngCodec::Encode(px.data(), w, h, false);
}

// A panel record with the photo, three stickers and two bubbles.
inline std::shared_ptr<ComicPanelData> ReferencePanel(int seed) {
    static const char* kWords[] = {"Look out!", "Where did my hat go?", "Meanwhile, far away in the forest...",
                                   "Wheee!",    "I have a plan.",       "Later that day"};
    auto record = std::make_shared<ComicPanelData>();
    record->pixels = ReferencePhoto(seed);
    record->soundEffect = static_cast<EPanelSound>(1 + seed % 3);
    record->filter = static_cast<EFilter>(seed % 3);
    for (int i = 0; i < 3; ++i) {
        auto sticker = record->AddSticker();
        sticker->sticker = (seed * 7 + i * 5) % 40;
        sticker->positionX = -300.0f + float(i) * 250;
        sticker->positionY = -200.0f + float(i % 2) * 80;
        sticker->scaleX = sticker->scaleY = 0.5f;
        sticker->rotation = 12.0f * float(i - 1);
    }
    for (int i = 0; i < 2; ++i) {
        auto bubble = std::make_shared<NarrationData>();
        bubble->type = (seed + i) % 3;
        bubble->text = kWords[(seed + i) % 6];
        bubble->tail = (seed + i) % 4;
        bubble->positionX = i == 0 ? -180.0f : 200.0f;
        bubble->positionY = i == 0 ? 180.0f : -40.0f;
        bubble->scaleX = bubble->scaleY = 0.8f;
        record->narrationList.push_back(bubble);
    }
    return record;
}

// Builds the reference comic as the comic manager's current comic (starting the managers) and returns the manager.
inline ComicManager& BuildReferenceComic() {
    ComicManager* manager = &HeadlessPlayback::StartManagers();
    manager->CreateBlankComic();
    for (EComicLayouts layout : {EComicLayouts::Layout7, EComicLayouts::Layout9, EComicLayouts::Layout7})
        manager->AddPage(layout);
    manager->currentComic()->backgroundMusic = EComicMusic::Adventure;
    engine::HeadlessHost(1.0f / ComicRecording::FRAME_RATE).RunFrames(2);  // first ticks of the views
    auto* book = manager->comicObject->GetComponent<ComicBook>();
    book->GetPages();
    size_t r = 0;
    for (auto& page : book->comicBookPages) {
        for (auto& panel : page->panelList) {
            auto record = ReferencePanel(int(r));
            manager->currentComic()->panelList[r] = record;
            panel->SetData(record);
            panel->UpdateForFilter();
            ++r;
        }
    }
    return *manager;
}

}  // namespace bench
