/*
 * Takes the comic object held by ComicManager on loan, parents it under the viewport and shows it
 * as a read-only strip that moves one page at a time. OnInit starts the loan and makes the first
 * fit, a swipe changes the page index and from it mPosition, and LateUpdate applies the fit and
 * the position again while the loan lasts. Release ends the loan. It is reached from OnHide,
 * OnAfterHide and OnDestroy, so it has to tolerate repeated calls.
 */
#include "presentation/ScreenViewComic.h"

#include <algorithm>
#include <cmath>

#include "comic/ComicManager.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPanel.h"
#include "screens/ScreenManager.h"
#include "widgets/SmartButton.h"

namespace {

// Looked up afresh on each call and null without a manager, so callers have to check the result.
engine::GameObject* ComicObject() {
    return ComicManager::IsInstantiated() ? ComicManager::Instance()->comicObject.get() : nullptr;
}

ComicBook* Book() {
    engine::GameObject* comic = ComicObject();
    return comic ? comic->GetComponent<ComicBook>() : nullptr;
}

}  // namespace

void ScreenViewComic::Awake() {
    BaseScreen::Awake();
    if (m_PageArrow)
        m_PageArrow->SetActive(false);
    if (m_MiniGestureRecognizer)
        m_MiniGestureRecognizer->OnSwipe.AddListener(this, &ScreenViewComic::OnSwipeComic);
}

void ScreenViewComic::OnInit(const std::any&) {
    // Each init starts at the first page with the swipe latch open, whatever an earlier showing
    // left behind.
    _currentComicPageIndex = 0;
    _swipeComplete = true;
    mPosition = 0;
    engine::GameObject* comic = ComicObject();
    ComicBook* book = Book();
    if (comic && m_ViewportContainer) {
        comic->transform()->SetParent(m_ViewportContainer.get(), false);
        comic->SetActive(true);
        comic->transform()->SetLocalScale({1, 1, 1});
        comic->transform()->SetLocalPosition({0, 0, 0});
        if (m_ScrollRect)
            m_ScrollRect->content = dynamic_cast<ui::RectTransform*>(comic->transform());
        // Borrow has to come before the first Fit, which overwrites the padding and spacing that
        // Borrow remembers. The flag is set even if the comic has no ComicBook, so that Release
        // still detaches the object.
        mFit.Borrow(book);
        mBorrowing = true;
    }
    if (book) {
        book->GetPages();
        // Reading only: no panel answers a tap.
        for (SmartButton* button : comic->GetComponentsInChildren<SmartButton>(false)) {
            button->SetInteractable(false);
            if (auto* panel = button->GetComponentInParent<ComicPanel>()) {
                panel->SetEnabled(false);
                panel->UpdateForFilter();
            }
        }
        HidePlaceholders();
    }
    // The fit comes before the scroll position because a normalised position depends on the
    // content's width, which the fit changes.
    Fit();
    if (m_ScrollRect)
        m_ScrollRect->SetHorizontalNormalizedPosition(0);
    const ComicData* data = ComicManager::IsInstantiated() ? ComicManager::Instance()->currentComic() : nullptr;
    if (m_PageArrow)
        m_PageArrow->SetActive(data && data->layouts.size() > 1);
}

// Counts the pages held by the book and gives 0 without one, which OnSwipeComic treats like a
// one-page comic.
int ScreenViewComic::PageCount() const {
    ComicBook* book = Book();
    return book ? static_cast<int>(book->comicBookPages.size()) : 0;
}

// Opens the latch that OnSwipeComic closes. It waits until the recognizer no longer reports
// swiping, so one long gesture turns one page at most.
void ScreenViewComic::Update() {
    if (!_swipeComplete && m_MiniGestureRecognizer && !m_MiniGestureRecognizer->swiping)
        _swipeComplete = true;
}

