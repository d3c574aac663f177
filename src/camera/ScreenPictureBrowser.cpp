/*
 * Runs the browser as a recycled grid: mEntries holds the folder's contents, and a small pool of
 * tiles is bound to the rows near the view. Open lists a folder and forces a Layout, which picks
 * the rows and has Bind fill the tiles; Bind asks the thumbnailer for pictures not in the cache.
 * Update collects finished thumbnails and binds their tiles again, and LateUpdate follows the
 * scrolling. Tiles and mWaiting refer to entries by index, so both must be reset before the list
 * is replaced.
 */
#include "camera/ScreenPictureBrowser.h"

#include <algorithm>
#include <cmath>

#include "camera/PictureImport.h"
#include "camera/ScreenTakePicture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/ui/RectTransformUtility.h"
#include "screens/ScreenManager.h"
#include "widgets/TemplateParts.h"

namespace {

// Bind looks thumbnails up by this key and TakeThumbnails stores them by it, so both must build it
// from the same entry. The line breaks keep the path and the two numbers from running together.
std::string KeyOf(const devices::PictureFolder::SEntry& file) {
    // A file changed since its thumbnail was made is a new picture.
    return file.path.string() + "\n" + std::to_string(file.modified) + "\n" + std::to_string(file.size);
}

}  // namespace

void ScreenPictureBrowser::Awake() {
    BaseScreen::Awake();
    isPopup = true;
}

void ScreenPictureBrowser::OnInit(const std::any& aParameter) {
    (void)aParameter;
    if (m_Close)
        m_Close->onClick.AddListener(this, &ScreenPictureBrowser::Close);
    if (m_TileTemplate)
        m_TileTemplate->gameObject()->SetActive(false);
    if (m_Message)
        m_Message->gameObject()->SetActive(false);
    // Must exist before Open, whose Layout binds the first tiles: Bind asks for thumbnails only
    // when there is a thumbnailer. The root is likewise set first, since Open checks every folder
    // against it.
    mThumbnailer = std::make_shared<graphics::PictureThumbnailer>(
        graphics::PictureFit{kThumbnailWidth, kThumbnailHeight, kTileWidth / kTileHeight});
    mRoot = devices::PictureFolder::Root();
    Open(mRoot);
}

bool ScreenPictureBrowser::Open(const std::filesystem::path& folder) {
    if (!devices::PictureFolder::IsWithin(folder, mRoot)) {
        engine::Debug::LogWarning("The picture browser stays in the pictures folder, not " + folder.string());
        return false;
    }
    // The old folder's work is dropped while mEntries still holds the old list, because Release
    // looks up the entry of each tile there. Done after the clear, a tile could keep an index that
    // means another file in the new folder.
    if (mThumbnailer)
        mThumbnailer->CancelAll();
    mWaiting.clear();
    for (const auto& tile : mTiles) {
        if (tile)
            Release(tile.get());
    }
    mFolder = folder.lexically_normal();
    mEntries.clear();
    // An entry with an empty path is the back tile. It exists only below the root and is always
    // entry 0.
    if (mFolder != mRoot.lexically_normal())
        mEntries.push_back({});
    std::string error;
    std::vector<devices::PictureFolder::SEntry> files = devices::PictureFolder::List(mFolder, error);
    // A folder that does not exist is shown as empty without a warning; only one that exists but
    // cannot be listed is logged.
    if (!error.empty() && std::filesystem::exists(mFolder))
        engine::Debug::LogWarning("The picture browser cannot read the folder " + error);
    for (auto& file : files)
        mEntries.push_back({std::move(file)});
    if (m_Title) {
        // Only the back tile has an empty path, so a first entry with a path, or no entry at all,
        // means the root.
        const bool atRoot = mEntries.empty() || !mEntries.front().file.path.empty();
        m_Title->SetText(atRoot ? localization::LocalizationManager::GetTranslation(kTitleTerm)
                                : mFolder.filename().string());
    }
    // Asks the listing and not mEntries, so the back tile does not count as content. Moving the
    // files out above left their number unchanged.
    if (m_Empty)
        m_Empty->SetActive(files.empty());
    if (m_ScrollRect) {
        m_ScrollRect->StopMovement();
        if (m_ScrollRect->content)
            m_ScrollRect->content->SetAnchoredPosition({0, 0});
    }
    // Forced, because the new folder may give the same rows, columns and width as the old one, and
    // Layout would then return without binding anything.
    Layout(true);
    return true;
}

bool ScreenPictureBrowser::GoUp() {
    if (mFolder.lexically_normal() == mRoot.lexically_normal())
        return false;
    return Open(mFolder.parent_path());
}

void ScreenPictureBrowser::Close() {
    ScreenManager::Instance()->Hide(EScreen::Popup_PictureBrowser);
}

