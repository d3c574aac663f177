/*
 * Takes a comic from the editor to a finished video and offers to watch it, save it or move on.
 * OnInit draws the cover pictures and schedules StartRecording, while Start shows the companion
 * popup whose camera plays the pages. StartRecording waits for that camera's speech, then starts
 * playback, music and recorder together, and Update turns game time into progress. StopRecording
 * ends the filming, but the file's path or a failure arrives later through the recorder's
 * callbacks. SetRenderComplete therefore runs after each of these steps and derives the buttons
 * from _savePath, mFailed and mSaved.
 */
#include "rendering/ScreenRendering.h"

#include <cmath>
#include <random>
#include <system_error>
#include <vector>

#include "analytics/KorvelTracking.h"
#include "comic/ComicManager.h"
#include "core/QuillmoorComicMakerApp.h"
#include "platform/devices/Gallery.h"
#include "platform/devices/Permissions.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/localization/Localize.h"
#include "platform/ui/RectTransform.h"
#include "platform/video/VideoPlayer.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicTitle.h"
#include "presentation/PageRenderer.h"
#include "rendering/PopupRenderingCanvas.h"
#include "rendering/RenderingDone.h"
#include "screens/ScreenManager.h"
#include "sound/RenderSoundPlayer.h"
#include "sound/SoundManager.h"
#include "unlocks/UnlockManager.h"

namespace {

ComicManager* Comics() {
    return ComicManager::Instance();
}

}  // namespace

// Looked up on each call rather than kept, because Start shows the popup and StopRecording hides
// it again. Callers must expect null.
PopupRenderingCanvas* ScreenRendering::Popup() const {
    return ScreenManager::Instance()->GetScreen<PopupRenderingCanvas>(EScreen::Popup_RenderingCanvas);
}

void ScreenRendering::OnInit(const std::any&) {
    ComicManager* manager = Comics();
    // Saved first, while the scene object is still as the editor left it: MakeCoverPictures below
    // removes its panel numbers, and StartRecording later destroys the object itself.
    manager->SaveComic();
    if (m_Done)
        m_Done->onClick.AddListener([this] { ShowRemainingPopup(); }, this);
    if (m_SaveOnDevice)
        m_SaveOnDevice->onClick.AddListener(
            [this] {
                CanSaveToCameraRoll(
                    devices::Permissions::IsPermissionGranted(devices::Permissions::WRITE_EXTERNAL_STORAGE) ? "true"
                                                                                                            : "false");
            },
            this);
    for (SmartButton* play : {m_PlayMovie.get(), m_PreviewPlay.get()}) {
        if (play)
            play->onClick.AddListener([this] { PlayMovie(); }, this);
    }
    if (m_FinishedPanel)
        m_FinishedPanel->SetActive(false);
    if (m_PreviewPlay)
        m_PreviewPlay->gameObject()->SetActive(false);

    if (engine::GameObject* comic = manager->comicObject) {
        if (auto* book = comic->GetComponent<ComicBook>()) {
            book->UnhidePages();
            book->ApplyFilterAllPanels();
        }
    }
    if (ComicData* comic = manager->currentComic())
        comic->SetDraft(false);

    // The preview texture keeps the aspect of the image that shows it.
    float aspect = 4.0f / 3.0f;
    if (m_ComicRenderImage) {
        const engine::Rect r = static_cast<ui::RectTransform*>(m_ComicRenderImage->transform())->rect();
        // An image that has no size yet would give a zero or undefined ratio, so 4:3 stays in
        // force for it.
        if (r.width > 0 && r.height > 0)
            aspect = r.width / r.height;
    }
    const int width = videoWidth > 0 ? videoWidth : RENDER_WIDTH;
    // The height follows from the aspect: at 4:3 a width of 640 would give 480. An explicit
    // videoHeight wins over this.
    const int height = videoHeight > 0 ? videoHeight : static_cast<int>(RENDER_WIDTH / aspect);
    // The cover has to be drawn now, because the comic's pages are gone once StartRecording has
    // run.
    MakeCoverPictures(width, height);
    _cameraTexture = engine::Object::New<graphics::RenderTexture>(width, height, 24);
    // Deferred, since StartRecording needs the popup that Start brings up.
    Invoke("StartRecording", RECORD_DELAY, [this] { StartRecording(); });

    // Just the layouts' durations for now; the reading pauses are added in StartRecording, when
    // the speech is ready and they are known.
    _totalTime = 0;
    if (ComicData* comic = manager->currentComic()) {
        for (EComicLayouts layout : comic->layouts)
            _totalTime += (*manager->m_LayoutMap)[layout].duration;
    }
    manager->TrackComicRecap();
    engine::Resources::UnloadUnusedAssets();
    // Counted at the start of a rendering and taken back by OnFailDelay, so that failed ones do
    // not bring the next reward closer.
    engine::PlayerPrefs::SetInt(RENDER_COUNT, engine::PlayerPrefs::GetInt(RENDER_COUNT, 0) + 1);
}

