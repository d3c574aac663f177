#pragma once
// A running comic manager made from its template, with photos, stickers and bubbles to put on panels. Header
// only, so that the test programs of the comic manager and of the views share it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <cmath>
#include <filesystem>
#include "comic/ComicManager.h"
#include "comic/ComicSerializer.h"
#include "support/EngineTest.h"

#include "platform/engine/Files.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PngCodec.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"

class ComicViewFixture : public EngineTest {
protected:
    void SetUp() override;

    // PNG bytes of a 1280 x 720 photo: a sky, a ground and a round toy in a colour of its own.
    static std::vector<uint8_t> Photo(int seed, int width = 1280, int height = 720);
    // A panel record with a photo, `stickers` stickers and `bubbles` bubbles (cycling speech, thought, narration),
    // placed inside a picture area of that size.
    static std::shared_ptr<ComicPanelData> Panel(int seed, int stickers, int bubbles,
                                                 engine::Vector2 area = {1200, 900});
    // Fills every panel of the current comic (views and document) with photos, stickers and bubbles.
    void DecorateAllPanels(int stickers = 3, int bubbles = 2);
    // Saves the PNG under the build folder ("screenshots/") for a person to look at, and returns the path.
    static std::string Keep(const std::string& name, const std::vector<uint8_t>& png);
    // The pages and panel records of a comic as bytes, for comparing what two files hold of them.
    static std::vector<uint8_t> PagesAndRecords(const ComicData& comic) {
        ComicData only;
        only.layouts = comic.layouts;
        only.layoutsShape = comic.layoutsShape;
        only.panelList = comic.panelList;
        only.panelListShape = comic.panelListShape;
        return ComicSerializer::Encode(only);
    }
    // A fresh manager, as at the next start of the app.
    void Restart() {
        engine::Object::DestroyImmediate(manager->gameObject());
        Frame();
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("ComicManager"));
        manager = ComicManager::Instance();
    }

    ComicManager* manager = nullptr;
};

inline void ComicViewFixture::SetUp() {
    EngineTest::SetUp();
    graphics::ImageDecoder::RegisterLoaders();
    ComicManager::RegisterTemplate();
    engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("ComicManager"));
    manager = ComicManager::Instance();
}

inline std::vector<uint8_t> ComicViewFixture::Photo(int seed, int width, int height) {
    std::vector<engine::Color32> px(static_cast<size_t>(width) * height);
    const float cx = width * (0.3f + 0.1f * (seed % 5)), cy = height * 0.45f, radius = height * 0.28f;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float d = std::hypot(x - cx, y - cy);
            engine::Color32 c = y < height * 0.35f ? engine::Color32(90, 170, 70, 255)
                                                   : engine::Color32(uint8_t(120 + y * 100 / height),
                                                                     uint8_t(190 + y * 50 / height), 250, 255);
            if (d < radius)
                c = engine::Color32(uint8_t(230 - seed * 23 % 120), uint8_t(80 + seed * 41 % 150),
                                    uint8_t(60 + seed * 17 % 100), 255);
            px[static_cast<size_t>(y) * width + x] = c;
        }
    }
    return graphics::PngCodec::Encode(px.data(), width, height, false);
}

inline std::shared_ptr<ComicPanelData> ComicViewFixture::Panel(int seed, int stickers, int bubbles,
                                                               engine::Vector2 area) {
    static const char* kWords[] = {"Look out!", "Where did my hat go?", "Meanwhile, far away in the forest...",
                                   "Wheee!",    "I have a plan.",       "Later that day"};
    auto record = std::make_shared<ComicPanelData>();
    record->pixels = Photo(seed);
    record->soundEffect = static_cast<EPanelSound>(1 + seed % 3);
    const float fit = std::min(1.0f, std::min(area.x / 1000, area.y / 800));
    for (int i = 0; i < stickers; ++i) {
        auto s = record->AddSticker();
        s->sticker = (seed * 7 + i * 5) % 40;
        s->positionX = area.x * (-0.32f + 0.32f * i);
        s->positionY = area.y * (-0.3f + 0.06f * (i % 2));
        s->scaleX = s->scaleY = 0.5f * fit;
        s->rotation = 12.0f * (i - 1);
    }
    for (int i = 0; i < bubbles; ++i) {
        auto b = std::make_shared<NarrationData>();
        b->type = (seed + i) % 3;
        b->text = kWords[(seed + i) % 6];
        b->tail = (seed + i) % 4;
        b->positionX = area.x * (i == 0 ? -0.2f : 0.2f);
        b->positionY = area.y * (i == 0 ? 0.25f : 0.02f);
        b->scaleX = b->scaleY = 0.9f * fit;
        record->narrationList.push_back(b);
    }
    return record;
}

inline void ComicViewFixture::DecorateAllPanels(int stickers, int bubbles) {
    ComicData* comic = manager->currentComic();
    auto* book = manager->comicObject->GetComponent<ComicBook>();
    book->GetPages();
    size_t r = 0;
    for (auto& page : book->comicBookPages) {
        for (auto& panel : page->panelList) {
            auto record = Panel(static_cast<int>(r), stickers, bubbles, panel->imgSize);
            comic->panelList[r] = record;
            panel->SetData(record);
            panel->UpdateForFilter();
            ++r;
        }
    }
}

inline std::string ComicViewFixture::Keep(const std::string& name, const std::vector<uint8_t>& png) {
    const std::filesystem::path dir = std::filesystem::path(QCM_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / name;
    engine::Files::WriteAtomic(file, std::span<const uint8_t>(png));
    return file.string();
}
