/*
 * Fills a grid with a toggle per saved comic and keeps at most one of them selected. OnInit wires
 * the buttons and calls ShowComics, which rebuilds the entries from the manager's list. A tap on
 * an entry runs OnSelectStory, which sets mSelected, and the action buttons then pass that entry's
 * comic id to the read, edit, render and print methods. Deleting takes two steps: the button opens
 * a popup with the title, and DeleteIndex does the removal. mToggles, mSelected and mState have to
 * change together, so code that drops entries also clears the selection and returns to state 0.
 */
#include "presentation/ScreenMyComics.h"

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "comic/ComicManager.h"
#include "core/QuillmoorComicMakerApp.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Resources.h"
#include "presentation/ComicTitle.h"
#include "presentation/CoverSprites.h"
#include "screens/ScreenManager.h"

void ScreenMyComics::Awake() {
    BaseScreen::Awake();
    if (m_ComicTemplate)
        m_ComicTemplate->gameObject()->SetActive(false);
}

void ScreenMyComics::OnInit(const std::any&) {
    if (!ComicManager::IsInstantiated())
        return;
    ComicManager* comics = ComicManager::Instance();
    comics->ClearComic();
    if (m_BackButton) {
        // Each button is cleared before its listener is added, so running OnInit again leaves one
        // listener per button instead of a second call per click.
        m_BackButton->onClick.RemoveAllListeners();
        // The button clicks by itself.
        m_BackButton->onClick.AddListener(
            [] { ScreenManager::Instance()->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister); }, this);
    }
    // One of the two title texts is active at a time. title() relies on this to decide which one
    // to read. Without an app instance the plain text is used.
    const bool asian =
        QuillmoorComicMakerApp::IsInstantiated() && QuillmoorComicMakerApp::Instance()->asianFontRequired;
    if (m_ComicAsianTitle)
        m_ComicAsianTitle->gameObject()->SetActive(asian);
    if (m_ComicTitle)
        m_ComicTitle->gameObject()->SetActive(!asian);

    if (m_RecentlyDeleted) {
        m_RecentlyDeleted->onClick.RemoveAllListeners();
        m_RecentlyDeleted->onClick.AddListener(
            [] { ScreenManager::Instance()->Show(EScreen::Popup_RecentlyDeleted, EScreenHistory::None); }, this);
    }
    ShowComics();
    // 1 is the top of the scroll range, where the newest comics are.
    if (m_ScrollRect)
        m_ScrollRect->SetVerticalNormalizedPosition(1);

    if (m_PlayVideo) {
        m_PlayVideo->onClick.RemoveAllListeners();
        // The selection is read at the time of the click, so the listener need not be renewed when
        // another comic is selected. Without a selection -1 is passed, but OpenSelected returns
        // before using it.
        m_PlayVideo->onClick.AddListener([this] { ShowIndex(mSelected ? mSelected->comicIndex : -1); }, this);
    }
    if (m_EditButton) {
        m_EditButton->onClick.RemoveAllListeners();
        m_EditButton->onClick.AddListener([this] { EditIndex(mSelected ? mSelected->comicIndex : -1); }, this);
    }
    if (m_SaveButton) {
        m_SaveButton->onClick.RemoveAllListeners();
        m_SaveButton->onClick.AddListener([this] { RenderIndex(mSelected ? mSelected->comicIndex : -1); }, this);
    }
    if (m_PrintButton) {
        m_PrintButton->onClick.RemoveAllListeners();
        m_PrintButton->onClick.AddListener([this] { PrintIndex(mSelected ? mSelected->comicIndex : -1); }, this);
    }
    if (m_DeleteButton) {
        m_DeleteButton->onClick.RemoveAllListeners();
        m_DeleteButton->onClick.AddListener(
            [this] {
                if (!mSelected)
                    return;
                // Nothing is removed here: the popup gets the title to show, and the deletion
                // itself is in DeleteIndex.
                ScreenManager::Instance()->ShowWithParameter(EScreen::Popup_DeleteComic, title(), EScreenHistory::None);
            },
            this);
    }
    SetState(0);
}

