#pragma once
// The layout editor: the comic's pages as a row of page tiles (the cover first) and, in a list that slides in,
// the layouts the child may choose. Selecting a page tile selects that page; choosing a layout then changes the
// selected page's layout, or adds a page with it when no page is selected. Pages change in the document and in
// the comic view at once. The cover and story pages are never removed, pages with photos, the cover and story
// pages never change layout, and a comic holds at most four pages here.
#include <any>
#include <memory>
#include <vector>

#include "comic/ComicLayoutMap.h"
#include "comic/ComicLimits.h"
#include "comic/EComicLayouts.h"
#include "platform/animation/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicBook.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"
#include "widgets/SmartToggle.h"

class ScreenEditLayout : public BaseScreen {
public:
    ScreenEditLayout() = default;
    ScreenEditLayout(const ScreenEditLayout& other) : BaseScreen(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<ScreenEditLayout, BaseScreen>(
            &ScreenEditLayout::m_Confirm, &ScreenEditLayout::m_LayoutToggleSmall,
            &ScreenEditLayout::m_SmallLayoutContainer, &ScreenEditLayout::m_AddLayoutButton,
            &ScreenEditLayout::m_CurrentLayoutContainer, &ScreenEditLayout::layoutMap, &ScreenEditLayout::m_Animator,
            &ScreenEditLayout::m_LayoutList, &ScreenEditLayout::m_BackRed, &ScreenEditLayout::m_BackGreen,
            &ScreenEditLayout::m_FTUE_AddLayout, &ScreenEditLayout::m_FTUE_Checkbox);
    }

    static constexpr int MAX_PAGES = ComicLimits::MAX_PAGES;
    static constexpr float LIST_HIDDEN_OFFSET = -400;  // bottom offset of the page row while the list is away

    engine::Ref<SmartButton> m_Confirm;
    engine::Ref<engine::GameObject> m_LayoutToggleSmall;  // template of a small layout tile
    engine::Ref<engine::Transform> m_SmallLayoutContainer;
    engine::Ref<SmartButton> m_AddLayoutButton;
    engine::Ref<ui::RectTransform> m_CurrentLayoutContainer;
    std::shared_ptr<ComicLayoutMap> layoutMap = std::make_shared<ComicLayoutMap>();
    engine::Ref<animation::Animator> m_Animator;  // optional; its integer "State" follows the list
    engine::Ref<ui::RectTransform> m_LayoutList;  // the sliding list of small tiles
    engine::Ref<engine::GameObject> m_BackRed;
    engine::Ref<SmartButton> m_BackGreen;
    engine::Ref<engine::GameObject> m_FTUE_AddLayout;
    engine::Ref<engine::GameObject> m_FTUE_Checkbox;

    void UpdateLayout();
    void OnEditPage(SmartToggle* st);
    void ShowLayoutList();
    void HideLayoutList();
    void SetLayout(EComicLayouts layout);
    void DeselectLayout();
    void ChangeLayout(EComicLayouts layout);
    // Removes the page of a page tile (after the delete popup's confirmation).
    void RemoveLayout(SmartToggle* removeButton);

    // What the editor holds, for tests and scripts.
    const std::vector<engine::Ref<SmartToggle>>& PageTiles() const { return _layoutList; }
    const std::vector<engine::Ref<SmartToggle>>& LayoutTiles() const { return _layoutToggles; }
    SmartToggle* CurrentPage() const { return _currentPage.get(); }
    bool LayoutListShown() const { return mListState == 1; }

    void Awake() override;
    void Update() override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;

private:
    SmartToggle* AddPageTile(EComicLayouts layout);
    void OnChooseLayout(EComicLayouts layout);
    void Confirm();
    void SetListState(int state);
    int IndexOf(const SmartToggle* tile) const;
    std::vector<class ComicPage*> ActivePages() const;
    static void ShowThumbnail(SmartToggle* tile, const std::vector<uint8_t>& png);

    std::vector<engine::Ref<SmartToggle>> _layoutList;
    std::vector<engine::Ref<SmartToggle>> _layoutToggles;
    engine::Ref<ComicBook> _comicBook;
    engine::Ref<SmartToggle> _currentPage;
    bool _hasAddedPage = false;
    int mListState = 0;
};
