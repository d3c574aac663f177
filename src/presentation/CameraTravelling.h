#pragma once
// Plays a comic back for the preview and the video: copies of the pages are stacked downward under "RootLayout",
// and one page at a time plays its travel animation ("Cam_AllPanel") while the camera films it; when the page's
// animator reaches "Cam_FullScreen" the next page is brought into view, and after the last one
// OnAllCaseCompleted is raised once. Working on copies keeps the edited views as they are: every copied picture
// gets its own material, and pictures still showing the live camera get their photo back from the stored PNG.
//
// Each frame, by state:
//   Idle            nothing;
//   MoveNextCase    the page plays; once its animator is in "Cam_FullScreen" the next page is brought in;
//   MoveNextLayout  "RootLayout" moves to the next page, the finished one is hidden, then (auto-play) the next
//                   page starts;
//   Completed       the page is held still and OnAllCaseCompleted raised; the controller's object is then
//                   deactivated.
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/IAnimationEventReceiver.h"
#include "platform/audio/Mixer.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Texture2D.h"
#include "platform/speech/SpeechLine.h"

class CameraTravelling : public engine::Behaviour, public animation::IAnimationEventReceiver {
public:
    enum class EState : int32_t { Idle = 0, MoveNextCase = 1, MoveNextLayout = 2, Completed = 3 };

    static constexpr const char* ROOT_LAYOUT = "RootLayout";
    static constexpr const char* CAMERA_ANIMATOR = "CameraAnimator";
    static constexpr const char* CAMERA = "Camera";
    static constexpr int PLAYBACK_LAYER = 28;  // the layer only the playback camera draws
    // The camera sits in front of the pages; its view is as tall as a page with a small margin.
    static constexpr float CAMERA_Z = 100;
    static constexpr float VIEW_MARGIN = 1.04f;

    CameraTravelling() = default;
    CameraTravelling(const CameraTravelling& other) : engine::Behaviour(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<CameraTravelling, engine::Behaviour>(
            &CameraTravelling::m_LayoutChangeDelay, &CameraTravelling::m_AutoPlay, &CameraTravelling::m_PlaySound,
            &CameraTravelling::m_RenderSound, &CameraTravelling::m_UpdateFiltersOnFrame,
            &CameraTravelling::mDestination);
    }

    engine::Event<> OnAllCaseCompleted;
    engine::Event<int> OnNextCaseCompleted;  // offered to listeners; nothing raises it

    float m_LayoutChangeDelay = 2;  // seconds of a page change; 0 or less becomes 0.01 on the first tick
    bool m_AutoPlay = false;        // after a page change the next page starts by itself (Setup sets it)
    bool m_PlaySound = false;       // panel sounds through the sound manager
    bool m_RenderSound = false;     // panel sounds mixed into the music channel, for the recorder
    bool m_UpdateFiltersOnFrame = false;
    engine::Ref<engine::Transform> mDestination;  // where "RootLayout" is made; none: the controller's parent

    // Reading time of every text of every page, found by Setup; when read aloud, SpeechReady lengthens it to the
    // pauses the voice takes.
    float secondsToPauseFor = 0;
    engine::Ref<graphics::Camera> renderCamera;

    // Copies the pages and brings the first into view. The first tick's set-up runs first if it has not yet.
    void Setup(const std::vector<engine::GameObject*>& newLayouts);
    // Read aloud (with panel sounds or recorded ones, when the setting is on): whether every panel's words are
    // made by the speech worker. Once they are, secondsToPauseFor counts the voice's pauses and spokenPanels()
    // holds what each panel says. Without a voice it is at once true.
    bool SpeechReady();
    const std::vector<audio::ClipData>& spokenPanels() const { return mSpokenPanels; }
    // Plays the current page from its start.
    void AllCases();
    // Moves the current page on to its end ("next").
    void NextCase();
    // Brings page `aTargetLayout` into play; past the last page the playback is complete.
    void MoveToLayout(int aTargetLayout);
    // One frame of a page change.
    void MoveNextLayout();
    // The panel event may reach the controller too; the pages and sound players act on it.
    void playSFX() {}
    bool OnAnimationEvent(const animation::AnimationEvent& event) override;

    engine::GameObject* CameraAnimator() const { return mCameraAnimator.get(); }
    engine::GameObject* rootLayout() const { return mRootLayout.get(); }
    EState state() const { return mCurrentState; }
    int currentLayout() const { return mCurrentLayout; }
    bool setupComplete() const { return mSetupComplete; }
    const std::vector<engine::Ref<engine::GameObject>>& pageCopies() const { return mPageCopies; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FirstTick();
    void CopyPage(engine::GameObject* source, float y);
    void PreparePictures(engine::GameObject* copy, engine::GameObject* source);
    engine::Task<> ZeroOut();
    void ReleaseCopies();

    struct PanelWords {
        float reading = 0;
        std::vector<speech::SpeechLine> lines;
    };
    std::vector<PanelWords> mPanelWords;  // every panel's, in playback order (read aloud only)
    std::vector<audio::ClipData> mSpokenPanels;
    bool mSpeechReady = false;
    std::vector<engine::Ref<engine::GameObject>> mSources;
    std::vector<engine::Ref<engine::GameObject>> mPageCopies;
    std::vector<engine::Ref<engine::Object>> mOwnedAssets;  // materials and textures made for the copies
    engine::Ref<engine::GameObject> mRootLayout;
    engine::Ref<engine::GameObject> mLeavingPage;  // the finished page, shown until the next one is in view
    engine::Ref<engine::GameObject> mCameraAnimator;
    engine::Ref<animation::Animator> mAnimator;
    EState mCurrentState = EState::Idle;
    int mCurrentLayout = 0;
    float mMoveStart = 0;
    float mMoveEnd = 0;
    float mElapsedTime = 0;
    bool mStartNewCase = false;
    bool mFirstTickDone = false;
    bool mSetupComplete = false;
};