// Rebuilds the grid from nothing, so it can be called whenever the list has changed. The selection
// is lost with the old entries, which is why it ends in state 0.
void ScreenMyComics::ShowComics() {
    ClearEntries();
    ComicManager* comics = ComicManager::Instance();
    const auto& list = comics->GetList().entries;
    // Walks the list backwards to put the last entry first: three entries are visited as 2, 1, 0.
    // The test comes before the decrement, so an empty list ends at once and the unsigned index is
    // not used after wrapping.
    for (size_t i = list.size(); i-- > 0;) {
        const auto& entry = list[i];
        // With an error code, exists() returns false on a file system error instead of throwing,
        // so a file that cannot be checked is skipped like a missing one.
        std::error_code ec;
        // The stored file name is not trusted: the comic's file is the one the manager names for its id.
        if (!entry || !std::filesystem::exists(ComicManager::ComicPath(entry->id), ec) || !m_ComicTemplate ||
            !m_Container)
            continue;
        auto* toggle = engine::Object::Instantiate(m_ComicTemplate.get(), m_Container.get());
        toggle->gameObject()->SetActive(true);
        toggle->gameObject()->name = "TOGGLE_Comic" + std::to_string(entry->id);
        toggle->SetIsOnWithoutNotify(false);
        auto* ccb = toggle->GetComponent<ComicCoverButton>();
        // Despite its name, comicIndex holds the entry's id, not its position in the list.
        // Loading, printing and deleting all take this id, so a list position must not be passed
        // to them.
        ccb->comicIndex = entry->id;
        const bool cover = CoverSprites::Show(ccb->image.get(), entry->image, PIXELS_PER_UNIT);
        if (cover)
            ccb->image->sprite()->texture()->name = "Tex" + std::to_string(i);
        // A cover that does not decode shows the draft placeholder whatever the comic's state.
        if (entry->isDraft || !cover)
            ccb->IsDraft();
        else
            ccb->IsNotDraft();
        // The toggle's new value is ignored: tapping the selected entry again would switch it off,
        // and OnSelectStory switches it back on. The captured raw pointer stays usable because
        // RemoveComicButton drops the listeners before the object is destroyed.
        toggle->onUserValueChanged.AddListener([this, toggle](bool) { OnSelectStory(toggle); }, this);
        mToggles.emplace_back(toggle);
    }
    if (m_Empty)
        m_Empty->SetActive(mToggles.empty());
    ShowRecentlyDeleted();
    SetState(0);
}

void ScreenMyComics::ShowRecentlyDeleted() {
    if (!m_RecentlyDeleted)
        return;
    const std::vector<ComicTrash::Entry> deleted = ComicManager::Instance()->DeletedComics();
    m_RecentlyDeleted->gameObject()->SetActive(!deleted.empty());
    // Entries created since the last call were added behind the tile, so it is moved to the end
    // again.
    m_RecentlyDeleted->transform()->SetAsLastSibling();
    // The latest deleted covers, the latest on top.
    for (size_t i = 0; i < m_DeletedCovers.size(); ++i) {
        // Later images are drawn over earlier ones, so the last one gets deleted[0]. With three
        // images, 0, 1 and 2 show deleted[2], deleted[1] and deleted[0]. If one comic is deleted,
        // images 0 and 1 are given no cover.
        const size_t shown = m_DeletedCovers.size() - 1 - i;
        CoverSprites::Show(m_DeletedCovers[i].get(),
                           shown < deleted.size() ? deleted[shown].cover->image : std::nullopt, PIXELS_PER_UNIT);
    }
}

