/*
 * Plays a comic back on copies of its pages. Setup stacks the copies under one root and shows the
 * first; AllCases starts its animation. From then on Update runs a small state machine: it waits
 * for the page's animator to reach the full-screen state, shifts the root so that the next page
 * takes its place, starts that one, and after the last page calls the listeners. The root,
 * animator and camera objects are built once, while the copies and the assets made for them last
 * until the next Setup or OnDestroy.
 */
#include "presentation/CameraTravelling.h"

#include <algorithm>

#include "comic/ComicManager.h"
#include "platform/camera/CameraTexture.h"
#include "platform/engine/Time.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RasterCache.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "presentation/PageTravel.h"
#include "presentation/ReadingTime.h"
#include "presentation/RuntimeImageAnimator.h"
#include "sound/AnimationSoundPlayer.h"
#include "sound/IgnoreSoundPlayer.h"
#include "sound/PanelVoice.h"
#include "sound/RenderSoundPlayer.h"
#include "sound/SoundManager.h"

namespace {

void SetLayerRecursively(engine::GameObject* go, int layer) {
    go->layer = layer;
    for (engine::Transform* child : go->transform()->children())
        SetLayerRecursively(child->gameObject(), layer);
}

// The raw images below `root` in tree order, hidden ones included.
std::vector<ui::RawImage*> Pictures(engine::GameObject* root) {
    // Hidden images must count: PreparePictures pairs the lists of copy and source by index.
    return root->GetComponentsInChildren<ui::RawImage>(true);
}

// A texture whose picture changes by itself: a camera's, or one a camera renders into.
bool IsLive(graphics::Texture* texture) {
    return dynamic_cast<camera::CameraTexture*>(texture) || dynamic_cast<graphics::RenderTexture*>(texture);
}

// The copied page zooms as one: its paper, the cover's frame and title join the panels in the zoomed object, in
// the order they are drawn, and the page's clip moves onto it. At every zoom the camera then sees the page as it
// is, cut only at the zoomed page's own edge.
void GatherIntoZoom(engine::GameObject* page, engine::Transform* zoomed) {
    int below = 0;
    bool under = true;
    // Walks a copy of the child list, because SetParent takes children out of the page's own list
    // during the loop.
    for (engine::Transform* part : std::vector<engine::Transform*>(page->transform()->children())) {
        if (part == zoomed) {
            under = false;
            continue;
        }
        part->SetParent(zoomed, false);
        // Parts before the zoomed object go to the front of its children, later ones to the end:
        // page children A, B, zoomed, C with a panel P inside give A, B, P, C.
        if (under)
            part->SetSiblingIndex(below++);
        else
            part->SetAsLastSibling();
    }
    if (auto* clip = page->GetComponent<ui::RectMask2D>()) {
        clip->SetEnabled(false);
        zoomed->gameObject()->AddComponent<ui::RectMask2D>();
    }
}

}  // namespace

void CameraTravelling::Start() {
    FirstTick();
}

