/*
 * Builds one row of tiles for the pages of the current comic and one for the layouts on offer, and
 * turns taps on them into page changes. A tile's position in _layoutList doubles as its page index
 * in the document and among the active page views, so adding, replacing and removing must keep the
 * three in step. _currentPage decides what choosing a layout means: a selected page is changed,
 * otherwise a page is appended. Each change goes through ComicManager, enters ComicHistory as a
 * PageEdit and is followed by UpdateLayout, which names and wires the tiles again.
 */
#include "editing/ScreenEditLayout.h"

#include <algorithm>
#include <cctype>

#include "comic/ComicManager.h"
#include "editing/ComicHistory.h"
#include "editing/LayoutButton.h"
#include "editing/LayoutIcon.h"
#include "editing/PageEdit.h"
#include "platform/engine/Object.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Sprite.h"
#include "platform/graphics/Texture2D.h"
#include "platform/ui/Image.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "screens/ScreenManager.h"

namespace {

constexpr const char* HAS_ADDED = "HasAdded";
constexpr const char* FROM_LAYOUT = "FromLayout";
constexpr const char* THUMBNAIL_SPRITE = "LayoutThumbnail";

// A key that was never stored reads as -1 and a stored 0 is not above 0 either, so both count as
// not set.
bool FlagSet(const char* key) {
    return engine::PlayerPrefs::GetInt(key, -1) > 0;
}

void SetActive(engine::GameObject* go, bool active) {
    if (go)
        go->SetActive(active);
}

LayoutButton* LayoutOf(const SmartToggle* tile) {
    return tile ? tile->GetComponent<LayoutButton>() : nullptr;
}

}  // namespace

void ScreenEditLayout::Awake() {
    BaseScreen::Awake();
    // OnInit already runs UpdateLayout; this is a further pass one second later. Repeating it is
    // harmless to the wiring because UpdateLayout removes a tile's listeners before it adds them.
    Invoke("UpdateLayout", 1.0f, [this] { UpdateLayout(); });
}

void ScreenEditLayout::OnInit(const std::any& aParameter) {
    _hasAddedPage = FlagSet(HAS_ADDED);
    SetActive(m_FTUE_AddLayout.get(), !_hasAddedPage);
    // The checkbox hint shows for a child who has added a page before but has never left the
    // editor through Confirm, which sets FROM_LAYOUT.
    if (_hasAddedPage && !FlagSet(FROM_LAYOUT))
        SetActive(m_FTUE_Checkbox.get(), true);

    ComicManager* manager = ComicManager::Instance();
    engine::GameObject* comicObject = manager->comicObject.get();
    // ActivePages counts just the active children of the book, so a page still hidden at this
    // point would shift the page indexes against the tiles.
    _comicBook = comicObject ? comicObject->GetComponent<ComicBook>() : nullptr;
    if (_comicBook)
        _comicBook->UnhidePages();

    // Both looks of the back button walk one step back through the history.
    if (m_BackGreen && m_BackBtn) {
        m_BackGreen->onClick.RemoveAllListeners();
        m_BackGreen->onClick.AddListener([] { BackButtonClicked(); }, this);
    }
    // A bool of true as screen parameter selects the green button. A false, a parameter of another
    // type or none at all gives the red one; the type is checked first because any_cast throws on
    // a mismatch.
    const bool green = aParameter.type() == typeid(bool) && std::any_cast<bool>(aParameter);
    SetActive(m_BackGreen ? m_BackGreen->gameObject() : nullptr, green);
    SetActive(m_BackRed.get(), !green);

    if (m_Confirm)
        m_Confirm->onClick.AddListener([this] { Confirm(); }, this);
    if (m_AddLayoutButton) {
        m_AddLayoutButton->onClick.AddListener(
            [this] {
                SetActive(m_FTUE_AddLayout.get(), false);
                ShowLayoutList();
            },
            this);
    }

    // Small tiles: every active layout of the catalogue but the cover, in catalogue order.
    for (EComicLayouts layout : engine::Enum<EComicLayouts>::Values()) {
        if (layout == EComicLayouts::Cover || !(*layoutMap)[layout].active || !m_LayoutToggleSmall ||
            !m_SmallLayoutContainer) {
            continue;
        }
        engine::GameObject* go = engine::Object::Instantiate(m_LayoutToggleSmall.get(), m_SmallLayoutContainer.get());
        go->name = "TOGGLE_" + engine::Enum<EComicLayouts>::Name(layout);
        go->SetActive(true);
        auto* tile = go->GetComponent<SmartToggle>();
        if (!tile)
            continue;
        // The template may have been saved switched on; the copy starts off, and this happens
        // before its listener is attached below.
        tile->SetIsOnWithoutNotify(false);
        if (tile->m_Icon) {
            const engine::Vector2 size = tile->m_Icon->rectTransform()->rect().size();
            tile->SetIconSprite(LayoutIcon::Get(layout, (*layoutMap)[layout], size));
        }
        if (auto* lb = go->GetComponent<LayoutButton>())
            lb->layout = layout;
        _layoutToggles.emplace_back(tile);
        // The new toggle value is ignored: a tap that switches the tile off chooses the layout
        // just as one that switches it on.
        tile->onUserValueChanged.AddListener([this, layout](bool) { OnChooseLayout(layout); }, this);
    }

    // Page tiles, one per page of the document.
    if (ComicData* comic = manager->currentComic()) {
        // Tiles are added in the order of the document's pages, because the position in
        // _layoutList is later used as the page index.
        for (EComicLayouts layout : comic->layouts) {
            if (SmartToggle* tile = AddPageTile(layout))
                _layoutList.emplace_back(tile);
        }
    }
    UpdateLayout();
}

