/*
 * Shows the current comic page by page in a scroll view and opens the popups and screens that work
 * on it. OnInit borrows the comic's object by hanging it under m_ViewportContainer, and
 * DetachComic gives it up before another screen is shown or once this one is hidden. A page change
 * sets _currentComicPageIndex and a target scroll position through JumpTo or FlipTo, and
 * LateUpdate holds or eases the view to that target. Update polls undo keys and dropped files; the
 * files wait in a queue that feeds the take-picture popup one at a time.
 */
#include "editing/ScreenEditComic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "comic/ComicManager.h"
#include "core/QuillmoorComicMakerApp.h"
#include "editing/ComicHistory.h"
#include "editing/UndoButtons.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransformUtility.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "screens/ScreenManager.h"
#include "sound/SoundManager.h"

namespace {

// The flags are read with -1 as the default, so a flag that was never stored counts as not set.
bool FlagSet(int value) {
    return value > 0;
}

ComicBook* BookOf(engine::GameObject* comicObject) {
    return comicObject ? comicObject->GetComponent<ComicBook>() : nullptr;
}

ComicManager* Manager() {
    return ComicManager::Instance();
}

}  // namespace

void ScreenEditComic::Awake() {
    BaseScreen::Awake();
    _scrolledBefore = engine::PlayerPrefs::GetInt(HAS_SCROLLED, -1) > 0;
    if (m_FTUE_Scroll)
        m_FTUE_Scroll->SetActive(false);
    if (m_MiniGestureRecognizer)
        m_MiniGestureRecognizer->OnSwipe.AddListener(this, &ScreenEditComic::OnSwipeComic);
}

// The hint needs three things: a comic has been edited before, this one has several pages, and no
// swipe to the next page has been made. With three pages it shows at index 0 and 1 and is off at
// index 2. Once _scrolledBefore is set, a comic of several pages passes through here untouched.
void ScreenEditComic::ApplyScrollHint() {
    if (!FlagSet(engine::PlayerPrefs::GetInt(HAS_EDITED_COMIC, -1)) || !_comicData)
        return;
    const int pages = static_cast<int>(_comicData->layouts.size());
    if (pages > 1 && !_scrolledBefore) {
        // On the last page there is nothing to swipe to: the hint waits for a page that has one after it.
        if (m_FTUE_Scroll)
            m_FTUE_Scroll->SetActive(_currentComicPageIndex < pages - 1);
    } else if (pages <= 1) {
        // Set in memory only, not in the preferences: this screen gives no hint even if pages are
        // added later, but another one still may.
        _scrolledBefore = true;
        if (m_FTUE_Scroll)
            m_FTUE_Scroll->SetActive(false);
    }
}

