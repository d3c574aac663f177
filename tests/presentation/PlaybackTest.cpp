// Playback of a comic: the travelling camera plays the pages' copies one after the other with reading pauses and
// the panel sounds queued in order, and a page can zoom onto its panels by itself.
#include <gtest/gtest.h>

#include <cmath>

#include "comic/ComicViewFixture.h"
#include "platform/engine/Time.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/speech/SpeechService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextBase.h"
#include "presentation/CameraTravelling.h"
#include "presentation/ComicPage.h"
#include "presentation/PageTravel.h"
#include "presentation/ReadingTime.h"
#include "sound/AnimationSoundPlayer.h"
#include "sound/PanelVoice.h"
#include "sound/SoundManager.h"

namespace {

TEST(ReadingTimeTest, EverySingleSpaceIsAFifthOfASecond) {
    struct Case {
        const char* text;
        float seconds;
    };
    for (const Case& c : {Case{"Wheee!", 0}, Case{"Look out!", 0.2f}, Case{"two  spaces", 0.4f}, Case{"", 0},
                          Case{"I have a plan.", 0.6f}}) {
        EXPECT_FLOAT_EQ(ReadingTime::ForText(c.text), c.seconds) << '"' << c.text << '"';
    }
}

class PlaybackTest : public ComicViewFixture {
protected:
    // A blank comic with `storyPages` pages after the cover, every panel photographed and decorated.
    std::vector<engine::GameObject*> Comic(int storyPages) {
        manager->CreateBlankComic();
        for (int i = 0; i < storyPages; ++i)
            manager->AddPage(i % 2 ? EComicLayouts::Layout2 : EComicLayouts::Layout3);
        Frame();
        DecorateAllPanels(1, 2);
        auto* book = manager->comicObject->GetComponent<ComicBook>();
        book->GetPages();
        std::vector<engine::GameObject*> pages;
        for (auto& page : book->comicBookPages)
            pages.push_back(page->gameObject());
        return pages;
    }

    // A playback controller; the comic is read aloud only when a test says so.
    CameraTravelling* Controller(bool playSound = true, bool readAloud = false) {
        SoundManager::SetReadAloud(readAloud);
        auto* go = engine::GameObject::Create("Playback");
        auto* travelling = go->AddComponent<CameraTravelling>();
        travelling->m_PlaySound = playSound;
        travelling->m_LayoutChangeDelay = 0.5f;
        Frame();
        return travelling;
    }

    // Runs frames until the controller has completed (or `seconds` of game time have passed).
    void PlayUntilDone(float seconds) {
        for (float t = 0; t < seconds && !completed; t += 0.1f)
            Frame();
    }

    int completed = 0;
};

TEST_F(PlaybackTest, AThreePageComicPlaysOnceWithItsSoundsInPanelOrder) {
    const std::vector<engine::GameObject*> pages = Comic(2);
    ASSERT_EQ(pages.size(), 3u);
    // One panel is silent: its event is used up, and the next panel still plays its own sound.
    auto* book = manager->comicObject->GetComponent<ComicBook>();
    ComicPanel* silent = book->comicBookPages[1]->panelList[0].get();
    silent->data->soundEffect = EPanelSound::None;
    silent->SetData(silent->data);

    std::vector<EPanelSound> expectedSounds;
    float expectedPause = 0;
    for (auto& page : book->comicBookPages) {
        for (auto& panel : page->panelList) {
            expectedSounds.push_back(panel->panelSound);
            for (ui::TextBase* text : panel->GetComponentsInChildren<ui::TextBase>(true))
                expectedPause += ReadingTime::ForText(text->text());
        }
    }
    ASSERT_GT(expectedPause, 0);

    CameraTravelling* travelling = Controller();
    travelling->OnAllCaseCompleted.AddListenerUntargeted([this] { ++completed; });
    travelling->Setup(pages);
    EXPECT_FLOAT_EQ(travelling->secondsToPauseFor, expectedPause);
    ASSERT_EQ(travelling->pageCopies().size(), 3u);
    EXPECT_TRUE(travelling->pageCopies()[0]->activeSelf());
    EXPECT_FALSE(travelling->pageCopies()[1]->activeSelf());
    auto* sounds = travelling->CameraAnimator()->GetComponent<AnimationSoundPlayer>();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->panelSounds, expectedSounds);