// Creates the tile at the end of the page row but does not enter it in _layoutList; the caller
// puts it at the right index. Returns null when the layout's template cannot be loaded or there is
// no row to put it in, and then nothing has been created.
SmartToggle* ScreenEditLayout::AddPageTile(EComicLayouts layout) {
    const ComicLayout& entry = (*layoutMap)[layout];
    engine::GameObject* tileTemplate = engine::Resources::Load<engine::GameObject>(entry.UI_NewLarge);
    if (!tileTemplate || !m_CurrentLayoutContainer)
        return nullptr;
    engine::GameObject* go = engine::Object::Instantiate(tileTemplate, m_CurrentLayoutContainer.get());
    go->SetActive(true);
    if (auto* lb = go->GetComponent<LayoutButton>())
        lb->layout = layout;
    return go->GetComponent<SmartToggle>();
}

// Lists the page views in sibling order, which is the order the tile indexes are compared with.
// Inactive children and children without a ComicPage are left out, and without a book the list is
// empty.
std::vector<ComicPage*> ScreenEditLayout::ActivePages() const {
    std::vector<ComicPage*> pages;
    if (!_comicBook)
        return pages;
    engine::Transform* root = _comicBook->transform();
    for (engine::Transform* child : root->children()) {
        if (!child->gameObject()->activeSelf())
            continue;
        if (auto* page = child->GetComponent<ComicPage>())
            pages.push_back(page);
    }
    return pages;
}

// Gives -1 for a tile that is not in the row. Callers test for i <= 0, which rejects an unknown
// tile and the cover at index 0 together.
int ScreenEditLayout::IndexOf(const SmartToggle* tile) const {
    for (size_t i = 0; i < _layoutList.size(); ++i) {
        if (_layoutList[i].get() == tile)
            return static_cast<int>(i);
    }
    return -1;
}

// Puts a rendered picture of the page in place of the tile's drawn panels. The texture and sprite
// made here belong to the tile and are destroyed when the next thumbnail replaces them.
void ScreenEditLayout::ShowThumbnail(SmartToggle* tile, const std::vector<uint8_t>& png) {
    if (engine::Transform* panels = tile->transform()->Find("PNL_Scale/PNL_Panels"))
        panels->gameObject()->SetActive(false);
    engine::Transform* background = tile->transform()->Find("PNL_Scale/IMG_Background");
    auto* image = background ? background->GetComponent<ui::Image>() : nullptr;
    if (!image)
        return;
    auto* texture = engine::Object::New<graphics::Texture2D>(
        ComicManager::THUMBNAIL_WIDTH, ComicManager::THUMBNAIL_HEIGHT, graphics::TextureFormat::RGB24);
    // When the bytes cannot be decoded the new texture is dropped at once, since nothing else
    // holds it, and the background image keeps its sprite.
    if (!texture->LoadImage(png)) {
        engine::Object::Destroy(texture);
        return;
    }
    // The tile's previous thumbnail goes with its texture.
    if (graphics::Sprite* old = image->sprite(); old && old->name == THUMBNAIL_SPRITE) {
        // The name marks sprites made by this method, so a sprite that came with the tile's
        // template is never destroyed. The texture goes first because it is reached through the
        // sprite.
        engine::Object::Destroy(old->texture());
        engine::Object::Destroy(old);
    }
    // The rectangle is measured on the texture after loading, so it fits the decoded picture even
    // if its size differs from the thumbnail constants.
    graphics::Sprite* sprite =
        graphics::Sprite::Create(texture, {0, 0, float(texture->width()), float(texture->height())}, {0.5f, 0.5f}, 100);
    sprite->name = THUMBNAIL_SPRITE;
    image->SetSprite(sprite);
    // White leaves the picture's colours as they are; a tint left from the plain background would
    // be multiplied into them.
    image->SetColor(engine::Color::white());
}

