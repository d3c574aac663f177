#pragma once
// The reader: the comic's pages one at a time, each filling the window's height, flipped with swipes (or the arrow
// keys). Nothing can be tapped or edited, and empty panels show no camera hint. A page arrow hints at more pages
// until the first swipe.
#include <any>
#include <vector>

#include "editing/MiniGestureRecognizer.h"
#include "editing/SwipeDirection.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/ScrollRect.h"
#include "presentation/SinglePageFit.h"
#include "screens/BaseScreen.h"

class ScreenViewComic : public BaseScreen {
public:
    engine::Ref<engine::GameObject> m_PageArrow;
    engine::Ref<engine::Transform> m_ViewportContainer;
    engine::Ref<MiniGestureRecognizer> m_MiniGestureRecognizer;
    engine::Ref<ui::ScrollRect> m_ScrollRect;

    void OnSwipeComic(SwipeDirection direction);

    int currentPageIndex() const { return _currentComicPageIndex; }
    // The normalised horizontal position the reader shows.
    float position() const { return mPosition; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    void OnHide() override;
    void OnAfterHide() override;
    bool OnApplicationBack() override;

private:
    int PageCount() const;
    void Fit();
    void HidePlaceholders();
    void Release();

    bool _swipeComplete = true;
    int _currentComicPageIndex = 0;
    float mPosition = 0;
    bool mBorrowing = false;
    SinglePageFit mFit;
    std::vector<engine::Ref<engine::GameObject>> mHiddenPlaceholders;  // shown again on release
};