void ScreenViewComic::OnSwipeComic(SwipeDirection direction) {
    if (!_swipeComplete || (direction != SwipeDirection::Left && direction != SwipeDirection::Right))
        return;
    _swipeComplete = false;
    if (m_PageArrow)
        m_PageArrow->SetActive(false);
    const int pages = PageCount();
    // The index is clamped at both ends. With 3 pages, swiping left from index 0 gives 1 and
    // position 0.5, the next swipe gives 2 and 1.0, and a further one stays there. The inner max
    // keeps the index at 0 when there are no pages.
    _currentComicPageIndex = direction == SwipeDirection::Left
                                 ? std::min(_currentComicPageIndex + 1, std::max(0, pages - 1))
                                 : std::max(_currentComicPageIndex - 1, 0);
    // A one-page comic stays at the start.
    mPosition = pages > 1 ? float(_currentComicPageIndex) / float(pages - 1) : 0.0f;
    if (m_ScrollRect)
        m_ScrollRect->SetHorizontalNormalizedPosition(mPosition);
}

void ScreenViewComic::Fit() {
    if (mBorrowing)
        mFit.Fit(Book(), dynamic_cast<ui::RectTransform*>(m_ViewportContainer.get()));
}

void ScreenViewComic::HidePlaceholders() {
    // A reader takes no photos: a panel without one shows as an empty panel, without the camera hint.
    engine::GameObject* comic = ComicObject();
    if (!comic)
        return;
    for (ComicPanel* panel : comic->GetComponentsInChildren<ComicPanel>(true)) {
        ui::Image* icon = panel->placeholder ? panel->placeholder.get() : panel->FindIcon();
        // Only icons that were showing are noted, so Release does not switch on one that was
        // already hidden.
        if (icon && icon->gameObject()->activeSelf()) {
            icon->gameObject()->SetActive(false);
            mHiddenPlaceholders.emplace_back(icon->gameObject());
        }
    }
}

// Repeated each frame because the viewport may have no size yet during OnInit, and because a
// rebuilt row or other scrolling can move the content away from mPosition. The tolerance avoids
// rewriting a position that already matches.
void ScreenViewComic::LateUpdate() {
    if (!mBorrowing)
        return;
    Fit();
    if (m_ScrollRect && std::abs(m_ScrollRect->horizontalNormalizedPosition() - mPosition) > 1e-4f)
        m_ScrollRect->SetHorizontalNormalizedPosition(mPosition);
}

// The icons come back before the ownership check, so they are restored even if the comic has moved
// to another parent. Clearing the list and the flag makes a second call harmless.
void ScreenViewComic::Release() {
    for (const auto& icon : mHiddenPlaceholders) {
        if (icon)
            icon->SetActive(true);
    }
    mHiddenPlaceholders.clear();
    engine::GameObject* comic = ComicObject();
    // Once the comic hangs under another parent, its scale and layout are no longer this screen's
    // to reset, so only the flag is dropped.
    if (!mBorrowing || !comic || comic->transform()->parent() != m_ViewportContainer.get()) {
        mBorrowing = false;
        return;
    }
    mFit.Restore(Book());
    // Needed besides Restore, which does nothing if the book has no layout group, although Fit
    // scales such a book too.
    comic->transform()->SetLocalScale({1, 1, 1});
    comic->transform()->SetParent(nullptr, false);
    mBorrowing = false;
}

void ScreenViewComic::OnHide() {
    Release();
}

void ScreenViewComic::OnAfterHide() {
    Release();
}

bool ScreenViewComic::OnApplicationBack() {
    ScreenManager::Instance()->Back();
    return true;
}

void ScreenViewComic::OnDestroy() {
    if (m_MiniGestureRecognizer)
        m_MiniGestureRecognizer->OnSwipe.RemoveListener(this, &ScreenViewComic::OnSwipeComic);
    Release();
    BaseScreen::OnDestroy();
}

void ScreenViewComic::RemapReferences(engine::ReferenceMap& map) {
    map(m_PageArrow);
    map(m_ViewportContainer);
    map(m_MiniGestureRecognizer);
    map(m_ScrollRect);
    for (auto& icon : mHiddenPlaceholders)
        map(icon);
    BaseScreen::RemapReferences(map);
}