// Goes up one folder at a time and closes the browser at the root. The return value is true either
// way, so the back action counts as handled here.
bool ScreenPictureBrowser::OnApplicationBack() {
    if (!GoUp())
        Close();
    return true;
}

void ScreenPictureBrowser::ShowProblem(graphics::EPictureProblem problem) {
    if (m_Message)
        m_Message->Show(PictureImport::MessageTerm(problem));
}

void ScreenPictureBrowser::OnTile(int entry) {
    if (entry < 0 || size_t(entry) >= mEntries.size())
        return;
    const SEntry& e = mEntries[size_t(entry)];
    if (e.file.path.empty()) {
        GoUp();
        return;
    }
    if (e.file.isFolder) {
        // Passes a copy of the path, since Open clears mEntries and would destroy the string that
        // e refers to.
        Open(std::filesystem::path(e.file.path));
        return;
    }
    if (e.problem != graphics::EPictureProblem::None) {
        ShowProblem(e.problem);
        return;
    }
    auto* takePicture = ScreenManager::Instance()->GetScreen<ScreenTakePicture>(EScreen::Popup_TakePicture);
    if (!takePicture) {
        engine::Debug::LogWarning("The picture browser has no take-picture popup to give the picture to");
        return;
    }
    const std::filesystem::path file = e.file.path;
    graphics::DecodedImage picture;
    const graphics::PictureDecoder::Result result = PictureImport::Load(file, takePicture->PictureFrame(), picture);
    if (!result) {
        // The problem is remembered in the entry: its tile changes to the broken-picture icon, and
        // the next tap shows the message without reading the file again.
        mEntries[size_t(entry)].problem = result.problem;
        for (const auto& tile : mTiles) {
            if (tile && tile->entry == entry)
                Bind(tile.get(), entry);
        }
        ShowProblem(result.problem);
        return;
    }
    takePicture->ShowPicture(std::move(picture), file);
    Close();
}

// Adds a tile to the pool; Layout calls it only when no free tile is left, and has already checked
// the template and the grid.
PictureTile* ScreenPictureBrowser::NewTile() {
    auto* copy = engine::Object::Instantiate(m_TileTemplate->gameObject(), m_Grid.get());
    auto* tile = copy->GetComponent<PictureTile>();
    engine::Ref<ScreenPictureBrowser> self(this);
    engine::Ref<PictureTile> ref(tile);
    if (tile->m_Button) {
        // The listener reads the entry at the time of the tap, because the tile is bound to other
        // entries later. The references are tested in case the screen or the tile is gone by then.
        tile->m_Button->onClick.AddListener(
            [self, ref] {
                if (self && ref)
                    self->OnTile(ref->entry);
            },
            this);
    }
    mTiles.emplace_back(tile);
    return tile;
}

// Returns a tile to the pool and cancels the thumbnail its entry still waits for, so fast
// scrolling does not leave a queue of pictures nobody sees. With the ticket back at 0, Bind can
// ask again when the entry returns.
void ScreenPictureBrowser::Release(PictureTile* tile) {
    if (tile->entry >= 0 && size_t(tile->entry) < mEntries.size()) {
        SEntry& e = mEntries[size_t(tile->entry)];
        if (e.ticket && mThumbnailer) {
            mThumbnailer->Cancel(e.ticket);
            mWaiting.erase(e.ticket);
            e.ticket = 0;
        }
    }
    tile->entry = -1;
    tile->gameObject()->name = "BTN_Tile";
    tile->gameObject()->SetActive(false);
}

void ScreenPictureBrowser::Bind(PictureTile* tile, int entry) {
    SEntry& e = mEntries[size_t(entry)];
    tile->entry = entry;
    const int column = entry % mColumns, row = entry / mColumns;
    const float viewWidth = mViewWidth;
    const float gridWidth = mColumns * kTileWidth + (mColumns - 1) * kTileSpacing;
    // The middle of the tile's cell, with the columns centred in the view. With 4 columns in a
    // view 1848 wide, entry 5 is in column 1 of row 1: x = 42 + 448 + 210 = 700 and y = -(28 + 343
    // + 157.5) = -528.5.
    const float x = (viewWidth - gridWidth) * 0.5f + column * (kTileWidth + kTileSpacing) + kTileWidth * 0.5f;
    const float y = -(kGridPadding + row * (kTileHeight + kTileSpacing) + kTileHeight * 0.5f);
    auto* rect = static_cast<ui::RectTransform*>(tile->transform());
    rect->SetAnchoredPosition({x, y});
    tile->gameObject()->SetActive(true);
    if (e.file.path.empty()) {
        tile->ShowFolder("BTN_FolderUp", widgets::Icon("icon-back"),
                         localization::LocalizationManager::GetTranslation(kBackTerm));
        return;
    }
    const std::string name = e.file.name();
    if (e.file.isFolder) {
        tile->ShowFolder("BTN_Folder_" + name, widgets::Icon("icon-folder"), name);
        return;
    }
    const std::string objectName = "BTN_Picture_" + name;
    if (e.problem != graphics::EPictureProblem::None) {
        tile->ShowPicture(objectName, nullptr, widgets::Icon("icon-photo-broken"));
        return;
    }
    graphics::Texture2D* thumbnail = CachedThumbnail(KeyOf(e.file));
    tile->ShowPicture(objectName, thumbnail, widgets::Icon("icon-photos"));
    // A ticket already open means the picture is on its way, so binding the tile again does not
    // ask twice. An entry with a known problem has returned above and is not requested.
    if (!thumbnail && !e.ticket && mThumbnailer) {
        e.ticket = mThumbnailer->Request(e.file.path);
        mWaiting[e.ticket] = entry;
    }
}