    travelling->AllCases();
    EXPECT_EQ(travelling->state(), CameraTravelling::EState::MoveNextCase);
    // Every frame shows a page: the copy "RootLayout" has brought into view is active, to the very end.
    for (int frame = 0; frame < 1200 && !completed; ++frame) {
        Frame();
        const float y = travelling->rootLayout()->transform()->localPosition().y;
        for (const auto& copy : travelling->pageCopies()) {
            if (std::fabs(copy->transform()->localPosition().y + y) < 0.5f) {
                EXPECT_TRUE(copy->activeSelf()) << "frame " << frame;
            }
        }
    }
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(travelling->pageCopies()[2]->activeSelf()) << "the last page stays in view";
    EXPECT_EQ(sounds->nextIndex(), static_cast<int>(expectedSounds.size())) << "one sound event per panel";
    EXPECT_EQ(travelling->currentLayout(), 2);
    EXPECT_FALSE(travelling->gameObject()->activeSelf()) << "a finished playback switches itself off";
    // The edited views are untouched: their panels still answer taps.
    for (auto& page : book->comicBookPages)
        EXPECT_FALSE(page->panelList[0]->locked());

    Frame(20);
    EXPECT_EQ(completed, 1);
}

TEST_F(PlaybackTest, APanelsWordsAreReadAloudAndItsPauseWaitsForTheVoice) {
    SoundManager::RegisterTemplate();
    engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("SoundManager"));
    audio::AudioSource* voice = SoundManager::Instance()->voiceAudioSource;
    const std::vector<engine::GameObject*> pages = Comic(0);
    // The cover's one panel: a speech bubble and a narration, with words of this test's own.
    ComicPanel* panel = manager->comicObject->GetComponent<ComicBook>()->comicBookPages[0]->panelList[0].get();
    ASSERT_EQ(panel->data->narrationList.size(), 2u);
    panel->data->narrationList[0]->type = 0;
    panel->data->narrationList[0]->text = "The playback waits for my words";
    panel->data->narrationList[1]->type = 2;
    panel->data->narrationList[1]->text = "One sunny morning";
    panel->SetData(panel->data);
    const float reading = ReadingTime::Under(panel->transform());
    const std::vector<speech::SpeechLine> lines = ReadingTime::Lines(panel->transform());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "One sunny morning") << "the narration is read first";
    EXPECT_EQ(lines[1].voice, speech::Voice::Speech);

    // The worker is held: the lines are asked for and not made.
    speech::SpeechService& service = speech::SpeechService::Shared();
    service.Clear();
    service.SetHeld(true);
    CameraTravelling* travelling = Controller(true, true);
    travelling->OnAllCaseCompleted.AddListenerUntargeted([this] { ++completed; });
    travelling->Setup(pages);
    EXPECT_FALSE(travelling->SpeechReady());
    travelling->AllCases();
    auto* page = travelling->pageCopies()[0]->GetComponent<ComicPage>();
    // The playback goes on to the panel's moment and waits there, frame after frame, while the main thread runs.
    Frame(300);
    EXPECT_EQ(page->mPanelIndex, 1);
    EXPECT_FALSE(page->mAnimator->enabled());
    EXPECT_FALSE(voice->isPlaying());
    EXPECT_EQ(completed, 0);

    service.SetHeld(false);
    service.WaitIdle();
    ASSERT_TRUE(travelling->SpeechReady());
    ASSERT_EQ(travelling->spokenPanels().size(), 1u);
    const double spoken = travelling->spokenPanels()[0]->lengthSeconds();
    EXPECT_GT(spoken, reading) << "the voice takes longer than the reading pause";
    EXPECT_FLOAT_EQ(travelling->secondsToPauseFor, ReadingTime::WithSpeech(reading, spoken));
    Frame();
    EXPECT_TRUE(voice->isPlaying());
    const float start = engine::Time::time();
    while (!page->mAnimator->enabled() && engine::Time::time() - start < 30)
        Frame();
    EXPECT_NEAR(engine::Time::time() - start, spoken + ReadingTime::AFTER_SPEECH, 0.1)
        << "the camera moves on once the voice has spoken and a moment more";
    PlayUntilDone(30);
    EXPECT_EQ(completed, 1);

    // Played again, the words are made already; a playback that goes mid-sentence takes its voice with it.
    CameraTravelling* again = Controller(true, true);
    again->Setup(pages);
    EXPECT_TRUE(again->SpeechReady());
    again->AllCases();
    for (int frame = 0; frame < 600 && !voice->isPlaying(); ++frame)
        Frame();
    ASSERT_TRUE(voice->isPlaying());
    engine::Object::Destroy(again->gameObject());
    Frame(2);
    EXPECT_FALSE(voice->isPlaying());
}

