#pragma once
// The hub of comic making: the whole current comic (the cover first) side by side in one horizontal scroll view,
// flipped page by page with swipes (or the arrow keys). From here the child edits panels, opens the layout
// editor, the music popup and the preview, goes on to rendering once every panel holds a photo (Done), and
// leaves for the main menu with back. The comic object belongs to the comic manager; this screen borrows it
// while it is shown and scales it so that a page fills the height of the window at any aspect ratio. Pictures
// dropped on the window go into panels, through the take-picture popup one after the other.
#include <any>
#include <deque>
#include <memory>

#include "comic/ComicData.h"
#include "editing/MiniGestureRecognizer.h"
#include "editing/SDroppedPicture.h"
#include "editing/SwipeDirection.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextBase.h"
#include "presentation/SinglePageFit.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class ScreenEditComic : public BaseScreen {
public:
    ScreenEditComic() = default;
    ScreenEditComic(const ScreenEditComic& other) : BaseScreen(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<ScreenEditComic, BaseScreen>(
            &ScreenEditComic::m_Animator, &ScreenEditComic::m_CheckBox, &ScreenEditComic::m_FTUE_Scroll,
            &ScreenEditComic::m_MusicButton, &ScreenEditComic::m_PreviewComicButton, &ScreenEditComic::m_DoneButton,
            &ScreenEditComic::m_EditLayoutButton, &ScreenEditComic::m_ViewportContainer,
            &ScreenEditComic::m_BottomBuffer, &ScreenEditComic::m_ScrollRect, &ScreenEditComic::m_PageCount,
            &ScreenEditComic::m_MiniGestureRecognizer, &ScreenEditComic::m_UndoButton, &ScreenEditComic::m_RedoButton);
    }

    static constexpr const char* HAS_SCROLLED = "HasScrolled";
    static constexpr const char* HAS_EDITED_COMIC = "HasEditedComic";
    static constexpr float SWIPE_COOLDOWN = 0.25f;
    // How fast a page flip eases to its page (per second); it ends within a few frames at any frame rate.
    static constexpr float FLIP_RATE = 14.0f;

    engine::Ref<animation::Animator> m_Animator;  // optional; integer "State" set to 0 on init
    engine::Ref<engine::GameObject> m_CheckBox;
    engine::Ref<engine::GameObject> m_FTUE_Scroll;
    engine::Ref<SmartButton> m_MusicButton;
    engine::Ref<SmartButton> m_PreviewComicButton;
    engine::Ref<SmartButton> m_DoneButton;
    engine::Ref<SmartButton> m_EditLayoutButton;
    engine::Ref<engine::Transform> m_ViewportContainer;
    engine::Ref<engine::Transform> m_BottomBuffer;
    engine::Ref<ui::ScrollRect> m_ScrollRect;
    engine::Ref<ui::TextBase> m_PageCount;
    engine::Ref<MiniGestureRecognizer> m_MiniGestureRecognizer;
    // Take back the last change made to the comic, anywhere in it, and make it again (greyed when there is none).
    engine::Ref<SmartButton> m_UndoButton;
    engine::Ref<SmartButton> m_RedoButton;

    // Re-evaluates the Done button and the page counter (popups that change panels call it when they close).
    void CheckComicReady();
    // Called right after CheckComicReady by the same popups, and by the first-time popup of this screen.
    void OnPopupComplete();
    // A panel is about to open its popup: swipes stop flipping pages until the popup is done.
    void OnEditPopup();
    // Files dropped on the window at a screen point: the first goes to the panel under the point (else the first
    // empty panel), the others to the empty panels after it; each is shown in the take-picture popup in turn.
    void OnFilesDropped(const std::vector<std::string>& files, engine::Vector2 screenPoint);
    // Dropped pictures still waiting for their popup.
    size_t droppedPicturesWaiting() const { return mDroppedPictures.size(); }
    void OnSwipeComic(SwipeDirection direction);
    void OnUndo();
    void OnRedo();
    // Pages came or went by an undo or redo: the counter, the page in view and Done follow.
    void ShowPagesAgain();

    int currentPageIndex() const { return _currentComicPageIndex; }
    bool swipeComplete() const { return _swipeComplete; }
    bool scrolledBefore() const { return _scrolledBefore; }
    // The normalised position the view shows or is easing to.
    float targetPosition() const { return mTargetPosition; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    void OnInit(const std::any& aParameter) override;
    void OnHide() override;
    void OnAfterHide() override;
    bool OnApplicationBack() override;

private:
    void ApplyScrollHint();
    void SetPageCounter(int pageCount);
    int PageCount() const;
    void JumpTo(float position);
    void FlipTo(float position);
    void FitPages();
    void DetachComic();
    void ReleaseComic();
    bool CanShow(EScreen aScreenId) const;
    void OnBackClicked();
    void OnDone();
    void OnEditLayout();
    void OnPreview();
    void OnMusic();
    engine::Task<> WaitUntilUpdate(float jumpIndex);
    // After an undo or redo: Done is shown exactly when every panel has a photo, and the cover is taken again.
    void AfterStep();
    // Undo and redo act here only while no popup is over the comic.
    bool Uncovered() const;
    // The panels that can take a photo, in reading order.
    std::vector<ComicPanel*> PhotoPanels() const;
    void ShowNextDroppedPicture();
    // Turns to the page that holds the panel, so that the child sees where a dropped picture goes.
    void ShowPageOf(ComicPanel* panel);

    bool _scrolledBefore = false;
    float _swipeCounter = 1;
    bool _swipeComplete = true;
    int _currentComicPageIndex = 0;
    std::shared_ptr<ComicData> _comicData;

    float mTargetPosition = 0;
    bool mFlipping = false;
    bool mBorrowing = false;  // the comic object is under this screen
    SinglePageFit mFit;
    std::deque<SDroppedPicture> mDroppedPictures;
    engine::Ref<ComicPanel> mDroppedPanel;  // the panel whose dropped picture the popup shows
};