void ScreenMyComics::OnSelectStory(SmartToggle* st) {
    if (!st)
        return;
    // The introductory popup is requested on a selection as long as the preference key is absent
    // and the screen map holds a screen for it.
    if (!engine::PlayerPrefs::HasKey(HAS_SELECTED_MY_COMICS) && ScreenManager::IsInstantiated() &&
        ScreenManager::Instance()->m_ScreenMap[EScreen::Popup_FTUEMyComic].m_Screen)
        ScreenManager::Instance()->Show(EScreen::Popup_FTUEMyComic, EScreenHistory::None);
    // Makes the toggles exclusive by hand. They are set without notifying, because a notification
    // would call OnSelectStory again for the entry being switched off.
    for (const auto& toggle : mToggles) {
        if (toggle && toggle.get() != st)
            toggle->SetIsOnWithoutNotify(false);
    }
    st->SetIsOnWithoutNotify(true);
    SetState(1);
    mSelected = st->GetComponent<ComicCoverButton>();
    std::string text;
    if (mSelected && ComicManager::IsInstantiated()) {
        ComicManager* comics = ComicManager::Instance();
        if (auto r = comics->GetIndex(mSelected->comicIndex))
            text = ComicTitle(*r, *comics->m_StoryMap);
    }
    // Both texts get the title, though one of them is inactive. It stays empty if the manager has
    // no entry for the id.
    if (m_ComicTitle)
        m_ComicTitle->SetText(text);
    if (m_ComicAsianTitle)
        m_ComicAsianTitle->SetText(text);
}

// Loads the comic and opens a screen on it. A selection is required even though the id comes as an
// argument. Returns false, without changing screens, when there is no selection or the comic did
// not load. autoSave is only ever switched on here: passing false leaves the manager's setting as
// it was.
bool ScreenMyComics::OpenSelected(int index, EScreen aScreen, bool autoSave) {
    if (!mSelected || !ComicManager::IsInstantiated())
        return false;
    ComicManager* comics = ComicManager::Instance();
    comics->LoadComic(index);
    // Success is judged by whether the manager has a current comic after the load.
    if (!comics->currentComic()) {
        engine::Debug::LogWarning("ScreenMyComics: comic " + std::to_string(index) + " cannot be opened.");
        return false;
    }
    if (autoSave)
        comics->autoSave = true;
    ScreenManager::Instance()->Show(aScreen, EScreenHistory::Register);
    return true;
}

void ScreenMyComics::ShowIndex(int index) {
    OpenSelected(index, EScreen::Screen_ReadComic, false);
}

void ScreenMyComics::EditIndex(int index) {
    OpenSelected(index, EScreen::Screen_EditComic, true);
}

void ScreenMyComics::RenderIndex(int index) {
    OpenSelected(index, EScreen::Screen_Rendering, true);
}

// Unlike the other actions, this does not load the comic: the popup receives the id.
void ScreenMyComics::PrintIndex(int index) {
    if (!mSelected || !ScreenManager::IsInstantiated())
        return;
    ScreenManager::Instance()->ShowWithParameter(EScreen::Popup_PrintComic, index, EScreenHistory::None);
}

void ScreenMyComics::DeleteIndex() {
    if (!mSelected || !ComicManager::IsInstantiated())
        return;
    ComicManager* comics = ComicManager::Instance();
    ComicCoverButton* ccb = mSelected.get();
    // The entry stays in the grid, still selected, if the manager refuses the removal.
    if (!comics->RemoveComicIndex(ccb->comicIndex))
        return;
    // The toggle is fetched while the entry still exists. After RemoveComicButton the pointer
    // serves only for comparison in the erase below.
    auto* toggle = ccb->GetComponent<SmartToggle>();
    RemoveComicButton(ccb);
    comics->SaveList();
    // References that have become empty are dropped along with the deleted entry.
    std::erase_if(mToggles, [toggle](const engine::Ref<SmartToggle>& t) { return !t || t.get() == toggle; });
    mSelected = {};
    SetState(0);
    if (m_Empty)
        m_Empty->SetActive(mToggles.empty());
    ShowRecentlyDeleted();
}

