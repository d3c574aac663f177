#pragma once
// A blank comic whose first panel the take-picture popup photographs, with helpers that key the picture and read
// the photo stored in the panel record.
#include "TakePictureFixture.h"
#include "analytics/KorvelTracking.h"
#include "camera/OverlayChromakeyBackgroundSelect.h"
#include "camera/OverlayChromakeyOption.h"
#include "comic/ComicManager.h"
#include "platform/graphics/PngCodec.h"
#include "presentation/ComicPanel.h"
#include "support/QueueFile.h"

class PanelPhotoFixture : public TakePictureFixture {
protected:
    void SetUp() override {
        TakePictureFixture::SetUp();
        ComicManager::RegisterTemplate();
        engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("ComicManager"));
        comics = ComicManager::Instance();
        comics->CreateBlankComic();
        Frame(2);
        panel = comics->comicObject->GetComponentInChildren<ComicPanel>(true);
        ASSERT_NE(panel, nullptr);
        ASSERT_FALSE(panel->hasPhoto);
    }
    // Opens the popup for the panel with keying on and the second stock background picked in the overlays.
    ScreenTakePicture* OpenKeyedOnBackgroundB() {
        ScreenTakePicture* popup = Open(panel);
        KeyOnBackgroundB(popup);
        return popup;
    }
    // Switches keying on and picks the second stock background in the overlays.
    void KeyOnBackgroundB(ScreenTakePicture* popup) {
        Tap(popup->m_Options.get());
        auto* options = Shown<OverlayChromakeyOption>(EScreen::Overlay_ChromaKey);
        Tap(options->m_ChromaToggle.get());
        Tap(options->m_Background.get());
        auto* select = Shown<OverlayChromakeyBackgroundSelect>(EScreen::Overlay_BackgroundSelect);
        Tap(select->buttons()[1]->m_Button.get());
        background = select->buttons()[1]->background();
        Tap(select->m_Done.get());
    }
    static graphics::DecodedImage Decode(const std::vector<uint8_t>& png) {
        graphics::DecodedImage image;
        std::string error;
        EXPECT_TRUE(graphics::PngCodec::Decode(png, image, error)) << error;
        return image;
    }
    int NavigationsBackToTheComic() {
        int n = 0;
        for (const auto& r : ReadQueueFile(KorvelTracking::TD().queueFile())) {
            const auto& p = r["properties"];
            n += p["event_name"] == "navigation" && p["location_from"] == "POPUP_TakePicture" &&
                 p["location_to"] == "SCREEN_EditComic";
        }
        return n;
    }

    ComicManager* comics = nullptr;
    engine::Ref<ComicPanel> panel;
    engine::Ref<graphics::Texture2D> background;
};