// Draws the first page twice: as a poster in the preview's size on the comic's background, and as
// a small picture on a transparent one for the container at the side. Without a book, a cover page
// or a page size it makes neither, and the preview then keeps its last picture at the end. A
// container without size costs the small cover alone.
void ScreenRendering::MakeCoverPictures(int previewWidth, int previewHeight) {
    ComicManager* manager = Comics();
    engine::GameObject* comic = manager->comicObject;
    auto* book = comic ? comic->GetComponent<ComicBook>() : nullptr;
    if (!book)
        return;
    book->GetPages();
    ComicPage* cover = book->ShowPage(0);
    if (!cover)
        return;
    // Must come before the drawing, so that both pictures carry the title and lack the panel
    // numbers.
    PopupRenderingCanvas::PrepareForVideo(*comic);
    const engine::Rect page = static_cast<ui::RectTransform*>(cover->transform())->rect();
    if (page.width <= 0 || page.height <= 0)
        return;

    // The video's own first picture: the cover on the comic's background, the size of the preview.
    if (previewWidth > 0 && previewHeight > 0) {
        const ComicData* data = manager->currentComic();
        auto* poster = engine::Object::New<graphics::Texture2D>(previewWidth, previewHeight);
        poster->LoadImage(PageRenderer::RenderPng(*cover, previewWidth, previewHeight,
                                                  data ? data->backgroundColor : engine::Color::white()));
        mPosterTexture = poster;
    }

    auto* container = m_ComicCoverContainer.get();
    const engine::Rect box = container ? static_cast<ui::RectTransform*>(container)->rect() : engine::Rect{};
    if (box.width <= 0 || box.height <= 0)
        return;
    // The smaller ratio makes the page fit both ways, and 0.85 leaves a margin. A page of 800 x
    // 1000 in a box of 420 x 600 has the ratios 0.525 and 0.6, so it is drawn at about 357 x 446.
    const float scale = std::min(box.width / page.width, box.height / page.height) * 0.85f;
    // At least two pixels each way, so that a very narrow page or box still yields a texture with
    // some area.
    const int w = std::max(2, static_cast<int>(page.width * scale)),
              h = std::max(2, static_cast<int>(page.height * scale));
    auto* texture = engine::Object::New<graphics::Texture2D>(w, h);
    texture->LoadImage(PageRenderer::RenderPng(*cover, w, h, engine::Color::clear()));
    // Held in a member because OnDestroy destroys the texture explicitly; the same goes for the
    // poster.
    mCoverTexture = texture;
    auto* go = engine::GameObject::CreateWith<ui::RectTransform>("IMG_SmallCover", container);
    auto* rt = static_cast<ui::RectTransform*>(go->transform());
    rt->SetSizeDelta({static_cast<float>(w), static_cast<float>(h)});
    auto* image = go->AddComponent<ui::RawImage>();
    image->SetTexture(texture);
    image->SetRaycastTarget(false);
}

