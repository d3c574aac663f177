#pragma once
// A running comic manager made from its template, with photos, stickers and bubbles to put on panels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "comic/ComicManager.h"
#include "support/EngineTest.h"

class ComicViewFixture : public EngineTest {
protected:
    void SetUp() override;

    // PNG bytes of a 1280 x 720 photo: a sky, a ground and a round toy in a colour of its own.
    static std::vector<uint8_t> Photo(int seed, int width = 1280, int height = 720);
    // A panel record with a photo, `stickers` stickers and `bubbles` bubbles (cycling speech, thought, narration).
    static std::shared_ptr<ComicPanelData> Panel(int seed, int stickers, int bubbles);
    // Fills every panel of the current comic (views and document) with photos, stickers and bubbles.
    void DecorateAllPanels(int stickers = 3, int bubbles = 2);
    // Saves the PNG under the build folder ("screenshots/") for a person to look at, and returns the path.
    static std::string Keep(const std::string& name, const std::vector<uint8_t>& png);

    ComicManager* manager = nullptr;
};
