#pragma once
// The comic list, reader, preview and music popup on a configured screen manager with a running comic manager
// and sound manager; the screens they hand over to stand in as empty screens. Header only: one test file uses it.
#include <string>
#include <vector>

#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/Screen.h"
#include "presentation/ScreenTemplates.h"
#include "support/ScreenFixture.h"

class ListScreenFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        graphics::Screen::SetResolution(2048, 1536);
        graphics::ImageDecoder::RegisterLoaders();
        ComicManager::RegisterTemplate();
        SoundManager::RegisterTemplate();
        ScreenTemplates::Register();
        StartScreens({{EScreen::Screen_MyStories, {Template("SCREEN_MyStories"), EScreenLayers::Main}},
                      {EScreen::Popup_DeleteComic, {Template("POPUP_DeleteComic"), EScreenLayers::Popup}},
                      {EScreen::Screen_ReadComic, {Template("SCREEN_ReadComic"), EScreenLayers::Main}},
                      {EScreen::Screen_Animation, {Template("SCREEN_Animation"), EScreenLayers::Main}},
                      {EScreen::Screen_Backdrop, {Template("SCREEN_Backdrop"), EScreenLayers::Back}},
                      {EScreen::Popup_Preview, {Template("POPUP_Preview"), EScreenLayers::Popup}},
                      {EScreen::Popup_Music, {Template("POPUP_Music"), EScreenLayers::Popup}},
                      {EScreen::Screen_SelectStory, {Template("SCREEN_SelectStory"), EScreenLayers::Main}},
                      {EScreen::Popup_ItemLocked, {StandIn("POPUP_ItemLocked", "Popup"), EScreenLayers::Popup}},
                      {EScreen::Screen_MainMenu, {StandIn("SCREEN_MainMenu", "Main"), EScreenLayers::Main}},
                      {EScreen::Screen_EditComic, {StandIn("SCREEN_EditComic", "Main"), EScreenLayers::Main}}});
        sound = SoundManager::Instance();
        Frame();
    }

    void Show(EScreen screen, EScreenHistory history = EScreenHistory::Register) {
        screens->Show(screen, history);
        Settle();
    }

    // A small PNG cover of one colour.
    static std::vector<uint8_t> Cover(uint8_t red) {
        std::vector<engine::Color32> px(20 * 28, engine::Color32(red, 90, 200, 255));
        return graphics::PngCodec::Encode(px.data(), 20, 28, false);
    }
    // A blank comic with pages of these layouts after the cover, saved (and so listed with a file) when asked.
    int Comic(const std::string& title, const std::vector<EComicLayouts>& pages, bool save = true, bool draft = true) {
        manager->CreateBlankComic();
        for (EComicLayouts layout : pages)
            manager->AddPage(layout);
        Frame();
        ComicData* comic = manager->currentComic();
        comic->coverData->storyName = title;
        comic->coverData->isDraft = draft;
        comic->coverData->image = Cover(static_cast<uint8_t>(40 * comic->coverData->id));
        if (save)
            manager->SaveComic();
        return comic->coverData->id;
    }

    SoundManager* sound = nullptr;
};