void ScreenRendering::Start() {
    ScreenManager::Instance()->Show(EScreen::Popup_RenderingCanvas, EScreenHistory::None);
    if (m_ProgressBar)
        m_ProgressBar->SetValueWithoutNotify(0);
}

void ScreenRendering::StartRecording() {
    ComicManager* manager = Comics();
    PopupRenderingCanvas* popup = Popup();
    if (!popup || !popup->m_TravelingCamera) {
        engine::Debug::LogError("ScreenRendering: the rendering canvas is not shown, so nothing can be recorded.");
        return;
    }
    // The words read aloud set the panels' pauses and the voice's level: the recording waits (a frame at a time,
    // in game time) for the speech worker to have made them.
    if (!popup->m_TravelingCamera->SpeechReady()) {
        Invoke("StartRecording", 0, [this] { StartRecording(); });
        // Nothing has been changed up to here, so the method can run again from the top. The
        // pauses below are thus added to _totalTime once, however many frames the wait takes.
        return;
    }
    // The playback runs on the travelling camera's copies from now on.
    if (engine::GameObject* comic = manager->comicObject)
        engine::Object::Destroy(comic);
    // From here on the total covers the whole playback: 15 s of layouts and 4 s of pauses make 19
    // s. The progress bar and the music's rendering both use it.
    _totalTime += popup->m_TravelingCamera->secondsToPauseFor;
    popup->StartAnimation();
    popup->SetRenderTarget(_cameraTexture);
    // The preview shows the very texture the playback camera draws into, so the user watches the
    // pages as they are played.
    if (m_ComicRenderImage)
        m_ComicRenderImage->SetTexture(_cameraTexture);
    _isRecording = true;
    SoundManager* sound = SoundManager::Instance();
    // The voice channel goes into the video: words still being said elsewhere (the panel editor's speak button)
    // stop before the recording starts.
    sound->StopSpeech();
    if (ComicData* comic = manager->currentComic()) {
        // The panel sounds to come and the video's length set the sounds' level in the recording.
        std::vector<EPanelSound> cues;
        if (engine::GameObject* animator = popup->m_TravelingCamera->CameraAnimator()) {
            if (auto* player = animator->GetComponent<RenderSoundPlayer>())
                cues = player->panelSounds;
        }
        std::vector<const audio::SampleBuffer*> speech;
        for (const audio::ClipData& spoken : popup->m_TravelingCamera->spokenPanels())
            speech.push_back(spoken.get());
        sound->RenderMusic(comic->backgroundMusic, cues, _totalTime, speech);
    }
    // The callbacks can come after the screen has been destroyed. The Ref then tests false, where
    // a captured `this` would dangle.
    engine::Ref<ScreenRendering> self = this;
    // The instance id keeps the files of several screens in one folder apart, as in
    // comic-render-42.mp4. Without a folder the path stays empty, as in the default of
    // ComicRecording::Settings.
    const std::filesystem::path out = videoFolder.empty()
                                          ? std::filesystem::path()
                                          : videoFolder / ("comic-render-" + std::to_string(GetInstanceID()) + ".mp4");
    mRecording = std::make_shared<ComicRecording>(
        popup->renderCamera, std::vector<audio::AudioSource*>{sound->musicAudioSource, sound->voiceAudioSource},
        ComicRecording::Settings(videoWidth, videoHeight, out),
        [self](const std::string& path) {
            if (self) {
                self->OnVideoCreated(path);
            } else {
                // The screen is gone: nobody will show or delete this video.
                std::error_code ec;
                std::filesystem::remove(path, ec);
            }
        },
        [self](const std::string& reason) {
            if (self)
                self->OnFailDelay();
            (void)reason;
        });
    // Back returns when the outcome is known, in OnVideoCreated or OnFailDelay, and not yet in
    // StopRecording.
    if (m_BackBtn)
        m_BackBtn->gameObject()->SetActive(false);
}