// Builds the playback objects once. Start and Setup both call it, since Setup may come before
// Start; the flag makes the second call do nothing.
void CameraTravelling::FirstTick() {
    if (mFirstTickDone)
        return;
    mFirstTickDone = true;
    engine::Transform* parent = transform()->parent();
    if (!mDestination)
        mDestination = parent;

    engine::GameObject* root = engine::GameObject::CreateWith<ui::RectTransform>(ROOT_LAYOUT, mDestination.get());
    // The copies are drawn in world space by the playback camera only (a new canvas first fits itself to the
    // screen, so the place is set after it).
    root->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
    root->transform()->SetLocalScale({1, 1, 1});
    root->transform()->SetLocalRotation(0);
    root->transform()->SetLocalPosition({0, 0, 0});
    root->layer = PLAYBACK_LAYER;
    mRootLayout = root;

    // Beside the pages under one top-most object, where the pages look for the sound players.
    engine::GameObject* animatorObject = engine::GameObject::Create(CAMERA_ANIMATOR, parent ? parent : transform());
    animatorObject->transform()->SetLocalScale({1, 1, 1});
    mAnimator = animatorObject->AddComponent<animation::Animator>();
    if (m_PlaySound)
        animatorObject->AddComponent<AnimationSoundPlayer>();
    if (m_RenderSound)
        animatorObject->AddComponent<RenderSoundPlayer>();
    // PanelVoice is added only when one of the two sound flags is set; Setup later tests for its
    // presence to decide whether to collect the panels' words.
    if (!m_PlaySound && !m_RenderSound)
        animatorObject->AddComponent<IgnoreSoundPlayer>();
    else if (SoundManager::readAloud())
        animatorObject->AddComponent<PanelVoice>()->render = m_RenderSound;
    mCameraAnimator = animatorObject;

    engine::GameObject* cameraObject = engine::GameObject::Create(CAMERA, animatorObject->transform());
    auto* camera = cameraObject->AddComponent<graphics::Camera>();
    camera->clearFlags = graphics::CameraClearFlags::Depth;
    camera->orthographic = true;
    camera->cullingMask = 1 << PLAYBACK_LAYER;
    camera->depth = 1;
    cameraObject->transform()->SetPosition({0, 0, CAMERA_Z});
    renderCamera = camera;

    mStartNewCase = false;
    mCurrentState = EState::Idle;
    // MoveNextLayout divides by this delay, so zero or less is replaced.
    if (m_LayoutChangeDelay <= 0)
        m_LayoutChangeDelay = 0.01f;
}

// Replaces any earlier copies and shows the first page without starting it. Null entries are
// skipped and leave no gap in the stack. With no page at all, MoveToLayout(0) sets Completed and
// the next Update ends the playback.
void CameraTravelling::Setup(const std::vector<engine::GameObject*>& newLayouts) {
    FirstTick();
    ReleaseCopies();
    mSources.assign(newLayouts.begin(), newLayouts.end());
    secondsToPauseFor = 0;
    mPanelWords.clear();
    mSpokenPanels.clear();
    const bool readAloud = mCameraAnimator->GetComponent<PanelVoice>() != nullptr;
    float y = 0;
    float tallest = 0;
    for (engine::GameObject* source : newLayouts) {
        if (!source)
            continue;
        CopyPage(source, y);
        const auto* rect = dynamic_cast<ui::RectTransform*>(mPageCopies.back()->transform());
        const float h = rect ? rect->rect().height : 0;
        tallest = std::max(tallest, h);
        if (auto* page = source->GetComponent<ComicPage>()) {
            for (auto& panel : page->panelList) {
                if (!panel)
                    continue;
                panel->UpdateForFilter();
                if (m_UpdateFiltersOnFrame)
                    panel->render = true;
                const float reading = ReadingTime::Under(panel->transform());
                secondsToPauseFor += reading;
                if (readAloud) {
                    mPanelWords.push_back({reading, ReadingTime::Lines(panel->transform())});
                    PanelVoice::Prepare(mPanelWords.back().lines);
                }
            }
        }
        // Pages are stacked downwards: with heights of 1000 they sit at y 0, -1000 and -2000.
        y -= h;
    }
    // The camera's view is one page tall (world units are the pages' reference units).
    if (renderCamera && tallest > 0)
        renderCamera->orthographicSize = tallest * 0.5f * VIEW_MARGIN;
    // Only the playback camera films the copies: another camera would draw them at its own scale (the screen's
    // camera a hundred times larger than the pages, every letter rasterised at thousands of pixels).
    graphics::Camera::GiveLayer(PLAYBACK_LAYER, renderCamera.get());

    mSpeechReady = mPanelWords.empty();
    mCurrentLayout = 0;
    for (auto& copy : mPageCopies)
        copy->SetActive(false);
    // Index 0 equals mCurrentLayout, so this only activates the first copy and takes its animator;
    // nothing scrolls.
    MoveToLayout(0);
    m_AutoPlay = true;
    StartCoroutine(ZeroOut());
    mSetupComplete = true;
}