// The parameter may hold an int, the page to open at. Another type, an empty parameter or -1 opens
// the first page.
void ScreenEditComic::OnInit(const std::any& aParameter) {
    if (m_CheckBox)
        m_CheckBox->SetActive(true);
    const int hasEditedComic = engine::PlayerPrefs::GetInt(HAS_EDITED_COMIC, -1);

    if (m_BackBtn) {
        m_BackBtn->onClick.RemoveAllListeners();
        m_BackBtn->onClick.AddListener([this] { OnBackClicked(); }, this);
    }
    if (m_DoneButton)
        m_DoneButton->onClick.AddListener([this] { OnDone(); }, this);
    if (m_EditLayoutButton)
        m_EditLayoutButton->onClick.AddListener([this] { OnEditLayout(); }, this);
    if (m_PreviewComicButton)
        m_PreviewComicButton->onClick.AddListener([this] { OnPreview(); }, this);
    if (m_MusicButton)
        m_MusicButton->onClick.AddListener([this] { OnMusic(); }, this);
    if (m_UndoButton)
        m_UndoButton->onClick.AddListener([this] { OnUndo(); }, this);
    if (m_RedoButton)
        m_RedoButton->onClick.AddListener([this] { OnRedo(); }, this);
    // The callback belongs to ComicPanel as a whole, not to one panel, so it can still be called
    // after this screen is gone. That is why it holds a Ref and checks it instead of capturing
    // this.
    engine::Ref<ScreenEditComic> self(this);
    ComicPanel::onEditPopup = [self] {
        if (self)
            self->OnEditPopup();
    };

    ComicManager* manager = Manager();
    _comicData = manager->currentComicPtr();
    manager->PrepareRecovery();
    ApplyScrollHint();

    engine::GameObject* comicObject = manager->comicObject.get();
    ComicBook* book = BookOf(comicObject);
    if (comicObject && m_ViewportContainer) {
        comicObject->transform()->SetParent(m_ViewportContainer.get(), false);
        comicObject->SetActive(true);
        comicObject->transform()->SetLocalScale({1, 1, 1});
        // The scroll view has to move the borrowed comic itself, so the comic becomes its content.
        if (m_ScrollRect)
            m_ScrollRect->content = dynamic_cast<ui::RectTransform*>(comicObject->transform());
        comicObject->transform()->SetLocalPosition({0, 0, 0});
        mFit.Borrow(book);
        // From here on FitPages and LateUpdate may touch the comic, and DetachComic knows that it
        // has a fit to restore.
        mBorrowing = true;
    }
    if (m_Animator && m_Animator->HasParameter("State"))
        m_Animator->SetInteger("State", 0);
    if (book) {
        book->GetPages();
        book->ApplyFilterAllPanels();
    }
    FitPages();

    _currentComicPageIndex = 0;
    float jump = 0;
    const int pages = PageCount();
    if (const int* index = std::any_cast<int>(&aParameter); index && *index != -1) {
        // The inner max keeps the range valid for a comic without pages. With five pages, index 2
        // gives the position 2 / 4 = 0.5, and index 9 is clamped to 4, which gives 1.
        _currentComicPageIndex = std::clamp(*index, 0, std::max(0, pages - 1));
        jump = pages > 1 ? float(_currentComicPageIndex) / float(pages - 1) : 0.0f;
    }
    if (m_BottomBuffer) {
        m_BottomBuffer->SetAsLastSibling();
        m_BottomBuffer->gameObject()->SetActive(false);
    }
    mTargetPosition = jump;
    if (pages > 1) {
        JumpTo(jump);
        // The first jump may be lost when the layout settles, so it is repeated a few frames
        // later.
        StartCoroutine(WaitUntilUpdate(jump));
    }
    // Asked a second time because the page index is known only now, and the hint depends on it.
    ApplyScrollHint();
    CheckComicReady();

    // First use: the getting-started story highlights its cover panel; any other comic shows the first-time
    // popup until it has been seen once.
    if (_comicData && _comicData->storyStarter() && static_cast<int>(_comicData->storyStarterIndex()) == 0) {
        ComicPage* first = book && !book->comicBookPages.empty() ? book->comicBookPages.front().get() : nullptr;
        SmartButton* firstButton = first ? first->GetComponentInChildren<SmartButton>(true) : nullptr;
        // Leaves before the popup and the last refresh below: the story's cover either has no
        // button to highlight or the user has edited a comic already.
        if (!firstButton || FlagSet(hasEditedComic))
            return;
        engine::Transform* highlight = first->transform()->Find("PNL_Page/BTN_Panel01/PNL_Scale/PNL_FTUE");
        if (!highlight)
            return;
        highlight->gameObject()->SetActive(true);
        engine::Ref<SmartButton> button(firstButton);
        engine::Ref<engine::GameObject> ftue(highlight->gameObject());
        // The first tap on the cover panel takes away both the button and the highlight, then
        // shows the popup. The Refs are checked because any of these objects may have gone before
        // the tap.
        firstButton->onClick.AddListener(
            [self, button, ftue] {
                if (button)
                    engine::Object::Destroy(button.get());
                if (ftue)
                    engine::Object::Destroy(ftue.get());
                if (self && self->CanShow(EScreen::Popup_FTUEEditComic))
                    ScreenManager::Instance()->Show(EScreen::Popup_FTUEEditComic, EScreenHistory::None);
                if (self && self->m_MiniGestureRecognizer)
                    self->m_MiniGestureRecognizer->SetEnabled(false);
            },
            this);
        return;
    }
    if (!FlagSet(hasEditedComic) && CanShow(EScreen::Popup_FTUEEditComic))
        ScreenManager::Instance()->Show(EScreen::Popup_FTUEEditComic, EScreenHistory::None);
    // Up turns no page; the call is made for its ending, which refreshes the hint and the page
    // counter.
    OnSwipeComic(SwipeDirection::Up);
}