void ScreenRendering::Update() {
    if (!_isRecording)
        return;
    // While a recording runs, each frame counts as 1/30 s, so this measures filmed time and not
    // the time the user waits.
    _currentTime += engine::Time::deltaTime();
    // Capped at 1, since the playback may outlast its computed length. A total of zero counts as
    // complete instead of being divided by.
    t_PercentageComplete = _totalTime > 0 ? std::min(_currentTime / _totalTime, 1.0f) : 1.0f;
    if (m_ProgressBar)
        m_ProgressBar->SetValueWithoutNotify(t_PercentageComplete);
    // The cast cuts off the fraction, so 100% does not appear before the full length is reached.
    // With 19 s in all, 95 frames are about 3.17 s and show as 16%.
    if (m_ProgressText)
        m_ProgressText->SetText(std::to_string(static_cast<int>(t_PercentageComplete * 100)) + "%");
}

// Reached from the popup when the last page is done, and from OnApplicationPause. The flag makes a
// second call return at once.
void ScreenRendering::StopRecording() {
    if (!_isRecording)
        return;
    if (SoundManager::IsInstantiated())
        SoundManager::Instance()->StopMusic();
    // The recording ends before the camera loses its target below, so the change of target is not
    // filmed.
    if (mRecording)
        mRecording->Stop();
    // The companion has played its part; hidden, it gives the screen its taps back.
    if (PopupRenderingCanvas* popup = Popup()) {
        popup->SetRenderTarget(nullptr);
        popup->gameObject()->SetActive(false);
        ScreenManager::Instance()->Hide(EScreen::Popup_RenderingCanvas);
    }
    _isRecording = false;
    // The recorder usually still has to finish the file at this point. With _savePath empty the
    // panel appears with Watch and Save disabled, and OnVideoCreated calls the method again to
    // enable them.
    SetRenderComplete();
}

// Can run several times for one rendering. Each run sets the widgets afresh from the current
// state, so no call relies on what an earlier one left behind.
void ScreenRendering::SetRenderComplete() {
    mRenderComplete = true;
    // The message keeps following the language: its localiser takes the new term.
    if (m_RenderCompleteText && !mFailed && !_savePath.empty()) {
        auto* localize = m_RenderCompleteText->GetComponent<localization::Localize>();
        if (localize && localize->isActiveAndEnabled())
            localize->SetTerm("UI/SCREEN/RenderMovie/RenderComplete");
        else
            m_RenderCompleteText->SetText(
                localization::LocalizationManager::GetTranslation("UI/SCREEN/RenderMovie/RenderComplete"));
    }
    if (m_FinishedPanel)
        m_FinishedPanel->SetActive(true);
    // The preview no longer films anything: it shows the video's cover, with a play sign once there is a video.
    if (m_ComicRenderImage && mPosterTexture)
        m_ComicRenderImage->SetTexture(mPosterTexture.get());
    const bool haveVideo = !_savePath.empty();
    if (m_PreviewPlay)
        m_PreviewPlay->gameObject()->SetActive(haveVideo);
    if (m_PlayMovie)
        m_PlayMovie->SetInteractable(haveVideo);
    // Goes back to disabled once a copy is in the gallery, so that one rendering is not saved
    // twice.
    if (m_SaveOnDevice)
        m_SaveOnDevice->SetInteractable(haveVideo && !mSaved);
}

void ScreenRendering::OnVideoCreated(const std::string& path) {
    // The path is what makes the video exist for this screen: the player, the gallery copy and the
    // clean-up in OnDestroy all start from it.
    _savePath = path;
    if (m_BackBtn)
        m_BackBtn->gameObject()->SetActive(true);
    SetRenderComplete();
}

void ScreenRendering::OnApplicationPause(bool paused) {
    // Coming back to the app needs nothing, and neither does a pause outside a recording. The flag
    // has to be read before StopRecording clears it.
    if (!paused || !_isRecording)
        return;
    StopRecording();
    // A recording cut short by a pause counts as failed, even though the recorder was stopped in
    // the normal way.
    Invoke("OnFailDelay", FAIL_DELAY, [this] { OnFailDelay(); });
}

