#pragma once
// The child's saved comics as a scrolling grid of cover thumbnails, newest first. A comic whose file is gone is
// not listed, a cover that does not decode shows the draft placeholder. Selecting a comic shows its title and
// the five actions: read, edit, render to a video, print (the print popup saves a booklet) and delete (after the
// delete popup's confirmation) into the restore bin, which a tile at the end of the list opens.
#include <any>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextBase.h"
#include "presentation/ComicCoverButton.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"
#include "widgets/SmartToggle.h"

class ScreenMyComics : public BaseScreen {
public:
    static constexpr const char* HAS_SELECTED_MY_COMICS = "HasSelectedMyComics";
    static constexpr float PIXELS_PER_UNIT = 100.0f;

    // Its own back button: it always leads to the main menu, whatever the history holds.
    engine::Ref<SmartButton> m_BackButton;
    engine::Ref<SmartToggle> m_ComicTemplate;  // an entry: a toggle carrying a ComicCoverButton
    engine::Ref<engine::Transform> m_Container;
    engine::Ref<ui::ScrollRect> m_ScrollRect;
    engine::Ref<engine::GameObject> m_Actions;  // the action buttons and the title, shown while a comic is selected
    engine::Ref<engine::GameObject> m_Empty;    // shown when there is no comic to list
    engine::Ref<SmartButton> m_PlayVideo;
    engine::Ref<SmartButton> m_EditButton;
    engine::Ref<SmartButton> m_SaveButton;
    engine::Ref<SmartButton> m_PrintButton;
    engine::Ref<SmartButton> m_DeleteButton;
    engine::Ref<ui::TextBase> m_ComicTitle;
    engine::Ref<ui::TextBase> m_ComicAsianTitle;
    // The "Recently deleted" tile at the end of the list, shown while the restore bin holds comics, with the
    // covers of the latest deleted; it opens the bin.
    engine::Ref<SmartButton> m_RecentlyDeleted;
    std::vector<engine::Ref<ui::Image>> m_DeletedCovers;

    // Lists the comics (and the tile of the restore bin) again.
    void ShowComics();
    void OnSelectStory(SmartToggle* st);
    void ShowIndex(int index);
    void EditIndex(int index);
    void RenderIndex(int index);
    // Shows the print popup for the comic; nothing without a selection.
    void PrintIndex(int index);
    void DeleteIndex();
    void RemoveComicButton(ComicCoverButton* ccb);

    // The entries in grid order (newest first) and the selection (nullptr when none).
    std::vector<SmartToggle*> entries() const;
    ComicCoverButton* selected() const { return mSelected.get(); }
    // 1 while a comic is selected, else 0.
    int state() const { return mState; }
    // The title shown for the selection, in the text path the language uses.
    std::string title() const;

    void Awake() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;

private:
    void SetState(int value);
    void ShowRecentlyDeleted();
    void ClearEntries();
    bool OpenSelected(int index, EScreen aScreen, bool autoSave);

    std::vector<engine::Ref<SmartToggle>> mToggles;
    engine::Ref<ComicCoverButton> mSelected;
    int mState = 0;
};