// Works out which rows are needed and moves tiles to them. Tiles that keep their place are left
// alone, those out of range are released, and these free ones are used before a new one is made.
void ScreenPictureBrowser::Layout(bool force) {
    if (!m_ScrollRect || !m_Grid || !m_TileTemplate)
        return;
    ui::RectTransform* view = m_ScrollRect->viewport ? m_ScrollRect->viewport.get()
                                                     : static_cast<ui::RectTransform*>(m_ScrollRect->transform());
    const engine::Rect viewRect = view->rect();
    // A view without a size cannot hold a row; LateUpdate tries again on a later frame.
    if (viewRect.width <= 0 || viewRect.height <= 0)
        return;
    // One spacing is added because n tiles have only n - 1 gaps. A width of 1848 gives (1848 - 56
    // + 28) / 448 = 4.06, so 4 columns; a very narrow view still gets one.
    const int columns =
        std::max(1, int((viewRect.width - 2 * kGridPadding + kTileSpacing) / (kTileWidth + kTileSpacing)));
    const int rows = (int(mEntries.size()) + columns - 1) / columns;
    const float height = 2 * kGridPadding + rows * kTileHeight + std::max(0, rows - 1) * kTileSpacing;
    const float offset = std::max(0.0f, m_Grid->anchoredPosition().y);
    const float pitch = kTileHeight + kTileSpacing;
    // The rows that touch the view, plus the spare ones. Scrolled by 1500 in a view 800 high, the
    // top falls in row 4 and the bottom in row 6, so rows 3 to 7 are kept, as far as the list has
    // them. An empty list gives a last row of -1 and no tiles.
    const int first = std::max(0, int(std::floor((offset - kGridPadding) / pitch)) - kSpareRows);
    const int last =
        std::min(rows - 1, int(std::floor((offset + viewRect.height - kGridPadding) / pitch)) + kSpareRows);
    if (!force && columns == mColumns && first == mFirstRow && last == mLastRow && viewRect.width == mViewWidth)
        return;
    // A tile's position depends on the column count and the view's width, so a change in either
    // means binding every tile again.
    const bool moved = force || columns != mColumns || viewRect.width != mViewWidth;
    mColumns = columns;
    mFirstRow = first;
    mLastRow = last;
    mViewWidth = viewRect.width;
    if (std::abs(m_Grid->sizeDelta().y - height) > 0.5f)
        m_Grid->SetSizeDelta({m_Grid->sizeDelta().x, height});

    // The end is cut to the number of entries, since the last row may be only partly filled.
    const int begin = first * columns, end = std::min(int(mEntries.size()), (last + 1) * columns);
    std::vector<bool> shown(size_t(std::max(0, end - begin)), false);
    std::vector<PictureTile*> free;
    for (const auto& ref : mTiles) {
        PictureTile* tile = ref.get();
        if (!tile)
            continue;
        if (tile->entry >= begin && tile->entry < end && !moved) {
            shown[size_t(tile->entry - begin)] = true;
            continue;
        }
        if (tile->entry >= 0)
            Release(tile);
        free.push_back(tile);
    }
    for (int entry = begin; entry < end; ++entry) {
        if (shown[size_t(entry - begin)])
            continue;
        PictureTile* tile = free.empty() ? NewTile() : free.back();
        if (!free.empty())
            free.pop_back();
        Bind(tile, entry);
    }
}

void ScreenPictureBrowser::Update() {
    TakeThumbnails();
    ScrollByWheel();
}