TEST_F(PlaybackTest, AOnePageComicCompletesRightAfterItsPage) {
    const std::vector<engine::GameObject*> pages = Comic(0);
    CameraTravelling* travelling = Controller(false);
    travelling->OnAllCaseCompleted.AddListenerUntargeted([this] { ++completed; });
    travelling->Setup(pages);
    travelling->AllCases();
    PlayUntilDone(60);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(travelling->currentLayout(), 0) << "no page change happened";
}

TEST_F(PlaybackTest, CopiesCannotBeTappedAndKeepTheirOwnMaterials) {
    const std::vector<engine::GameObject*> pages = Comic(1);
    CameraTravelling* travelling = Controller();
    travelling->Setup(pages);
    auto* sourcePage = pages[1]->GetComponent<ComicPage>();
    auto* copyPage = travelling->pageCopies()[1]->GetComponent<ComicPage>();
    ASSERT_TRUE(copyPage);
    for (ComicPanel* panel : copyPage->GetComponentsInChildren<ComicPanel>(true))
        EXPECT_TRUE(panel->locked());
    ui::RawImage* original = sourcePage->panelList[0]->snapshotImage();
    std::vector<ui::RawImage*> copies = copyPage->GetComponentsInChildren<ui::RawImage>(true);
    ASSERT_TRUE(original && !copies.empty());
    EXPECT_NE(copies[0]->material(), original->material());
    EXPECT_EQ(copies[0]->gameObject()->layer, CameraTravelling::PLAYBACK_LAYER);

    // The playback camera films the page in play: the cover, filling the view's height.
    auto* target = engine::Object::New<graphics::RenderTexture>(480, 640);
    travelling->renderCamera->targetTexture = target;
    Frame();
    ui::Canvas::ForceUpdateCanvases();
    travelling->renderCamera->Render();
    graphics::RenderTexture::SetActive(target);
    auto* image = engine::Object::New<graphics::Texture2D>(480, 640, graphics::TextureFormat::RGBA32, false);
    image->ReadPixels({0, 0, 480, 640}, 0, 0, false);
    graphics::RenderTexture::SetActive(nullptr);
    Keep("playback-camera.png", image->EncodeToPNG());
    EXPECT_GT(image->GetPixel(240, 320).a, 0.9f) << "the middle of the view shows the page";
    EXPECT_GT(image->GetPixel(240, 20).a, 0.9f) << "the page is as tall as the view";
}

TEST_F(PlaybackTest, BringingInTheCurrentPageChangesNothingAndAZeroDelayIsShort) {
    const std::vector<engine::GameObject*> pages = Comic(1);
    auto* go = engine::GameObject::Create("Playback");
    auto* travelling = go->AddComponent<CameraTravelling>();
    travelling->m_LayoutChangeDelay = 0;
    Frame();
    EXPECT_FLOAT_EQ(travelling->m_LayoutChangeDelay, 0.01f);
    travelling->Setup(pages);
    EXPECT_EQ(travelling->state(), CameraTravelling::EState::Idle);
    travelling->MoveToLayout(0);
    EXPECT_EQ(travelling->state(), CameraTravelling::EState::Idle);
    EXPECT_TRUE(travelling->pageCopies()[0]->activeSelf());
    travelling->MoveToLayout(1);
    EXPECT_EQ(travelling->state(), CameraTravelling::EState::MoveNextLayout);
    Frame();
    // The page change starts at its full delay: the next page is in view on its first frame and plays at once.
    EXPECT_FLOAT_EQ(travelling->rootLayout()->transform()->localPosition().y,
                    -travelling->pageCopies()[1]->transform()->localPosition().y);
    EXPECT_EQ(travelling->state(), CameraTravelling::EState::MoveNextCase);
}