// Returns false as soon as one panel's joined speech is not ready. Results stay in locals until
// all are, so a false answer leaves Setup's reading-only pause in place and the next call starts
// over. A panel without a clip counts as 0 seconds of speech and adds nothing to mSpokenPanels.
bool CameraTravelling::SpeechReady() {
    if (mSpeechReady)
        return true;
    std::vector<audio::ClipData> spoken;
    float pauses = 0;
    for (const PanelWords& panel : mPanelWords) {
        PanelVoice::Spoken said = PanelVoice::Join(panel.lines);
        if (!said.ready)
            return false;
        pauses += ReadingTime::WithSpeech(panel.reading, said.clip ? said.clip->lengthSeconds() : 0.0);
        if (said.clip)
            spoken.push_back(std::move(said.clip));
    }
    secondsToPauseFor = pauses;
    mSpokenPanels = std::move(spoken);
    mSpeechReady = true;
    return true;
}

void CameraTravelling::CopyPage(engine::GameObject* source, float y) {
    engine::GameObject* copy = engine::Object::Instantiate(source, mRootLayout->transform(), false);
    if (auto* rect = dynamic_cast<ui::RectTransform*>(copy->transform())) {
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetAnchoredPosition({0, 0});
    }
    // Set after the anchored position, which would otherwise overwrite y.
    copy->transform()->SetLocalPosition({0, y, 0});
    SetLayerRecursively(copy, PLAYBACK_LAYER);
    for (ui::Selectable* control : copy->GetComponentsInChildren<ui::Selectable>(true))
        control->SetInteractable(false);
    auto* sounds = m_PlaySound ? mCameraAnimator->GetComponent<AnimationSoundPlayer>() : nullptr;
    auto* recorded = m_RenderSound ? mCameraAnimator->GetComponent<RenderSoundPlayer>() : nullptr;
    for (ComicPanel* panel : copy->GetComponentsInChildren<ComicPanel>(false)) {
        if (sounds)
            sounds->AddSound(panel->panelSound);
        if (recorded)
            recorded->AddSound(panel->panelSound);
        panel->SetupForRenderingFilter();
        if (m_UpdateFiltersOnFrame)
            panel->render = true;
        if (panel->m_Button)
            panel->m_Button->SetEnabled(false);
        panel->SetLocked(true);
    }
    // Must come before GatherIntoZoom: that moves parts around in the copy, and the pictures are
    // matched to the source's by tree order.
    PreparePictures(copy, source);
    // The page zooms as a whole: it is drawn once and shown as one picture while nothing in it changes.
    engine::Transform* zoomed = copy->transform()->Find(PageTravel::ZOOM_PATH);
    if (zoomed)
        GatherIntoZoom(copy, zoomed);
    (zoomed ? zoomed->gameObject() : copy)->AddComponent<ui::RasterCache>();
    mPageCopies.emplace_back(copy);
}