// Waits about three frames at the current rate, for example 0.05 seconds at 60 frames a second.
engine::Task<> ScreenEditComic::WaitUntilUpdate(float jumpIndex) {
    co_await engine::Seconds(engine::Time::deltaTime() * 3);
    // Once the scroll view has laid its content out, the position is set again.
    JumpTo(jumpIndex);
}

// Gives 0 when there is no comic object or it has no ComicBook. Callers test for more than one
// page before they divide by pages - 1.
int ScreenEditComic::PageCount() const {
    ComicBook* book = Manager()->comicObject ? BookOf(Manager()->comicObject.get()) : nullptr;
    return book ? static_cast<int>(book->comicBookPages.size()) : 0;
}

// The index counts from zero and the label from one: index 2 of 5 pages reads 3/5.
void ScreenEditComic::SetPageCounter(int pageCount) {
    if (m_PageCount)
        m_PageCount->SetText(std::to_string(_currentComicPageIndex + 1) + "/" + std::to_string(pageCount));
}

// Fetches the comic data again after the snapshot, then turns swiping back on, which a popup may
// have switched off.
void ScreenEditComic::CheckComicReady() {
    ComicManager* manager = Manager();
    manager->SnapShotPage(0);
    _comicData = manager->currentComicPtr();
    if (_comicData && m_DoneButton) {
        const bool ready = std::all_of(_comicData->panelList.begin(), _comicData->panelList.end(),
                                       [](const auto& panel) { return panel && panel->HasPhoto(); });
        // Only ever shown here: nothing hides Done again while the screen lives.
        if (ready)
            m_DoneButton->gameObject()->SetActive(true);
    }
    if (m_MiniGestureRecognizer)
        m_MiniGestureRecognizer->SetEnabled(true);
    SetPageCounter(_comicData ? static_cast<int>(_comicData->layouts.size()) : 0);
}

void ScreenEditComic::OnPopupComplete() {
    if (QuillmoorComicMakerApp::IsInstantiated())
        QuillmoorComicMakerApp::Instance()->previousScreen = TemplateName();
    if (m_MiniGestureRecognizer)
        m_MiniGestureRecognizer->SetEnabled(true);
    ApplyScrollHint();
    // Set only while a popup opened for a dropped picture is up; after any other popup there is no
    // queue to go on with.
    if (!mDroppedPanel)
        return;
    // A popup closed without its photo means the child does not want the dropped pictures any more.
    if (!mDroppedPanel->hasPhoto)
        mDroppedPictures.clear();
    // Cleared before the next picture is tried: if the queue is empty it stays null, and
    // OnFilesDropped accepts new files again.
    mDroppedPanel = nullptr;
    ShowNextDroppedPicture();
}

// Lists the panels that can take a photo, in page order and then in the order of each page's
// panelList. Hidden and locked ones are left out. OnFilesDropped counts on this order when it goes
// round the comic.
std::vector<ComicPanel*> ScreenEditComic::PhotoPanels() const {
    std::vector<ComicPanel*> panels;
    ComicBook* book = BookOf(Manager()->comicObject.get());
    if (!book)
        return panels;
    for (const auto& page : book->comicBookPages) {
        if (!page || !page->gameObject()->activeInHierarchy())
            continue;
        for (const auto& panel : page->panelList) {
            if (panel && panel->gameObject()->activeInHierarchy() && !panel->locked())
                panels.push_back(panel.get());
        }
    }
    return panels;
}

