// The rendering screen on a configured screen manager: a pause while recording fails the rendering.
#include <gtest/gtest.h>

#include "comic/ComicManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/Screen.h"
#include "platform/localization/LocalizationManager.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "rendering/RenderingTemplates.h"
#include "rendering/ScreenRendering.h"
#include "screens/ScreenManager.h"
#include "sound/SoundManager.h"
#include "support/ScreenFixture.h"

namespace {

class ScreenRenderingTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        graphics::Screen::SetResolution(1280, 960);
        graphics::ImageDecoder::RegisterLoaders();
        ComicManager::RegisterTemplate();
        SoundManager::RegisterTemplate();
        RenderingTemplates::Register();
        ScreenRendering::videoFolder = dataDir;
        StartScreens({{EScreen::Screen_Rendering, {Template("SCREEN_Rendering"), EScreenLayers::Main}},
                      {EScreen::Popup_RenderingCanvas, {Template("POPUP_RenderingCanvas"), EScreenLayers::Popup}},
                      {EScreen::Screen_MainMenu, {StandIn("SCREEN_MainMenu", "Main"), EScreenLayers::Main}}},
                     false);
        manager->CreateBlankComic();
        Frame();
        std::vector<engine::Color32> px(64 * 36, engine::Color32(200, 120, 60, 255));
        auto data = manager->currentComic()->panelList.at(0);
        data->pixels = graphics::PngCodec::Encode(px.data(), 64, 36, false);
        manager->comicObject->GetComponent<ComicBook>()->ShowPage(0)->panelList[0]->SetData(data);
    }
    void TearDown() override {
        ScreenRendering::videoFolder.clear();
        ScreenFixture::TearDown();
    }
};

TEST_F(ScreenRenderingTest, APauseWhileRecordingFailsTheRenderingAndDoesNotCount) {
    engine::PlayerPrefs::SetInt(ScreenRendering::RENDER_COUNT, 4);
    screens->Show(EScreen::Screen_Rendering, EScreenHistory::Register);
    ASSERT_TRUE(host.RunUntil(
        [&] {
            auto* s = screens->GetScreen<ScreenRendering>(EScreen::Screen_Rendering);
            return s && s->isRecording();
        },
        300));
    auto* screen = screens->GetScreen<ScreenRendering>(EScreen::Screen_Rendering);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ScreenRendering::RENDER_COUNT), 5);
    Frame(10);
    engine::Application::SendPause(true);
    EXPECT_FALSE(screen->isRecording());
    EXPECT_EQ(engine::Time::captureFramerate(), 0);
    host.RunSeconds(0.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ScreenRendering::RENDER_COUNT), 4);
    ASSERT_TRUE(screen->m_RenderCompleteText);
    EXPECT_EQ(screen->m_RenderCompleteText->text(),
              localization::LocalizationManager::GetTranslation("UI/SCREEN/RenderMovie/RenderFailed"));
}

}  // namespace