// Brings all page tiles in line with the document: name, thumbnail, tap listener and remove
// button. It also runs from timers, so it checks that the comic manager exists before asking for
// the comic.
void ScreenEditLayout::UpdateLayout() {
    const std::vector<ComicPage*> pages = ActivePages();
    ComicData* comic = ComicManager::IsInstantiated() ? ComicManager::Instance()->currentComic() : nullptr;
    for (size_t i = 0; i < _layoutList.size(); ++i) {
        SmartToggle* tile = _layoutList[i].get();
        if (!tile)
            continue;
        tile->gameObject()->name = "TOGGLE_Page" + std::to_string(i);
        tile->onUserValueChanged.RemoveAllListeners();
        // The listener holds the tile and not its index. OnEditPage looks the index up when the
        // tap comes, so a tile still finds its page after an earlier one was removed.
        tile->onUserValueChanged.AddListener([this, tile](bool) { OnEditPage(tile); }, tile);
        if (comic && i < comic->layoutThumbnails.size() && comic->layoutThumbnails[i])
            ShowThumbnail(tile, *comic->layoutThumbnails[i]);
        LayoutButton* lb = LayoutOf(tile);
        SmartButton* remove = lb ? lb->m_RemoveButton.get() : nullptr;
        if (!remove)
            continue;
        // In a comic with a cover and three pages, tile 0 is refused, tiles 1 to 3 may go unless
        // their page is locked, and a tile without a page view behind it gets no remove button.
        const bool removable = i > 0 && i < pages.size() && !pages[i]->locked;
        remove->gameObject()->SetActive(removable);
        remove->onClick.RemoveAllListeners();
        if (removable) {
            remove->onClick.AddListener(
                [tile] {
                    // Without a history entry: a popup left in the history would make the editor's back step
                    // rebuild the editor instead of leaving it.
                    ScreenManager::Instance()->ShowWithParameter(EScreen::Popup_DeleteLayout,
                                                                 engine::Ref<SmartToggle>(tile), EScreenHistory::None);
                },
                tile);
        }
    }
    if (m_AddLayoutButton) {
        m_AddLayoutButton->transform()->SetAsLastSibling();
        // This pass can hide the add button but never shows it. OnEditPage brings it back when a
        // page is deselected, and RemoveLayout when a page has gone.
        if (comic && comic->layouts.size() >= MAX_PAGES)
            m_AddLayoutButton->gameObject()->SetActive(false);
    }
    if (_comicBook)
        _comicBook->GetPages();
}

// Makes the tile the single selected page, or clears the selection when it was switched off. Taps
// lead here, and so does OnChooseLayout for a page it has just added.
void ScreenEditLayout::OnEditPage(SmartToggle* st) {
    for (auto& tile : _layoutList) {
        if (tile && tile.get() != st)
            tile->SetIsOn(false);
    }
    ComicData* comic = ComicManager::Instance()->currentComic();
    if (st->isOn()) {
        _currentPage = st;
        const int i = IndexOf(st);
        const std::vector<ComicPage*> pages = ActivePages();
        // The cover, locked pages and pages where some panel has a deviceCamera object keep their
        // layout. Such a page is still selected, but the layout list stays away so that nothing
        // can be chosen for it.
        bool mayChange = i > 0 && static_cast<size_t>(i) < pages.size() && !pages[size_t(i)]->locked;
        if (mayChange) {
            for (auto& panel : pages[size_t(i)]->panelList)
                mayChange = mayChange && !(panel && panel->deviceCamera());
        }
        if (mayChange && comic && static_cast<size_t>(i) < comic->layouts.size()) {
            ShowLayoutList();
            // Marks the page's present layout among the small tiles, so the list opens showing
            // what the page has now.
            SetLayout(comic->layouts[size_t(i)]);
        } else {
            HideLayoutList();
        }
        // While a page is selected a chosen layout would change that page, so adding is not
        // offered.
        SetActive(m_AddLayoutButton ? m_AddLayoutButton->gameObject() : nullptr, false);
    } else {
        _currentPage = nullptr;
        HideLayoutList();
        DeselectLayout();
        // With a limit of four pages, three or fewer bring the add button back and four leave it
        // hidden.
        if (comic && comic->layouts.size() <= MAX_PAGES - 1)
            SetActive(m_AddLayoutButton ? m_AddLayoutButton->gameObject() : nullptr, true);
    }
}