void ScreenEditComic::OnFilesDropped(const std::vector<std::string>& files, engine::Vector2 screenPoint) {
    ScreenManager* screens = ScreenManager::Instance();
    if (files.empty() || !CanShow(EScreen::Popup_TakePicture))
        return;
    // A set mDroppedPanel means an earlier drop is still being worked through, and a new one would
    // replace its queue.
    if (mDroppedPanel || !screens->GetAllScreenFromLayer(EScreenLayers::Popup).empty() ||
        !screens->GetAllScreenFromLayer(EScreenLayers::Overlay).empty() || screens->InTransition()) {
        engine::Debug::Log("ScreenEditComic: the dropped files are left out while a popup is open");
        return;
    }
    const std::vector<ComicPanel*> panels = PhotoPanels();
    // The size of the list stands for "not found yet"; both searches stop at the first hit because
    // start then differs from it.
    size_t start = panels.size();
    for (size_t i = 0; i < panels.size() && start == panels.size(); ++i) {
        auto* rect = dynamic_cast<ui::RectTransform*>(panels[i]->transform());
        if (rect && ui::RectTransformUtility::RectangleContainsScreenPoint(rect, screenPoint, screens->Camera()))
            start = i;
    }
    // Dropped beside every panel: the first empty one is taken instead.
    if (start == panels.size()) {
        for (size_t i = 0; i < panels.size() && start == panels.size(); ++i) {
            if (!panels[i]->hasPhoto)
                start = i;
        }
    }
    if (start == panels.size()) {
        engine::Debug::Log("ScreenEditComic: the dropped files are left out: every panel has its photo");
        return;
    }
    // The first picture goes where it was dropped (a photo there is replaced); the others fill the empty panels
    // from there on, round to the cover again.
    mDroppedPictures.clear();
    mDroppedPictures.push_back({panels[start], files.front()});
    size_t next = 1;
    // Starts at 1 because the start panel has its picture already, and the remainder wraps past
    // the end. With four panels, start 2 and panel 3 filled, three files go to panels 2, 0 and 1.
    for (size_t k = 1; k < panels.size() && next < files.size(); ++k) {
        ComicPanel* panel = panels[(start + k) % panels.size()];
        if (!panel->hasPhoto)
            mDroppedPictures.push_back({panel, files[next++]});
    }
    if (next < files.size())
        engine::Debug::Log("ScreenEditComic: " + std::to_string(files.size() - next) +
                           " dropped files are left out: there are no more empty panels");
    ShowNextDroppedPicture();
}

// Turns to the page that holds the panel, so that it is in view behind the popup. With fewer than
// two pages there is nothing to turn to, and the division below would be by zero.
void ScreenEditComic::ShowPageOf(ComicPanel* panel) {
    ComicBook* book = BookOf(Manager()->comicObject.get());
    const int pages = PageCount();
    if (!book || pages < 2)
        return;
    for (int i = 0; i < pages; ++i) {
        const ComicPage* page = book->comicBookPages[size_t(i)].get();
        if (page && std::any_of(page->panelList.begin(), page->panelList.end(),
                                [&](const auto& p) { return p.get() == panel; })) {
            _currentComicPageIndex = i;
            FlipTo(float(i) / float(pages - 1));
            SetPageCounter(pages);
            return;
        }
    }
}

void ScreenEditComic::ShowNextDroppedPicture() {
    // Pictures whose panel has gone while they waited are skipped; the loop ends with the first
    // one that can be shown.
    while (!mDroppedPictures.empty()) {
        SDroppedPicture next = std::move(mDroppedPictures.front());
        mDroppedPictures.pop_front();
        if (!next.panel)
            continue;
        // Remembered so that OnPopupComplete can tell whether this panel got its photo and go on
        // with the queue.
        mDroppedPanel = next.panel;
        ShowPageOf(next.panel.get());
        OnEditPopup();
        ScreenManager::Instance()->ShowPopupWithParameter(EScreen::Popup_TakePicture, std::any(next));
        return;
    }
}