void ScreenRendering::OnFailDelay() {
    // A pause and the recorder can both report a failure for the same rendering. The first one
    // counts, so the render count goes down by one and not by two.
    if (mFailed)
        return;
    mFailed = true;
    engine::PlayerPrefs::SetInt(RENDER_COUNT, engine::PlayerPrefs::GetInt(RENDER_COUNT, 0) - 1);
    if (engine::GameObject* text = engine::GameObject::Find("TXT_RenderComplete")) {
        if (auto* label = text->GetComponent<ui::TextBase>()) {
            // Switched off before the text is set, because an active localiser could put its own
            // term's text back over the failure message.
            if (auto* localize = label->GetComponent<localization::Localize>())
                localize->SetEnabled(false);
            label->SetText(localization::LocalizationManager::GetTranslation("UI/SCREEN/RenderMovie/RenderFailed"));
        }
    }
    if (m_BackBtn)
        m_BackBtn->gameObject()->SetActive(true);
    // Runs after mFailed is set, which keeps it from replacing the failure message with the one
    // for a finished video.
    SetRenderComplete();
}

void ScreenRendering::CanSaveToCameraRoll(const std::string& hasPermission) {
    // Any text but "false" counts as permission. When it is missing, the method returns before the
    // user has answered, and the saving goes on from PermissionGrantedCallback.
    if (hasPermission != "false") {
        EnableCameraRollSave(true);
        return;
    }
    (void)devices::Permissions::ShouldShowRequestPermissionRationale(devices::Permissions::WRITE_EXTERNAL_STORAGE);
    engine::Ref<ScreenRendering> self = this;
    devices::Permissions::RequestPermission(devices::Permissions::WRITE_EXTERNAL_STORAGE,
                                            [self](const std::string& permission, bool granted) {
                                                if (self)
                                                    self->PermissionGrantedCallback(permission, granted);
                                            });
}

void ScreenRendering::PermissionGrantedCallback(const std::string&, bool isGranted) {
    EnableCameraRollSave(isGranted);
}

// Both ways of getting permission end here. A refusal, a missing video or an earlier copy ends it
// without a message.
void ScreenRendering::EnableCameraRollSave(bool granted) {
    if (!granted || _savePath.empty() || mSaved)
        return;
    ComicManager* comics = Comics();
    const ComicData* comic = comics->currentComic();
    const std::string title = comic ? ComicTitle(*comic->coverData, *comics->m_StoryMap) : "";
    auto copy = devices::Gallery::SaveVideo(_savePath, title, devices::Gallery::Today());
    // Without a copy mSaved stays false and the button stays enabled, so another tap tries again.
    // Nothing is tracked in that case.
    if (!copy)
        return;
    mSavedCopy = *copy;
    mSaved = true;
    if (m_SaveOnDevice)
        m_SaveOnDevice->SetInteractable(false);
    TrackSave();
}

void ScreenRendering::TrackSave() {
    const ComicData* comic = Comics()->currentComic();
    if (!comic)
        return;
    KorvelEvent ev;
    ev.Set("event_name", "save_to_camera");
    ev.Set("story_id", comic->analyticsStoryId);
    const std::string title = comic->storyName().value_or("");
    // A story starter's title is sent as it is. A title the user may have typed is not: it is
    // reduced to whether there is one.
    if (comic->storyStarter()) {
        ev.Set("story_name", title);
    } else {
        std::string lower = title;
        // std::tolower is undefined for negative values, which a plain char can hold for bytes
        // outside ASCII, hence the cast to unsigned char.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // "Edit Comic" and "Take Picture" count as no title in any mix of upper and lower case;
        // "My Trip" becomes custom_title.
        ev.Set("story_name", lower == "edit comic" || lower == "take picture" ? "no_title" : "custom_title");
    }
    ev.Set("creation_id", comic->coverData->id);
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(_savePath, ec);
    // Whole kilobytes first, then megabytes: 5,000,000 bytes are 4882 KB and are sent as about
    // 4.77. If the size cannot be read, 0 is sent.
    const float mb = std::floor(static_cast<float>(ec ? 0 : bytes / 1024)) / 1024.0f;
    ev.Set("download_size_mb", static_cast<double>(mb));
    // The playback's computed length in seconds, pauses included, and not a time measured while
    // saving.
    ev.Set("download_duration", _totalTime);
    ev.Set("download_status", "success");
    KorvelTracking::OnEventSend(ev);
}