// Gives the copy its own materials and still photos, so that changes to them do not reach the
// source page. What is created here goes into mOwnedAssets, which ReleaseCopies destroys.
void CameraTravelling::PreparePictures(engine::GameObject* copy, engine::GameObject* source) {
    const std::vector<ui::RawImage*> copies = Pictures(copy);
    const std::vector<ui::RawImage*> sources = Pictures(source);
    const ComicData* comic = ComicManager::IsInstantiated() ? ComicManager::Instance()->currentComic() : nullptr;
    for (size_t i = 0; i < copies.size() && i < sources.size(); ++i) {
        ui::RawImage* picture = copies[i];
        ui::RawImage* original = sources[i];
        if (picture->gameObject()->tag == ComicPanel::ANIMATEABLE_TAG) {
            ui::CanvasGroup* group = picture->gameObject()->GetComponentInParent<ui::CanvasGroup>();
            picture->gameObject()->AddComponent<RuntimeImageAnimator>()->SetCanvasGroup(group);
        }
        if (graphics::Material* material = original->material()) {
            auto* own = engine::Object::New<graphics::Material>(*material);
            mOwnedAssets.emplace_back(own);
            picture->SetMaterial(own);
        }
        // A picture still showing the live camera gets the panel's stored photo instead.
        graphics::Texture* live = original->texture();
        if (!IsLive(live))
            continue;
        engine::Transform* panelObject = original->transform();
        // The panel is looked for exactly three levels above the picture; with fewer ancestors
        // panelObject ends as null and no photo is loaded.
        for (int up = 0; up < 3 && panelObject; ++up)
            panelObject = panelObject->parent();
        const ComicPanel* panel = panelObject ? panelObject->gameObject()->GetComponent<ComicPanel>() : nullptr;
        auto* photo = engine::Object::New<graphics::Texture2D>(live->width(), live->height(),
                                                               graphics::TextureFormat::RGBA32, false);
        mOwnedAssets.emplace_back(photo);
        if (panel && panel->data && panel->data->pixels && !panel->data->pixels->empty())
            photo->LoadImage(*panel->data->pixels);
        picture->SetTexture(photo);
        if (graphics::Material* material = picture->material()) {
            material->SetFloat("_Rotation", comic ? comic->cameraRotation : 0);
            material->SetFloat("_Scale", comic ? comic->cameraScale : 0);
        }
    }
}

// Starts the current page's panels; MoveNextLayout calls it for later pages too. mStartNewCase
// makes Update skip one check, since the animator may still report the state it was in before
// Play.
void CameraTravelling::AllCases() {
    mRootLayout->transform()->SetParent(transform(), false);
    mCurrentState = EState::MoveNextCase;
    if (mAnimator) {
        mAnimator->Play(ComicPage::STATE_ALL_PANELS);
        mAnimator->SetBool(ComicPage::BOOL_EDIT_MODE, false);
    }
    mStartNewCase = true;
}

void CameraTravelling::NextCase() {
    mCurrentState = EState::MoveNextCase;
    if (mAnimator)
        mAnimator->SetTrigger(ComicPage::TRIGGER_NEXT);
    mStartNewCase = true;
}

// Makes a page current. An index outside the stack ends the playback: mAnimator then stays on the
// last page, so Completed switches that one off. The current index activates its page without a
// move.
void CameraTravelling::MoveToLayout(int aTargetLayout) {
    if (aTargetLayout < 0 || aTargetLayout >= static_cast<int>(mPageCopies.size())) {
        mCurrentState = EState::Completed;
        return;
    }
    engine::GameObject* copy = mPageCopies[static_cast<size_t>(aTargetLayout)].get();
    mAnimator = copy->GetComponent<animation::Animator>();
    copy->SetActive(true);
    if (mAnimator)
        mAnimator->SetEnabled(true);
    if (aTargetLayout == mCurrentLayout)
        return;
    mCurrentLayout = aTargetLayout;
    mCurrentState = EState::MoveNextLayout;
    // Starting at the full delay makes the first MoveNextLayout finish the move: with a delay of
    // 0.5 and a frame of 0.02, 0.52 is cut back to 0.5, t is 1 and the page jumps into place.
    mElapsedTime = m_LayoutChangeDelay;
    mMoveStart = mRootLayout->transform()->localPosition().y;
    // The root moves opposite to the page's offset: a copy at y -1000 needs the root at 1000 to
    // end up at 0.
    mMoveEnd = -copy->transform()->localPosition().y;
    if (mAnimator)
        mAnimator->Play(ComicPage::STATE_ALL_PANELS);
}