void ScreenEditComic::OnEditPopup() {
    if (m_MiniGestureRecognizer)
        m_MiniGestureRecognizer->SetEnabled(false);
}

// Right goes one page back, Left one page on. Each turn starts a cooldown, and further calls are
// ignored until Update sets _swipeComplete again, so one long swipe does not turn several pages.
void ScreenEditComic::OnSwipeComic(SwipeDirection direction) {
    if (!_swipeComplete)
        return;
    const int pages = PageCount();
    // Worked out when called, not here, so it must be called after the index has changed.
    auto position = [&] { return pages > 1 ? float(_currentComicPageIndex) / float(pages - 1) : 0.0f; };
    if (direction == SwipeDirection::Right) {
        _swipeComplete = false;
        _swipeCounter = SWIPE_COOLDOWN;
        _currentComicPageIndex = std::max(_currentComicPageIndex - 1, 0);
        FlipTo(position());
    } else if (direction == SwipeDirection::Left) {
        _swipeComplete = false;
        _swipeCounter = SWIPE_COOLDOWN;
        // The outer max covers a comic without pages, where pages - 1 is -1; on the last page the
        // index stays as it is.
        _currentComicPageIndex = std::max(0, std::min(_currentComicPageIndex + 1, pages - 1));
        _scrolledBefore = true;
        if (m_FTUE_Scroll)
            m_FTUE_Scroll->SetActive(false);
        engine::PlayerPrefs::SetInt(HAS_SCROLLED, 1);
        FlipTo(position());
    }
    ApplyScrollHint();
    SetPageCounter(pages);
}

// The target is set along with the scroll view; otherwise LateUpdate would pull the view back to
// the old position in the next frame.
void ScreenEditComic::JumpTo(float position) {
    mTargetPosition = position;
    mFlipping = false;
    if (m_ScrollRect)
        m_ScrollRect->SetHorizontalNormalizedPosition(position);
}

// Moves nothing itself: LateUpdate eases the view towards the target until it arrives.
void ScreenEditComic::FlipTo(float position) {
    mTargetPosition = position;
    mFlipping = true;
}

void ScreenEditComic::Update() {
    const ComicHistory& history = ComicHistory::Current();
    UndoButtons::Show(m_UndoButton.get(), history.NextUndo() != nullptr);
    UndoButtons::Show(m_RedoButton.get(), history.NextRedo() != nullptr);
    if (const UndoButtons::Request request = UndoButtons::KeysPressed(); request != UndoButtons::Request::None) {
        // The keys work without a button being hit, so they need their own check that no popup or
        // transition is in the way.
        if (Uncovered())
            request == UndoButtons::Request::Undo ? OnUndo() : OnRedo();
    }
    if (!engine::Input::droppedFiles().empty() && !ScreenManager::Instance()->GetScreen(EScreen::Popup_TakePicture))
        OnFilesDropped(engine::Input::droppedFiles(), engine::Input::dropPosition());
    const float dt = engine::Time::deltaTime();
    if (_swipeCounter > 0)
        _swipeCounter -= dt;
    const bool fingerMoving = m_MiniGestureRecognizer && m_MiniGestureRecognizer->swiping;
    // Both must hold: the cooldown has run out and the finger has stopped swiping.
    if (!_swipeComplete && !fingerMoving && _swipeCounter <= 0)
        _swipeComplete = true;
}

void ScreenEditComic::FitPages() {
    if (mBorrowing && m_ScrollRect)
        mFit.Fit(BookOf(Manager()->comicObject.get()), dynamic_cast<ui::RectTransform*>(m_ViewportContainer.get()));
}

