#include "presentation/ScreenViewComic.h"

#include <algorithm>
#include <cmath>

#include "comic/ComicManager.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "screens/ScreenManager.h"
#include "widgets/SmartButton.h"

namespace {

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
        if (book && book->layoutGroup) {
            mPaddingBefore = book->layoutGroup->m_Padding.left;
            mPaddingAfter = book->layoutGroup->m_Padding.right;
        }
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
    }
    Fit();
    if (m_ScrollRect)
        m_ScrollRect->SetHorizontalNormalizedPosition(0);
    const ComicData* data = ComicManager::IsInstantiated() ? ComicManager::Instance()->currentComic() : nullptr;
    if (m_PageArrow)
        m_PageArrow->SetActive(data && data->layouts.size() > 1);
}

int ScreenViewComic::PageCount() const {
    ComicBook* book = Book();
    return book ? static_cast<int>(book->comicBookPages.size()) : 0;
}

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
    _currentComicPageIndex = direction == SwipeDirection::Left
                                 ? std::min(_currentComicPageIndex + 1, std::max(0, pages - 1))
                                 : std::max(_currentComicPageIndex - 1, 0);
    // A one-page comic stays at the start.
    mPosition = pages > 1 ? float(_currentComicPageIndex) / float(pages - 1) : 0.0f;
    if (m_ScrollRect)
        m_ScrollRect->SetHorizontalNormalizedPosition(mPosition);
}

void ScreenViewComic::Fit() {
    engine::GameObject* comic = ComicObject();
    ComicBook* book = Book();
    if (!mBorrowing || !book || book->comicBookPages.empty() || !book->comicBookPages.front())
        return;
    auto* viewport = dynamic_cast<ui::RectTransform*>(m_ViewportContainer.get());
    auto* page = dynamic_cast<ui::RectTransform*>(book->comicBookPages.front()->transform());
    if (!viewport || !page || page->rect().height <= 0 || viewport->rect().height <= 0)
        return;
    // A page fills the height, centred by padding so that the first and the last page sit in the middle.
    const engine::Vector2 view = viewport->rect().size();
    const engine::Vector2 pageSize = page->rect().size();
    const float scale = view.y / pageSize.y;
    if (std::abs(comic->transform()->localScale().x - scale) > 1e-4f)
        comic->transform()->SetLocalScale({scale, scale, 1});
    if (book->layoutGroup) {
        const int pad = std::max(0, static_cast<int>(std::lround((view.x / scale - pageSize.x) * 0.5f)));
        ui::RectOffset& padding = book->layoutGroup->m_Padding;
        if (padding.left != pad || padding.right != pad) {
            padding.left = padding.right = pad;
            ui::LayoutRebuilder::ForceRebuildLayoutImmediate(dynamic_cast<ui::RectTransform*>(comic->transform()));
        }
    }
}

void ScreenViewComic::LateUpdate() {
    if (!mBorrowing)
        return;
    Fit();
    if (m_ScrollRect && std::abs(m_ScrollRect->horizontalNormalizedPosition() - mPosition) > 1e-4f)
        m_ScrollRect->SetHorizontalNormalizedPosition(mPosition);
}

void ScreenViewComic::Release() {
    engine::GameObject* comic = ComicObject();
    if (!mBorrowing || !comic || comic->transform()->parent() != m_ViewportContainer.get()) {
        mBorrowing = false;
        return;
    }
    if (ComicBook* book = Book(); book && book->layoutGroup) {
        book->layoutGroup->m_Padding.left = mPaddingBefore;
        book->layoutGroup->m_Padding.right = mPaddingAfter;
    }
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
    BaseScreen::RemapReferences(map);
}
