// The rendering screen on a configured screen manager: a finished rendering shows the video's cover to watch it,
// and a pause while recording fails the rendering.
#include <gtest/gtest.h>

#include "comic/ComicManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SampleBuffer.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/graphics/PngCodec.h"
#include "platform/graphics/Screen.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/TextBase.h"
#include "platform/video/VideoPlayer.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "presentation/PanelNumber.h"
#include "rendering/PopupRenderingCanvas.h"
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
        // The templates are registered before StartScreens, which is handed them by name.
        ComicManager::RegisterTemplate();
        SoundManager::RegisterTemplate();
        RenderingTemplates::Register();
        // The folder is a static of ScreenRendering, so it outlives a test. TearDown empties it
        // again.
        ScreenRendering::videoFolder = dataDir;
        StartScreens({{EScreen::Screen_Rendering, {Template("SCREEN_Rendering"), EScreenLayers::Main}},
                      {EScreen::Popup_RenderingCanvas, {Template("POPUP_RenderingCanvas"), EScreenLayers::Popup}},
                      {EScreen::Screen_MainMenu, {StandIn("SCREEN_MainMenu", "Main"), EScreenLayers::Main}}},
                     false);
        manager->CreateBlankComic();
        Frame();
        // One flat colour fills the panel's 64 x 36 picture, so the cover page has something on it
        // that can be told from the page background.
        std::vector<engine::Color32> px(64 * 36, engine::Color32(200, 120, 60, 255));
        auto data = manager->currentComic()->panelList.at(0);
        data->pixels = graphics::PngCodec::Encode(px.data(), 64, 36, false);
        // The open book is given the same panel data that the current comic holds. The pixels are
        // set first, so the panel receives its picture with this call.
        manager->comicObject->GetComponent<ComicBook>()->ShowPage(0)->panelList[0]->SetData(data);
    }
    void TearDown() override {
        ScreenRendering::videoFolder.clear();
        ScreenFixture::TearDown();
    }
};

TEST_F(ScreenRenderingTest, AFinishedRenderingShowsTheVideosCoverWithAPlaySign) {
    screens->Show(EScreen::Screen_Rendering, EScreenHistory::Register);
    ScreenRendering* screen = nullptr;
    // The screen is looked up again in each round, because Show only starts the process and the
    // lookup can answer null for the first frames. The pointer kept from the last round is the one
    // the rest of the test uses.
    ASSERT_TRUE(host.RunUntil([&] {
        screen = screens->GetScreen<ScreenRendering>(EScreen::Screen_Rendering);
        return screen && screen->isRecording();
    }));
    ASSERT_TRUE(screen->m_ProgressBar && screen->m_ProgressBar->handleRect);
    EXPECT_FALSE(screen->m_ProgressBar->handleRect->gameObject()->activeSelf()) << "a progress bar has no knob";
    ASSERT_TRUE(screen->m_PreviewPlay);
    // The play sign is hidden while recording and must appear only once there is a video to play.
    EXPECT_FALSE(screen->m_PreviewPlay->gameObject()->activeSelf());
    // The editor's panel numbers stay out of the video.
    auto* popup = screens->GetScreen<PopupRenderingCanvas>(EScreen::Popup_RenderingCanvas);
    ASSERT_TRUE(popup && popup->m_TravelingCamera);
    // The camera films copies of the pages, so the numbers are checked on the copies. Passing true
    // also finds inactive objects; without it a hidden number would be left out of the check.
    for (const auto& copy : popup->m_TravelingCamera->pageCopies()) {
        for (PanelNumber* number : copy->GetComponentsInChildren<PanelNumber>(true))
            EXPECT_FALSE(number->gameObject()->activeSelf());
    }

    // The recorder finishes the file on its own threads; frames run until it has reported it.
    ASSERT_TRUE(host.RunUntil([&] { return !screen->savePath().empty(); }));
    // The cast gives null for a texture of another kind, such as a camera's render target, and
    // GetPixel below needs a picture that can be read.
    auto* poster = dynamic_cast<graphics::Texture2D*>(screen->m_ComicRenderImage->texture());
    ASSERT_NE(poster, nullptr) << "the preview shows a picture of its own, not the camera that filmed the video";
    const engine::Color background = manager->currentComic()->backgroundColor;
    // The point (4, 4) lies in the margin around the cover and should show the comic's background,
    // within 0.02 or about 5 steps of 255. The centre lies on the cover, where the three channel
    // differences together must exceed 0.1.
    const engine::Color corner = poster->GetPixel(4, 4),
                        middle = poster->GetPixel(poster->width() / 2, poster->height() / 2);
    EXPECT_NEAR(corner.r, background.r, 0.02f);
    EXPECT_NEAR(corner.b, background.b, 0.02f);
    EXPECT_GT(std::abs(middle.r - background.r) + std::abs(middle.g - background.g) + std::abs(middle.b - background.b),
              0.1f)
        << "the cover page is in the middle";
    // This looks at the whole parent chain, so a sign that is switched on under a hidden parent
    // would not pass.
    EXPECT_TRUE(screen->m_PreviewPlay->gameObject()->activeInHierarchy());
    // Invoking the event stands for a tap. The player it starts is reachable through a static, so
    // it is stopped here and does not play on into the next test.
    screen->m_PreviewPlay->onClick.Invoke();
    EXPECT_NE(video::VideoPlayer::current(), nullptr);
    video::VideoPlayer::current()->Stop();
}

