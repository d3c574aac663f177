/*
 * Plays a comic page in two separate ways. In animated playback the page animation raises the
 * panel event, playSFX starts the sounds and halts the animator, and ResumePlayback lets it run on
 * after the reading or speaking time. In the zoom sequence PlayComic starts a coroutine that moves
 * and scales comicPageRoot onto one panel after another, then returns it to the pose recorded in
 * Start. Both walk panelList, which Init fills from the child panels.
 */
#include "presentation/ComicPage.h"

#include <algorithm>
#include <string>

#include "comic/ComicManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Time.h"
#include "presentation/ComicPanel.h"
#include "presentation/ReadingTime.h"
#include "sound/AnimationSoundPlayer.h"
#include "sound/PanelVoice.h"
#include "sound/RenderSoundPlayer.h"

// The list is rebuilt from empty, so a second call leaves no duplicates. The back reference
// m_ComicPage is what ComicPanel::Start uses to learn the page's layout.
void ComicPage::Init() {
    panelList.clear();
    for (ComicPanel* panel : GetComponentsInChildren<ComicPanel>(true)) {
        panelList.emplace_back(panel);
        panel->m_ComicPage = this;
        panel->UpdateForFilter();
    }
}

void ComicPage::LoadPanel(int index, std::shared_ptr<ComicPanelData> data) {
    if (index >= 0 && static_cast<size_t>(index) < panelList.size() && panelList[static_cast<size_t>(index)]) {
        panelList[static_cast<size_t>(index)]->SetData(std::move(data));
        return;
    }
    engine::Debug::LogWarning("Error loading panel index " + std::to_string(index));
}

void ComicPage::Reset() {
    playing = false;
    if (comicPageRoot) {
        comicPageRoot->SetLocalPosition(mDefaultPosition);
        comicPageRoot->SetLocalScale(mDefaultScale);
    }
}

void ComicPage::playSFX() {
    // Events after the last panel are ignored, which also keeps the panelList access below in
    // range.
    if (mPanelIndex >= static_cast<int>(panelList.size()))
        return;
    engine::Transform* top = transform();
    while (top->parent())
        top = top->parent();
    if (auto* sounds = top->gameObject()->GetComponentInChildren<AnimationSoundPlayer>(true))
        sounds->playSFX();
    if (auto* recorded = top->gameObject()->GetComponentInChildren<RenderSoundPlayer>(true))
        recorded->playSFX();
    if (mAnimator) {
        // Disabling the animator freezes the animation on this panel. Both branches below end in
        // ResumePlayback, which enables it again; a new branch must do the same or the page stays
        // frozen.
        mAnimator->SetEnabled(false);
        ComicPanel* panel = panelList[static_cast<size_t>(mPanelIndex)].get();
        const float pause = ReadingTime::Under(panel ? panel->transform() : nullptr);
        auto* voice = top->gameObject()->GetComponentInChildren<PanelVoice>(true);
        if (voice && panel)
            StartCoroutine(ReadAloud(voice, ReadingTime::Lines(panel->transform()), pause));
        else
            Invoke("ResumePlayback", pause, [this] { ResumePlayback(); });
        ++mPanelIndex;
    }
}

// Join is asked again each frame until the speech is ready. If the voice is destroyed meanwhile,
// the loop ends and the plain reading pause is used, so the animation still runs on.
engine::Task<> ComicPage::ReadAloud(engine::Ref<PanelVoice> voice, std::vector<speech::SpeechLine> lines, float pause) {
    PanelVoice::Spoken spoken = PanelVoice::Join(lines);
    while (!spoken.ready && voice) {
        co_await engine::NextFrame();
        spoken = PanelVoice::Join(lines);
    }
    if (voice && spoken.clip) {
        voice->Speak(spoken.clip);
        pause = ReadingTime::WithSpeech(pause, spoken.clip->lengthSeconds());
    }
    co_await engine::Seconds(pause);
    ResumePlayback();
}

void ComicPage::ResumePlayback() {
    if (mAnimator)
        mAnimator->SetEnabled(true);
}

// The playing flag refuses a second start while a sequence runs, since two coroutines would both
// write the root's pose. The sequence clears the flag itself after its last zoom.
void ComicPage::PlayComic() {
    if (playing)
        return;
    playing = true;
    StartCoroutine(ZoomOnEveryPanelSequential());
}