void ScreenPictureBrowser::ScrollByWheel() {
    const float notches = engine::Input::mouseScrollDelta().y;
    if (notches == 0 || !m_ScrollRect || !m_Grid || !m_ScrollRect->viewport)
        return;
    ui::RectTransform* view = m_ScrollRect->viewport.get();
    if (!ui::RectTransformUtility::RectangleContainsScreenPoint(view, engine::Input::mousePosition(),
                                                                ScreenManager::Instance()->Camera()))
        return;
    // A notch away from the child shows the pictures above.
    const float range = std::max(0.0f, m_Grid->sizeDelta().y - view->rect().height);
    const float offset = std::clamp(m_Grid->anchoredPosition().y - notches * kWheelStep, 0.0f, range);
    m_ScrollRect->StopMovement();
    m_Grid->SetAnchoredPosition({m_Grid->anchoredPosition().x, offset});
}

void ScreenPictureBrowser::LateUpdate() {
    // Not forced, so it returns early while the rows, columns and width stay the same.
    Layout(false);
}

void ScreenPictureBrowser::TakeThumbnails() {
    if (!mThumbnailer)
        return;
    for (graphics::PictureThumbnailer::Result& r : mThumbnailer->TakeResults()) {
        const auto waiting = mWaiting.find(r.ticket);
        // A picture may be finished just as its request is cancelled; its ticket is no longer
        // listed, and the result is dropped.
        if (waiting == mWaiting.end())
            continue;
        const int entry = waiting->second;
        mWaiting.erase(waiting);
        SEntry& e = mEntries[size_t(entry)];
        e.ticket = 0;
        if (!r.outcome) {
            e.problem = r.outcome.problem;
            PictureImport::Report(r.outcome);
        } else {
            // The cache takes over the texture. It must be stored before the tiles are bound
            // below, as Bind finds it there and would otherwise ask for it again.
            KeepThumbnail(KeyOf(e.file), PictureImport::ToTexture(std::move(r.image)));
        }
        for (const auto& tile : mTiles) {
            if (tile && tile->entry == entry)
                Bind(tile.get(), entry);
        }
    }
}

void ScreenPictureBrowser::FinishThumbnails() {
    if (!mThumbnailer)
        return;
    // The workers only make the images; the textures and tiles are done by the call below, on the
    // calling thread.
    mThumbnailer->WaitIdle();
    TakeThumbnails();
}

graphics::Texture2D* ScreenPictureBrowser::CachedThumbnail(const std::string& key) {
    auto it = mThumbnails.find(key);
    // An entry whose texture has been destroyed counts as missing; KeepThumbnail replaces it when
    // the new one arrives.
    if (it == mThumbnails.end() || !it->second.first)
        return nullptr;
    // Marks the thumbnail as just used. Splicing moves the list node itself, so the iterator kept
    // in the map stays valid.
    mRecent.splice(mRecent.begin(), mRecent, it->second.second);
    return it->second.first.get();
}

void ScreenPictureBrowser::KeepThumbnail(const std::string& key, graphics::Texture2D* texture) {
    // A thumbnail made again for the same key replaces the old one, whose texture and place in the
    // list must go first.
    if (auto it = mThumbnails.find(key); it != mThumbnails.end()) {
        if (it->second.first)
            engine::Object::Destroy(it->second.first.get());
        mRecent.erase(it->second.second);
        mThumbnails.erase(it);
    }
    mRecent.push_front(key);
    mThumbnails[key] = {engine::Ref<graphics::Texture2D>(texture), mRecent.begin()};
    // The thumbnails used longest ago go first; those on a tile now are kept.
    auto candidate = std::prev(mRecent.end());
    // Walks from the oldest towards the front and stops before the newest, the one just added.
    // Tiles may hold enough thumbnails to leave the cache above its limit. The previous position
    // is taken first, because erasing the candidate ends its iterator.
    while (mThumbnails.size() > kKeptThumbnails && candidate != mRecent.begin()) {
        auto previous = std::prev(candidate);
        auto found = mThumbnails.find(*candidate);
        const bool onTile = std::any_of(mTiles.begin(), mTiles.end(), [&](const auto& tile) {
            return tile && tile->m_Thumbnail && found->second.first &&
                   tile->m_Thumbnail->texture() == found->second.first.get();
        });
        if (!onTile) {
            if (found->second.first)
                engine::Object::Destroy(found->second.first.get());
            mThumbnails.erase(found);
            mRecent.erase(candidate);
        }
        candidate = previous;
    }
}

void ScreenPictureBrowser::OnDestroy() {
    // The thumbnailer is let go first, then the cached textures, which this screen has to destroy
    // itself.
    mThumbnailer.reset();
    for (auto& [key, kept] : mThumbnails) {
        if (kept.first)
            engine::Object::Destroy(kept.first.get());
    }
    mThumbnails.clear();
    mRecent.clear();
    BaseScreen::OnDestroy();
}
