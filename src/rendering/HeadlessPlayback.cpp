/*
 * Plays the manager's current comic without a window, driving the engine frame by frame itself.
 * The constructor prepares the comic's pages, hands them to a travelling camera, waits for the
 * speech, and starts the music with a length computed from layouts and pauses. Run then starts the
 * travel and steps the host until the camera reports its end, the caller declines to go on, or a
 * frame limit is reached. StartManagers has to come before all this, since the constructor uses
 * the sound manager.
 */
#include "rendering/HeadlessPlayback.h"

#include <vector>

#include "comic/ComicManager.h"
#include "platform/engine/Resources.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/speech/SpeechService.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "rendering/ComicRecording.h"
#include "rendering/PopupRenderingCanvas.h"
#include "sound/RenderSoundPlayer.h"
#include "sound/SoundManager.h"

namespace {

// A playback that never ends is cut off this long after its expected length.
constexpr float kOverrunSeconds = 60;

}  // namespace

ComicManager& HeadlessPlayback::StartManagers() {
    // Loaders and templates are registered before the two Load calls below, which look the
    // templates up by name.
    graphics::ImageDecoder::RegisterLoaders();
    SoundManager::RegisterTemplate();
    ComicManager::RegisterTemplate();
    engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("SoundManager"));
    engine::Object::Instantiate(engine::Resources::Load<engine::GameObject>("ComicManager"));
    return *ComicManager::Instance();
}

HeadlessPlayback::HeadlessPlayback(ComicManager& manager)
    : mManager(manager), mHost(1.0f / ComicRecording::FRAME_RATE) {
    mHost.RunFrames(2);  // the views take their first ticks
    // The pages as the video shows them: without the editor's panel numbers, with the title on the cover.
    PopupRenderingCanvas::PrepareForVideo(*manager.comicObject);
    auto* book = manager.comicObject->GetComponent<ComicBook>();
    book->UnhidePages();
    book->GetPages();
    book->ApplyFilterAllPanels();
    std::vector<engine::GameObject*> pages;
    for (auto& page : book->comicBookPages) {
        if (page)
            pages.push_back(page->gameObject());
    }
    mObject = engine::GameObject::Create("Export");
    mTravelling = mObject->AddComponent<CameraTravelling>();
    mTravelling->m_RenderSound = true;
    mTravelling->Setup(pages);
    manager.comicObject->SetActive(false);
    // The words read aloud set the panels' pauses and the voice's level: the export waits for the worker.
    if (!mTravelling->SpeechReady()) {
        speech::SpeechService::Shared().WaitIdle();
        // Asked again after the wait, because the pauses and the spoken clips are read from the
        // camera just below.
        mTravelling->SpeechReady();
    }
    // Pauses plus the duration of each page's layout: 4 s of pauses and three layouts of 5 s make
    // 19 s. The music and Run's frame limit both depend on this sum.
    mExpectedSeconds = mTravelling->secondsToPauseFor;
    for (EComicLayouts layout : manager.currentComic()->layouts)
        mExpectedSeconds += (*manager.m_LayoutMap)[layout].duration;
    graphics::Camera* view = camera();
    view->clearFlags = graphics::CameraClearFlags::SolidColor;
    view->backgroundColor = manager.currentComic()->backgroundColor;
    // Stays empty when the camera's animator has no sound player; the music is then rendered
    // without panel sounds.
    std::vector<EPanelSound> cues;
    if (auto* player = mTravelling->CameraAnimator()->GetComponent<RenderSoundPlayer>())
        cues = player->panelSounds;
    std::vector<const audio::SampleBuffer*> speech;
    for (const audio::ClipData& spoken : mTravelling->spokenPanels())
        speech.push_back(spoken.get());
    SoundManager::Instance()->RenderMusic(manager.currentComic()->backgroundMusic, cues, mExpectedSeconds, speech);
}

HeadlessPlayback::~HeadlessPlayback() {
    if (SoundManager* sound = SoundManager::Instance())
        sound->StopMusic();
    if (mObject)
        engine::Object::DestroyImmediate(mObject.get());
    if (mManager.comicObject)
        mManager.comicObject->SetActive(true);
}

graphics::Camera* HeadlessPlayback::camera() const {
    return mTravelling->renderCamera;
}

audio::AudioSource* HeadlessPlayback::music() const {
    return SoundManager::Instance()->musicAudioSource;
}

audio::AudioSource* HeadlessPlayback::voice() const {
    return SoundManager::Instance()->voiceAudioSource;
}

bool HeadlessPlayback::Run(const std::function<bool(int)>& afterFrame) {
    bool completed = false;
    mTravelling->OnAllCaseCompleted.AddListener(
        [this, &completed] {
            completed = true;
            if (atEnd)
                atEnd();
        },
        mTravelling.get());
    mTravelling->AllCases();
    // An expected 19 s gives (19 + 60) * 30 = 2370 frames at most.
    const int limit = static_cast<int>((mExpectedSeconds + kOverrunSeconds) * ComicRecording::FRAME_RATE);
    for (int frame = 0; !completed && frame < limit; ++frame) {
        mHost.Frame();
        // The frame in which the travel ends still reaches afterFrame, because `completed` is
        // tested at the top of the loop. Returning false on that very frame does not change the
        // result, which stays true.
        if (!afterFrame(frame))
            break;
    }
    // The listener holds a reference to the local `completed`, so it must be gone before this
    // method returns. This removes every other listener of the event too.
    mTravelling->OnAllCaseCompleted.RemoveAllListeners();
    return completed;
}