engine::Task<> ComicPage::ZoomOnEveryPanelSequential() {
    // Panels are held by handle: one destroyed while the page zooms is skipped, never read.
    for (size_t i = 0; i < panelList.size(); ++i) {
        const engine::Ref<ComicPanel> panel = panelList[i];
        if (!panel)
            continue;
        co_await ZoomOnPanel(panel);
        if (!panel)
            continue;
        if (al && panel->audioClip)
            al->PlayOneShot(panel->audioClip.get());
        co_await engine::Seconds(panel->panelDuration);
    }
    co_await ResetZoom();
    playing = false;
}

engine::Task<> ComicPage::ZoomOnPanel(engine::Ref<ComicPanel> panel) {
    if (!comicPageRoot || !panel)
        co_return;
    engine::Vector2 size, centre;
    panel->GetRelativeSizeAndPosition(comicPageRoot.get(), size, centre);
    const engine::Rect area = comicPageRoot->rect();
    if (size.x <= 0 || size.y <= 0)
        co_return;
    // The smaller ratio keeps the whole panel in view. A panel of 200 by 100 centred at (50, -20)
    // in an area of 400 by 300 gives min(2, 3) = 2 and the target position (-100, 40), so the
    // scaled centre lands on the parent's origin.
    const float zoom = std::min(area.width / size.x, area.height / size.y);
    co_await ScaleAndTranslateTo({zoom, zoom}, {-centre.x * zoom, -centre.y * zoom}, panel->destinationTime);
}

engine::Task<> ComicPage::ScaleAndTranslateTo(engine::Vector2 aDestinationScale, engine::Vector2 aDestinationPosition,
                                              float aDestinationTime) {
    if (!comicPageRoot)
        co_return;
    const engine::Vector3 p0 = comicPageRoot->localPosition();
    const engine::Vector3 s0 = comicPageRoot->localScale();
    float t = 0;
    while (t <= aDestinationTime) {
        if (!comicPageRoot)
            co_return;
        // Blends linearly from the pose found at the start: over 2 seconds, at t = 0.5, k is 0.25
        // and a scale going from 1 to 3 stands at 1.5. A time of zero gives k = 1, so the pose
        // jumps there at once.
        const float k = aDestinationTime > 0 ? t / aDestinationTime : 1;
        comicPageRoot->SetLocalPosition(
            {p0.x + (aDestinationPosition.x - p0.x) * k, p0.y + (aDestinationPosition.y - p0.y) * k, 0});
        comicPageRoot->SetLocalScale(
            {s0.x + (aDestinationScale.x - s0.x) * k, s0.y + (aDestinationScale.y - s0.y) * k, s0.z});
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
}

engine::Task<> ComicPage::ResetZoom() {
    co_await ScaleAndTranslateTo({mDefaultScale.x, mDefaultScale.y}, {mDefaultPosition.x, mDefaultPosition.y}, 1.0f);
}

void ComicPage::GoToPanel(ComicPanel* panel) {
    StartCoroutine(ZoomOnPanel(engine::Ref<ComicPanel>(panel)));
}

bool ComicPage::OnAnimationEvent(const animation::AnimationEvent& event) {
    if (event.functionName != EVENT_PANEL)
        return false;
    playSFX();
    return true;
}

void ComicPage::Awake() {
    if (!mAnimator)
        mAnimator = GetComponent<animation::Animator>();
}

void ComicPage::Start() {
    if (ComicManager::IsInstantiated()) {
        if (engine::GameObject* view = ComicManager::Instance()->comicObject.get()) {
            if (auto* root = dynamic_cast<ui::RectTransform*>(view->transform())) {
                comicPageRoot = root;
                // The scale is set to 1 before the pose is recorded, so a zoom still in effect
                // cannot become the default that Reset and ResetZoom return to.
                root->SetLocalScale({1, 1, 1});
                mDefaultScale = {1, 1, 1};
                mDefaultPosition = root->localPosition();
            }
        }
    }
    Init();
}

void ComicPage::OnDestroy() {
    panelList.clear();
    al = nullptr;
}

void ComicPage::RemapReferences(engine::ReferenceMap& map) {
    map(comicPageRoot);
    map(panelList);
    map(al);
    map(mAnimator);
    engine::Behaviour::RemapReferences(map);
}