// Fits the pages first, since a new size can shift the scroll position, and corrects the position
// afterwards.
void ScreenEditComic::LateUpdate() {
    if (!mBorrowing)
        return;
    FitPages();
    if (!m_ScrollRect)
        return;
    const float current = m_ScrollRect->horizontalNormalizedPosition();
    if (!mFlipping) {
        // Keeps the page in place while the window or the comic changes size.
        if (std::abs(current - mTargetPosition) > 1e-4f)
            m_ScrollRect->SetHorizontalNormalizedPosition(mTargetPosition);
        return;
    }
    // Exponential easing, so the speed does not depend on the frame rate. With FLIP_RATE times the
    // frame time at 0.2 the view covers about 18% of the remaining way; two frames of half that
    // length cover the same.
    const float k = 1.0f - std::exp(-FLIP_RATE * engine::Time::deltaTime());
    float next = current + (mTargetPosition - current) * k;
    // Easing only ever comes closer to the target, so the last bit is closed in one go and the
    // flip ends.
    if (std::abs(mTargetPosition - next) < 0.002f) {
        next = mTargetPosition;
        mFlipping = false;
    }
    m_ScrollRect->SetHorizontalNormalizedPosition(next);
}

bool ScreenEditComic::Uncovered() const {
    ScreenManager* screens = ScreenManager::Instance();
    return IsInteractable() && !IsTransitionning() && !screens->InTransition() &&
           screens->GetAllScreenFromLayer(EScreenLayers::Popup).empty();
}

void ScreenEditComic::OnUndo() {
    if (ComicHistory::Current().Undo())
        AfterStep();
}

void ScreenEditComic::OnRedo() {
    if (ComicHistory::Current().Redo())
        AfterStep();
}

// Brings the screen up to date after a step, which may have changed photos or the number of pages.
void ScreenEditComic::AfterStep() {
    _comicData = Manager()->currentComicPtr();
    if (_comicData && m_DoneButton) {
        const bool ready = std::all_of(_comicData->panelList.begin(), _comicData->panelList.end(),
                                       [](const auto& panel) { return panel && panel->HasPhoto(); });
        // Can hide Done as well as show it, because undoing a photo may leave a panel empty again.
        m_DoneButton->gameObject()->SetActive(ready);
    }
    Manager()->SnapShotPage(0);
    SetPageCounter(PageCount());
}

// Takes up the book's pages anew and stays on the same page where possible. If the page at index 4
// was the last and is gone, the index becomes 3 and the view jumps to the new end.
void ScreenEditComic::ShowPagesAgain() {
    ComicBook* book = BookOf(Manager()->comicObject.get());
    if (!book)
        return;
    book->GetPages();
    book->ApplyFilterAllPanels();
    const int pages = PageCount();
    _currentComicPageIndex = std::clamp(_currentComicPageIndex, 0, std::max(0, pages - 1));
    JumpTo(pages > 1 ? float(_currentComicPageIndex) / float(pages - 1) : 0.0f);
    FitPages();
}

// Asks whether a screen is set for this id, so that callers can stop before they give anything up.
bool ScreenEditComic::CanShow(EScreen aScreenId) const {
    return ScreenManager::IsInstantiated() && ScreenManager::Instance()->m_ScreenMap[aScreenId].m_Screen;
}

// Undoes what OnInit did to the comic and takes it out of the viewport. The fit is restored only
// while borrowed, so a second call does not restore it twice, and clearing mBorrowing stops
// LateUpdate from fitting pages that another screen may be using.
void ScreenEditComic::DetachComic() {
    engine::GameObject* comicObject = Manager()->comicObject.get();
    if (!comicObject)
        return;
    if (mBorrowing) {
        mFit.Restore(BookOf(comicObject));
        comicObject->transform()->SetLocalScale({1, 1, 1});
    }
    mBorrowing = false;
    comicObject->transform()->SetParent(nullptr, false);
}

void ScreenEditComic::OnBackClicked() {
    if (SoundManager::IsInstantiated())
        SoundManager::Instance()->PlaySound(EPanelSound::UIClick);
    ScreenManager* screens = ScreenManager::Instance();
    // The save question comes first unless the comic is saved on the way anyway.
    if (!Manager()->autoSave && CanShow(EScreen::Popup_SaveComic)) {
        screens->Show(EScreen::Popup_SaveComic, EScreenHistory::None);
        return;
    }
    screens->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister);
}