// Hides the page left behind in the same call that puts the next in place. Idle is set before
// AllCases, which replaces it with MoveNextCase; the other order would stop the playback.
void CameraTravelling::MoveNextLayout() {
    mElapsedTime += engine::Time::deltaTime();
    if (mElapsedTime >= m_LayoutChangeDelay) {
        mElapsedTime = m_LayoutChangeDelay;
        mCurrentState = EState::Idle;
        if (mLeavingPage)
            mLeavingPage->SetActive(false);
        mLeavingPage = nullptr;
        if (m_AutoPlay)
            AllCases();
    }
    engine::Transform* root = mRootLayout->transform();
    const float t = mElapsedTime / m_LayoutChangeDelay;
    root->SetLocalPosition({0, mMoveStart + (mMoveEnd - mMoveStart) * t, root->localPosition().z});
}

// Answers true for the panel event but does nothing with it: progress is read from the animator's
// state in Update.
bool CameraTravelling::OnAnimationEvent(const animation::AnimationEvent& event) {
    return event.functionName == ComicPage::EVENT_PANEL;
}

void CameraTravelling::Update() {
    switch (mCurrentState) {
        case EState::Idle:
            break;
        case EState::MoveNextCase:
            if (mStartNewCase) {
                mStartNewCase = false;
                break;
            }
            if (mAnimator && mAnimator->GetCurrentAnimatorStateInfo(0).IsName(ComicPage::STATE_FULL_SCREEN)) {
                // The finished page goes once the next one is in view, and the last one stays: no frame of the
                // playback (or of its video) shows no page.
                mLeavingPage = mPageCopies[static_cast<size_t>(mCurrentLayout)];
                // The leaving page is noted first because this call changes mCurrentLayout. After
                // the last page it sets Completed instead, and clearing the note keeps that page
                // visible.
                MoveToLayout(mCurrentLayout + 1);
                if (mCurrentState != EState::MoveNextLayout)
                    mLeavingPage = nullptr;
            }
            break;
        case EState::MoveNextLayout:
            MoveNextLayout();
            break;
        case EState::Completed:
            // Idle is set before the listeners run, so this case runs once and a state set by a
            // listener stands. Without listeners the object stays active.
            mCurrentState = EState::Idle;
            if (mAnimator) {
                mAnimator->SetBool(ComicPage::BOOL_EDIT_MODE, true);
                mAnimator->SetEnabled(false);
            }
            if (OnAllCaseCompleted.listenerCount() > 0) {
                OnAllCaseCompleted.Invoke();
                gameObject()->SetActive(false);
            }
            break;
    }
}

// Resets the root's local position every 0.01 seconds while its world position is exactly (0, 0,
// CAMERA_Z); the first check that finds it anywhere else ends the task.
engine::Task<> CameraTravelling::ZeroOut() {
    while (mRootLayout && mRootLayout->transform()->position() == engine::Vector3{0, 0, CAMERA_Z}) {
        mRootLayout->transform()->SetLocalPosition({0, 0, 0});
        co_await engine::Seconds(0.01f);
    }
}

// Pages go first, then the materials and textures they use. The null tests pass over objects that
// are already gone.
void CameraTravelling::ReleaseCopies() {
    for (auto& copy : mPageCopies) {
        if (copy)
            engine::Object::Destroy(copy.get());
    }
    mPageCopies.clear();
    for (auto& asset : mOwnedAssets) {
        if (asset)
            engine::Object::Destroy(asset.get());
    }
    mOwnedAssets.clear();
}

// The root and the animator object may hang outside this object, so they are destroyed here; the
// camera is a child of the animator object and goes with it.
void CameraTravelling::OnDestroy() {
    ReleaseCopies();
    if (mRootLayout)
        engine::Object::Destroy(mRootLayout.get());
    if (mCameraAnimator)
        engine::Object::Destroy(mCameraAnimator.get());
}