// Stores the state that Update slides the list by, and moves the bottom edge of the page row at
// once: 0 while the list is open, LIST_HIDDEN_OFFSET while it is away.
void ScreenEditLayout::SetListState(int state) {
    mListState = state;
    if (m_Animator && m_Animator->HasParameter("State"))
        m_Animator->SetInteger("State", state);
    if (m_CurrentLayoutContainer) {
        engine::Vector2 offset = m_CurrentLayoutContainer->offsetMin();
        offset.y = state == 1 ? 0.0f : LIST_HIDDEN_OFFSET;
        m_CurrentLayoutContainer->SetOffsetMin(offset);
    }
}

void ScreenEditLayout::ShowLayoutList() {
    SetListState(1);
}

void ScreenEditLayout::HideLayoutList() {
    SetListState(0);
}

// Switches on the tile of this layout and switches the others off. A layout that has no small
// tile, such as an inactive one, leaves them all off.
void ScreenEditLayout::SetLayout(EComicLayouts layout) {
    for (auto& tile : _layoutToggles) {
        if (tile)
            tile->SetIsOn(LayoutOf(tile.get()) && LayoutOf(tile.get())->layout == layout);
    }
}

void ScreenEditLayout::DeselectLayout() {
    for (auto& tile : _layoutToggles) {
        if (tile)
            tile->SetIsOn(false);
    }
    HideLayoutList();
}

// Both uses of a small tile pass through here. The stored flag and _hasAddedPage are set first, so
// the hint appears for the first choice and not for later ones.
void ScreenEditLayout::OnChooseLayout(EComicLayouts layout) {
    engine::PlayerPrefs::SetInt(HAS_ADDED, 1);
    if (!_hasAddedPage)
        SetActive(m_FTUE_Checkbox.get(), true);
    _hasAddedPage = true;
    if (_currentPage) {
        ChangeLayout(layout);
        return;
    }
    ComicManager* manager = ComicManager::Instance();
    ComicData* comic = manager->currentComic();
    // The add button is hidden at four pages; a tile chosen anyway adds nothing.
    if (!comic || comic->layouts.size() >= MAX_PAGES) {
        DeselectLayout();
        return;
    }
    for (auto& tile : _layoutToggles) {
        if (tile)
            tile->SetIsOn(false);
    }
    // The tile is made before the document is touched, so a missing template leaves the comic and
    // its history unchanged.
    SmartToggle* tile = AddPageTile(layout);
    if (!tile)
        return;
    tile->SetIsOn(true);
    manager->AddPage(layout);
    // AddPage appends, so the new page is the last one. The edit has no page before and the new
    // page after, which is how the history tells an addition.
    const size_t added = comic->layouts.size() - 1;
    ComicHistory::Current().Add(std::make_unique<PageEdit>(added, std::nullopt, manager->PageAt(added)));
    // The tile must be in the list before the next two calls: UpdateLayout wires the listed tiles,
    // and OnEditPage finds the page index through the list. Afterwards the new page is selected,
    // so choosing again changes it instead of adding another.
    _layoutList.emplace_back(tile);
    UpdateLayout();
    OnEditPage(tile);
}