void ScreenEditComic::OnDone() {
    // Checked before DetachComic: the other way round, a missing screen would leave this one
    // showing no comic.
    if (!CanShow(EScreen::Screen_Rendering)) {
        engine::Debug::LogWarning("ScreenEditComic: there is no rendering screen to go on to.");
        return;
    }
    DetachComic();
    ScreenManager::Instance()->Show(EScreen::Screen_Rendering, EScreenHistory::Register);
}

void ScreenEditComic::OnEditLayout() {
    // Detached before the next screen is shown, so that the comic is free when that screen starts.
    DetachComic();
    ScreenManager::Instance()->ShowWithParameter(EScreen::Screen_EditLayout, true, EScreenHistory::Register);
}

void ScreenEditComic::OnPreview() {
    if (!CanShow(EScreen::Screen_Animation)) {
        engine::Debug::LogWarning("ScreenEditComic: there is no preview screen to show.");
        return;
    }
    DetachComic();
    ScreenManager::Instance()->Show(EScreen::Screen_Animation, EScreenHistory::Register);
}

void ScreenEditComic::OnMusic() {
    if (!CanShow(EScreen::Popup_Music)) {
        engine::Debug::LogWarning("ScreenEditComic: there is no music popup to show.");
        return;
    }
    // Swiping stays off behind the popup until OnPopupComplete turns it on again.
    if (m_MiniGestureRecognizer)
        m_MiniGestureRecognizer->SetEnabled(false);
    ScreenManager::Instance()->Show(EScreen::Popup_Music, EScreenHistory::None);
}

bool ScreenEditComic::OnApplicationBack() {
    ScreenManager* screens = ScreenManager::Instance();
    for (EScreen popup :
         {EScreen::Popup_SaveComic, EScreen::Popup_EditPanel, EScreen::Popup_TakePicture, EScreen::Popup_Music}) {
        // With one of these popups there, the back key neither leaves the screen nor asks the save
        // question.
        if (screens->HaveScreen(popup))
            return false;
    }
    // The back key asks the save question as the back button does.
    if (!Manager()->autoSave && CanShow(EScreen::Popup_SaveComic)) {
        // The same test holds inside OnBackClicked, so this ends at the save question and not at
        // the main menu.
        OnBackClicked();
        return false;
    }
    screens->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister);
    return BaseScreen::OnApplicationBack();
}

void ScreenEditComic::OnHide() {
    ReleaseComic();
}

// Runs after OnHide has done the same; the comic has left the viewport by then, so it is not
// detached again.
void ScreenEditComic::OnAfterHide() {
    ReleaseComic();
}

void ScreenEditComic::ReleaseComic() {
    // Given back once the screen is out of sight (at once without a transition); only while it is still here,
    // so that a screen that has borrowed it since keeps it.
    engine::GameObject* comicObject = Manager()->comicObject.get();
    if (comicObject && m_ViewportContainer && comicObject->transform()->parent() == m_ViewportContainer.get())
        DetachComic();
    if (m_BottomBuffer && m_ViewportContainer && m_ViewportContainer->parent())
        m_BottomBuffer->SetParent(m_ViewportContainer->parent(), false);
}

void ScreenEditComic::OnDestroy() {
    // The click handlers hold a plain this pointer, so they are taken off before the screen goes.
    // Buttons that are not set come through as null and are skipped.
    for (SmartButton* b : {m_BackBtn ? dynamic_cast<SmartButton*>(m_BackBtn.get()) : nullptr, m_MusicButton.get(),
                           m_PreviewComicButton.get(), m_DoneButton.get(), m_EditLayoutButton.get(), m_UndoButton.get(),
                           m_RedoButton.get()}) {
        if (b)
            b->onClick.RemoveAllListeners();
    }
    if (m_MiniGestureRecognizer)
        m_MiniGestureRecognizer->OnSwipe.RemoveListener(this, &ScreenEditComic::OnSwipeComic);
    _comicData.reset();
    BaseScreen::OnDestroy();
}