void ScreenRendering::PlayMovie() {
    if (_savePath.empty())
        return;
    video::VideoPlayer::PlayFullScreen(_savePath);
}

void ScreenRendering::ShowRemainingPopup() {
    ScreenManager* screens = ScreenManager::Instance();
    UnlockManager* unlocks = UnlockManager::Instance();
    QuillmoorComicMakerApp* app = QuillmoorComicMakerApp::Instance();
    // Static, so it is seeded once per run and later calls continue the same sequence.
    static std::mt19937 random{std::random_device{}()};
    // The distribution includes both its ends, hence n - 1: for n = 3 it yields 0, 1 or 2. It must
    // not be called with n = 0, where n - 1 wraps round to the largest size_t.
    const RenderingDone done =
        RenderingDone::Decide(engine::PlayerPrefs::GetInt(RENDER_COUNT, 0), *unlocks->unlockMap, app->hasShownRemaining,
                              [](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); });
    if (done.granted) {
        // A reward starts a new round, in which the popup with the remaining count may be shown
        // again.
        app->hasShownRemaining = false;
        // The popup receives a pointer into the unlock map, so that entry has to stay in place
        // while the popup uses it.
        screens->ShowWithParameter(EScreen::Popup_GrindAvailable, &(*unlocks->unlockMap)[*done.granted],
                                   EScreenHistory::None);
    } else if (done.next == EScreen::Screen_MainMenu) {
        screens->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister);
    } else {
        screens->Show(EScreen::Popup_GrindUnlock, EScreenHistory::None);
    }
}

bool ScreenRendering::OnApplicationBack() {
    // The full-screen player takes the back key itself, and a recording cannot be left half way.
    return video::VideoPlayer::current() != nullptr || _isRecording;
}

void ScreenRendering::OnBeforeHide() {
    // StartRecording destroys the comic object, so this concerns a screen left before that. `true`
    // keeps the object's place in the world as it loses its parent.
    if (engine::GameObject* comic = Comics()->comicObject)
        comic->transform()->SetParent(nullptr, true);
    ScreenManager::Instance()->Hide(EScreen::Popup_RenderingCanvas);
}

void ScreenRendering::OnDestroy() {
    // Covers a screen destroyed in the middle of a recording. Its callback then finds the Ref
    // empty and deletes the file itself, since _savePath was never set.
    if (mRecording)
        mRecording->Stop();
    // Destroyed after the recording has stopped, so that nothing is still filming when the texture
    // goes.
    if (_cameraTexture)
        engine::Object::Destroy(_cameraTexture.get());
    for (graphics::Texture2D* texture : {mCoverTexture.get(), mPosterTexture.get()}) {
        if (texture)
            engine::Object::Destroy(texture);
    }
    // The rendered file lives as long as the screen; what the user keeps is the gallery copy. The
    // error_code overload makes a file that cannot be removed no reason to throw here.
    if (!_savePath.empty()) {
        std::error_code ec;
        std::filesystem::remove(_savePath, ec);
    }
}

void ScreenRendering::RemapReferences(engine::ReferenceMap& map) {
    map(m_ProgressBar);
    map(m_ProgressText);
    map(m_ComicRenderImage);
    map(m_PlayMovie);
    map(m_SaveOnDevice);
    map(m_Done);
    map(m_PreviewPlay);
    map(m_ComicCoverContainer);
    map(m_FinishedPanel);
    map(m_RenderCompleteText);
    BaseScreen::RemapReferences(map);
}