// Replaces the selected page by one of the new layout at the same index and swaps its tile. The
// cover, an unknown tile and an index past the document are turned away before anything is taken
// out.
void ScreenEditLayout::ChangeLayout(EComicLayouts layout) {
    SetLayout(layout);
    const int i = IndexOf(_currentPage.get());
    ComicManager* manager = ComicManager::Instance();
    ComicData* comic = manager->currentComic();
    if (i <= 0 || !comic || static_cast<size_t>(i) >= comic->layouts.size())
        return;
    // The page goes out with its records, and a page of the new layout with new records takes its place, in the
    // document and among the page views.
    const size_t index = static_cast<size_t>(i);
    std::optional<ComicPageRecords> before = manager->TakePage(index);
    ComicPageRecords page;
    page.layout = layout;
    // The new page starts with fresh records, but this flag is carried over from the page it
    // replaces; it is false when nothing was taken out. It has to be read before the old records
    // are moved into the history below.
    page.beforeKeptPages = before && before->beforeKeptPages;
    manager->InsertPage(index, page);
    ComicHistory::Current().Add(std::make_unique<PageEdit>(index, std::move(before), manager->PageAt(index)));

    // The page tile: a new tile of the new layout takes the old one's place.
    SmartToggle* old = _currentPage.get();
    engine::Transform* parent = old->transform()->parent();
    if (SmartToggle* tile = AddPageTile(layout)) {
        tile->transform()->SetParent(parent, false);
        _currentPage = tile;
        tile->SetIsOn(true);
        // The new tile takes the old one's slot before the old one is destroyed, so the list never
        // points at a tile that is going away.
        _layoutList[index] = tile;
        old->transform()->SetParent(nullptr, false);
        engine::Object::Destroy(old->gameObject());
    }
    if (m_CurrentLayoutContainer) {
        // New tiles arrive at the end of the row. With tiles A, B, C and B replaced by D the row
        // reads A, C, D; taking each tile out and appending it in list order gives A, D, C.
        for (auto& tile : _layoutList) {
            if (!tile)
                continue;
            tile->transform()->SetParent(nullptr, false);
            tile->transform()->SetParent(m_CurrentLayoutContainer.get(), false);
        }
    }
    UpdateLayout();
}

// The argument is the page tile itself, as handed to the delete popup, not its remove button.
void ScreenEditLayout::RemoveLayout(SmartToggle* removeButton) {
    const int i = IndexOf(removeButton);
    ComicManager* manager = ComicManager::Instance();
    ComicData* comic = manager->currentComic();
    if (i <= 0 || !comic || static_cast<size_t>(i) >= comic->layouts.size())
        return;
    std::vector<ComicPage*> pages = ActivePages();
    // The cover and story pages are never removed, whoever asks.
    if (static_cast<size_t>(i) < pages.size() && pages[size_t(i)]->locked)
        return;
    // The page's records stay whole with the undo history, which can put the page back.
    std::optional<ComicPageRecords> removed = manager->TakePage(static_cast<size_t>(i));
    ComicHistory::Current().Add(std::make_unique<PageEdit>(static_cast<size_t>(i), std::move(removed), std::nullopt));
    // The tile leaves the same index as the page did, so those after it move down together: with
    // page 2 gone, tile 3 becomes tile 2.
    _layoutList.erase(_layoutList.begin() + i);
    SetActive(m_AddLayoutButton ? m_AddLayoutButton->gameObject() : nullptr, true);
    DeselectLayout();
    HideLayoutList();
    // A selection left standing would send the next chosen layout to ChangeLayout, perhaps for the
    // tile destroyed just below.
    if (_currentPage) {
        _currentPage->SetIsOn(false);
        _currentPage = nullptr;
    }
    removeButton->transform()->SetParent(nullptr, false);
    engine::Object::Destroy(removeButton->gameObject());
    // Renaming and rewiring wait about one frame. Taps in between still reach the right page,
    // because the listeners look the index up by tile.
    Invoke("UpdateLayout", engine::Time::deltaTime(), [this] { UpdateLayout(); });
}

void ScreenEditLayout::Confirm() {
    engine::PlayerPrefs::SetInt(FROM_LAYOUT, 1);
    // The edit screen receives the selected page's index as an int, or -1 when no page is
    // selected.
    ScreenManager::Instance()->ShowWithParameter(EScreen::Screen_EditComic, IndexOf(_currentPage.get()),
                                                 EScreenHistory::Register);
}

bool ScreenEditLayout::OnApplicationBack() {
    ScreenManager::Instance()->Back();
    return BaseScreen::OnApplicationBack();
}

void ScreenEditLayout::Update() {
    // The list of small tiles slides in and out.
    if (!m_LayoutList)
        return;
    // Away means below the edge by the list's own height and 40 more: a list 300 high rests at
    // -340.
    const float height = m_LayoutList->rect().height;
    const float target = mListState == 1 ? 0.0f : -height - 40.0f;
    engine::Vector2 p = m_LayoutList->anchoredPosition();
    if (p.y == target)
        return;
    // Each frame covers a share of the remaining way, at least one unit. At 60 frames a second the
    // share is 14/60, about 79 of 340 units; a frame longer than 1/14 second goes the whole way.
    // The last step lands exactly on the target, which lets the equality test above end the work.
    const float step = std::max(1.0f, std::abs(target - p.y) * std::min(1.0f, engine::Time::deltaTime() * 14.0f));
    p.y = std::abs(target - p.y) <= step ? target : p.y + (target > p.y ? step : -step);
    m_LayoutList->SetAnchoredPosition(p);
}