TEST_F(ScreenRenderingTest, APauseWhileRecordingFailsTheRenderingAndDoesNotCount) {
    // Starting from 4 rather than an absent value makes both steps visible: 5 once recording
    // begins, and 4 again after the failure.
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
    // The recording has to end within this call, so the next two checks run no frame in between. A
    // fixed time step left on would distort the engine's clock after the pause.
    engine::Application::SendPause(true);
    EXPECT_FALSE(screen->isRecording());
    EXPECT_EQ(engine::Time::captureFramerate(), 0);
    // The count and the failure text are given half a second to follow, as they need not change
    // inside the pause call.
    host.RunSeconds(0.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(ScreenRendering::RENDER_COUNT), 4);
    ASSERT_TRUE(screen->m_RenderCompleteText);
    EXPECT_EQ(screen->m_RenderCompleteText->text(),
              localization::LocalizationManager::GetTranslation("UI/SCREEN/RenderMovie/RenderFailed"));
}

TEST_F(ScreenRenderingTest, WordsStillBeingSaidWhenRenderingStartsStayOutOfTheVideo) {
    // The panel editor's speak button may still be talking when the child taps Done.
    SoundManager* sound = SoundManager::Instance();
    // Sixty seconds of mono sound at 48000 samples a second: long enough that the speech should
    // not end by itself before recording begins. If the voice is silent at the end, the rendering
    // stopped it.
    sound->PlaySpeech(std::make_shared<audio::SampleBuffer>(48000 * 60, 1, 48000));
    ASSERT_TRUE(sound->voiceAudioSource->isPlaying());
    screens->Show(EScreen::Screen_Rendering, EScreenHistory::Register);
    ASSERT_TRUE(host.RunUntil([&] {
        auto* s = screens->GetScreen<ScreenRendering>(EScreen::Screen_Rendering);
        return s && s->isRecording();
    }));
    EXPECT_FALSE(sound->voiceAudioSource->isPlaying());
}

// The screen's template is built once, in the language of the moment; each screen made from it speaks the language
// chosen since, and follows a change while it is shown.
TEST_F(ScreenRenderingTest, TextsAndButtonLabelsFollowTheLanguage) {
    using localization::LocalizationManager;
    // The language is shared by the whole program. The destructor puts English back even when an
    // ASSERT leaves the test early.
    struct English {
        ~English() { LocalizationManager::SetCurrentLanguage("English"); }
    } restore;
    auto label = [](engine::Component* button) {
        return button->transform()->Find("TXT_Label")->gameObject()->GetComponent<ui::TextBase>()->text();
    };
    // Asks for the English text whatever language is current, and gives an empty string if the
    // term has none.
    auto english = [](const char* term) {
        std::string text;
        LocalizationManager::TryGetTranslation(term, text, "English");
        return text;
    };
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("French"));
    screens->Show(EScreen::Screen_Rendering, EScreenHistory::Register);
    ScreenRendering* screen = nullptr;
    ASSERT_TRUE(host.RunUntil([&] {
        screen = screens->GetScreen<ScreenRendering>(EScreen::Screen_Rendering);
        return screen && screen->isRecording();
    }));
    // The terms the buttons must show, next to the buttons themselves. The list is built after the
    // screen exists, since it keeps plain pointers to the screen's components.
    const std::pair<engine::Component*, const char*> buttons[] = {
        {screen->m_BackBtn.get(), "UI/SCREEN/Common/Back"},
        {screen->m_PlayMovie.get(), "UI/SCREEN/RenderMovie/Watch"},
        {screen->m_SaveOnDevice.get(), "UI/SCREEN/RenderMovie/SaveToGallery"},
        {screen->m_Done.get(), "UI/SCREEN/EditComic/Done"}};
    // Checks the text twice: it must equal the translation in the current language and differ from
    // the English one. The second check catches a lookup that falls back to English, which the
    // first would let through because both sides would fall back alike.
    auto expectLanguage = [&](const char* language, const char* message) {
        EXPECT_EQ(screen->m_RenderCompleteText->text(), LocalizationManager::GetTranslation(message)) << language;
        EXPECT_NE(screen->m_RenderCompleteText->text(), english(message)) << language;
        // Buttons that are hidden are skipped, so the same helper serves during recording and
        // after it.
        for (auto& [button, term] : buttons) {
            if (!button->gameObject()->activeInHierarchy())
                continue;
            EXPECT_EQ(label(button), LocalizationManager::GetTranslation(term)) << language << " " << term;
            EXPECT_NE(label(button), english(term)) << language << " " << term;
        }
    };
    expectLanguage("French", "UI/SCREEN/RenderMovie/Rendering");
    // The change comes while the screen is shown and no frame runs before the check, so the texts
    // must be renewed within the call.
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("Korean"));
    expectLanguage("Korean", "UI/SCREEN/RenderMovie/Rendering");

    // The buttons come out once the video is made, in the language of the moment, and follow a change after.
    ASSERT_TRUE(host.RunUntil([&] { return !screen->savePath().empty(); }));
    // Since hidden buttons are skipped, Done and Back must be seen to be out first; otherwise the
    // label checks below could pass without looking at a label.
    ASSERT_TRUE(screen->m_Done->gameObject()->activeInHierarchy() &&
                screen->m_BackBtn->gameObject()->activeInHierarchy());
    expectLanguage("Korean", "UI/SCREEN/RenderMovie/RenderComplete");
    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("French"));
    expectLanguage("French", "UI/SCREEN/RenderMovie/RenderComplete");
}

}  // namespace