// Takes one entry's object apart but leaves mToggles and mSelected alone, so the caller has to
// update both. Listeners go first, then the cover is taken off the thumbnail, and the object is
// destroyed last.
void ScreenMyComics::RemoveComicButton(ComicCoverButton* ccb) {
    if (!ccb)
        return;
    if (auto* toggle = ccb->GetComponent<SmartToggle>())
        toggle->onUserValueChanged.RemoveAllListeners();
    if (engine::Transform* picture = ccb->transform()->Find(ComicCoverButton::THUMBNAIL_PATH))
        CoverSprites::Show(picture->GetComponent<ui::Image>(), std::nullopt, PIXELS_PER_UNIT);
    engine::Object::Destroy(ccb->gameObject());
}

std::vector<SmartToggle*> ScreenMyComics::entries() const {
    std::vector<SmartToggle*> out;
    for (const auto& t : mToggles) {
        if (t)
            out.push_back(t.get());
    }
    return out;
}

std::string ScreenMyComics::title() const {
    // Falls back to the Asian text when the plain one is missing or switched off. If that is
    // missing too, the result is an empty string.
    const ui::TextBase* shown =
        m_ComicTitle && m_ComicTitle->gameObject()->activeSelf() ? m_ComicTitle.get() : m_ComicAsianTitle.get();
    return shown ? shown->text() : std::string();
}

void ScreenMyComics::SetState(int value) {
    mState = value;
    if (m_Actions)
        m_Actions->SetActive(value == 1);
}

void ScreenMyComics::ClearEntries() {
    for (size_t i = mToggles.size(); i-- > 0;) {
        if (mToggles[i])
            RemoveComicButton(mToggles[i]->GetComponent<ComicCoverButton>());
    }
    mToggles.clear();
    // The selection pointed into the entries just removed.
    mSelected = {};
}

bool ScreenMyComics::OnApplicationBack() {
    ScreenManager::Instance()->Show(EScreen::Screen_MainMenu, EScreenHistory::ClearAndRegister);
    return BaseScreen::OnApplicationBack();
}

void ScreenMyComics::OnDestroy() {
    if (m_BackButton)
        m_BackButton->onClick.RemoveAllListeners();
    // The list holds raw pointers, and a button that is not assigned appears in it as null.
    for (SmartButton* b :
         {m_PlayVideo.get(), m_EditButton.get(), m_SaveButton.get(), m_PrintButton.get(), m_DeleteButton.get()}) {
        if (b)
            b->onClick.RemoveAllListeners();
    }
    ClearEntries();
    if (m_RecentlyDeleted)
        m_RecentlyDeleted->onClick.RemoveAllListeners();
    for (const auto& cover : m_DeletedCovers)
        CoverSprites::Show(cover.get(), std::nullopt, PIXELS_PER_UNIT);
    // Comes after the entries' and the bin tile's covers have been taken off, so that those no
    // longer count as in use.
    engine::Resources::UnloadUnusedAssets();
    BaseScreen::OnDestroy();
}

// A new Ref member has to be added here as well, or it would keep pointing at the object from
// before the remapping. That covers runtime references too, such as the selection and the toggles.
void ScreenMyComics::RemapReferences(engine::ReferenceMap& map) {
    map(m_BackButton);
    map(m_ComicTemplate);
    map(m_Container);
    map(m_ScrollRect);
    map(m_Actions);
    map(m_Empty);
    map(m_PlayVideo);
    map(m_EditButton);
    map(m_SaveButton);
    map(m_PrintButton);
    map(m_DeleteButton);
    map(m_ComicTitle);
    map(m_ComicAsianTitle);
    map(m_RecentlyDeleted);
    map(m_DeletedCovers);
    map(mSelected);
    for (auto& t : mToggles)
        map(t);
    BaseScreen::RemapReferences(map);
}
