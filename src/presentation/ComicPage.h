#pragma once
// One page of a comic view: its panel views in reading order, its layout, whether it comes from a story starter
// (locked pages are neither replaced nor removed), and the animator whose states playback drives.
#include <memory>
#include <vector>

#include "comic/ComicPanelData.h"
#include "comic/EComicLayouts.h"
#include "platform/animation/Animator.h"
#include "platform/animation/IAnimationEventReceiver.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"
#include "platform/speech/SpeechLine.h"
#include "platform/ui/RectTransform.h"
#include "sound/PanelVoice.h"

class ComicPanel;

class ComicPage : public engine::Behaviour, public animation::IAnimationEventReceiver {
public:
    // Names of the page container of the panels and of the animator vocabulary of playback.
    static constexpr const char* PAGE_PANEL_ROOT = "PNL_Page";
    static constexpr const char* STATE_ALL_PANELS = "Cam_AllPanel";
    static constexpr const char* STATE_FULL_SCREEN = "Cam_FullScreen";
    static constexpr const char* TRIGGER_NEXT = "next";
    static constexpr const char* BOOL_EDIT_MODE = "editmode";
    static constexpr const char* EVENT_PANEL = "playSFX";

    engine::Ref<ui::RectTransform> comicPageRoot;  // the comic view's root, which playback zooms
    std::vector<engine::Ref<ComicPanel>> panelList;
    engine::Ref<audio::AudioSource> al;
    EComicLayouts currentLayout = EComicLayouts::Layout1;
    bool locked = false;

    // Playback state: the next panel of the "playSFX" events, the page animator, and where the zoom returns.
    int mPanelIndex = 0;
    engine::Ref<animation::Animator> mAnimator;
    engine::Vector3 mDefaultScale{1, 1, 1};
    engine::Vector3 mDefaultPosition;
    bool playing = false;

    // Collects the panel views (hidden ones included) and introduces them to this page.
    void Init();
    // Shows a panel record in the panel view at `index`; logs "Error loading panel index" when there is none.
    void LoadPanel(int index, std::shared_ptr<ComicPanelData> data);
    // Ends playing and puts the zoomed root back.
    void Reset();
    // The panel event of the page animation: the sound players of the playback (under the page's top-most
    // ancestor) play the next queued sound, its voice (when it has one) speaks the panel's words, and the animation
    // waits while they are read and said.
    virtual void playSFX();
    // Lets a paused page animation run on.
    void ResumePlayback();
    // Speaks the lines once they are made, then lets the animation run on after the panel's pause.
    engine::Task<> ReadAloud(engine::Ref<PanelVoice> voice, std::vector<speech::SpeechLine> lines, float pause);

    // The zoom sequence: the comic view zooms onto each panel in turn, holds it, and returns to the page.
    void PlayComic();
    engine::Task<> ZoomOnEveryPanelSequential();
    engine::Task<> ZoomOnPanel(engine::Ref<ComicPanel> panel);
    engine::Task<> ScaleAndTranslateTo(engine::Vector2 aDestinationScale, engine::Vector2 aDestinationPosition,
                                       float aDestinationTime);
    engine::Task<> ResetZoom();
    void GoToPanel(ComicPanel* panel);

    bool OnAnimationEvent(const animation::AnimationEvent& event) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;
};