TEST_F(PlaybackTest, APageZoomsOntoEachPanelAndBack) {
    Comic(1);
    auto* book = manager->comicObject->GetComponent<ComicBook>();
    ComicPage* page = book->comicBookPages[1].get();
    ASSERT_TRUE(page->comicPageRoot);
    ComicPanel* panel = page->panelList[0].get();
    engine::Vector2 size, centre;
    panel->GetRelativeSizeAndPosition(page->comicPageRoot.get(), size, centre);
    const engine::Rect area = page->comicPageRoot->rect();
    const float zoom = std::min(area.width / size.x, area.height / size.y);

    panel->destinationTime = 1;
    const engine::Vector3 start = page->comicPageRoot->localPosition();
    page->GoToPanel(panel);
    Frame(12);
    // The zoom ends on the last frame within its time, one frame step (a tenth) short of the target at most.
    const float reached = (page->comicPageRoot->localScale().x - 1) / (zoom - 1);
    EXPECT_GE(reached, 0.89f);
    EXPECT_LE(reached, 1.0f);
    EXPECT_NEAR(page->comicPageRoot->localPosition().x, start.x + (-centre.x * zoom - start.x) * reached, 1);

    page->comicPageRoot->SetLocalScale({1, 1, 1});
    page->PlayComic();
    EXPECT_TRUE(page->playing);
    page->PlayComic();  // already playing: nothing more starts
    Frame(200);
    EXPECT_FALSE(page->playing);
    EXPECT_NEAR(page->comicPageRoot->localScale().x, page->mDefaultScale.x, 0.02f);
}

TEST_F(PlaybackTest, TheCoverZoomsAsOneAndOnlyThePlaybackCameraFilmsIt) {
    // A camera that was there before, as the window's is.
    auto* screenCamera = engine::GameObject::Create("ScreenCamera")->AddComponent<graphics::Camera>();
    const std::vector<engine::GameObject*> pages = Comic(0);
    CameraTravelling* travelling = Controller(false);
    travelling->Setup(pages);
    EXPECT_FALSE(screenCamera->DrawsLayer(CameraTravelling::PLAYBACK_LAYER))
        << "another camera would draw the copies at its own scale";

    engine::GameObject* cover = travelling->pageCopies()[0].get();
    std::vector<ui::RectTransform*> parts;  // the panel's picture area first, then the frame, banner and photo
    for (const char* name : {"MASK_Picture", "IMG_CoverFrame", "IMG_CoverSubtitle"}) {
        for (auto* rt : cover->GetComponentsInChildren<ui::RectTransform>(true)) {
            if (rt->gameObject()->name == name)
                parts.push_back(rt);
        }
    }
    parts.push_back(
        static_cast<ui::RectTransform*>(cover->GetComponentInChildren<ComicPanel>()->snapshotImage()->transform()));
    ASSERT_EQ(parts.size(), 4u);
    auto rectOf = [](ui::RectTransform* rt) {
        const auto c = rt->GetWorldCorners();
        return engine::Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    };
    std::vector<engine::Rect> atRest;
    for (ui::RectTransform* part : parts)
        atRest.push_back(rectOf(part));

    travelling->AllCases();
    const ComicLayout& layout = (*manager->m_LayoutMap)[EComicLayouts::Cover];
    host.RunSeconds(PageTravel::Stops(layout, {1200, 1600})[0].arrival + 0.15f);
    // Held on the cover's panel, every part has been scaled and moved alike: the panel's zoom tells where each
    // of the others stands.
    const engine::Rect area = rectOf(parts[0]);
    const float zoom = area.width / atRest[0].width;
    ASSERT_GT(zoom, 1.01f) << "the cover is zoomed";
    for (size_t i = 1; i < parts.size(); ++i) {
        const engine::Rect now = rectOf(parts[i]);
        const std::string& name = parts[i]->gameObject()->name;
        EXPECT_NEAR(now.x, area.x + (atRest[i].x - atRest[0].x) * zoom, 1) << name;
        EXPECT_NEAR(now.y, area.y + (atRest[i].y - atRest[0].y) * zoom, 1) << name;
        EXPECT_NEAR(now.width, atRest[i].width * zoom, 1) << name;
    }
}

}  // namespace
