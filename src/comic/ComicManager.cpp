/*
 * Owns the open comic and the list of saved ones, and carries a comic between its file, its page
 * views and its thumbnails. New comics start in NewComic; stored, given and recovered ones meet in
 * Open, which checks and trims the data before building views from it. A page finds its panel
 * records by adding up the panel counts of the pages before it, so layouts and records have to
 * change together. The open comic's cover record is also its list entry, so edits show in the list
 * at once, and ClearComic swaps the saved copy back in. FileForm rejoins what was set aside before
 * a comic is written. Page snapshots are taken by one coroutine at a time.
 */
#include "comic/ComicManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <regex>

#include "analytics/KorvelTracking.h"
#include "comic/ComicFile.h"
#include "comic/ComicLimits.h"
#include "comic/ComicListFile.h"
#include "comic/ComicRecap.h"
#include "comic/ComicSerializer.h"
#include "comic/ContentCatalogues.h"
#include "comic/PageThumbnail.h"
#include "comic/PhotoBudget.h"
#include "comic/PremadeStory.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/DeviceClock.h"
#include "platform/engine/Enum.h"
#include "platform/engine/Files.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/ReferenceMap.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/RenderTexture.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/serialization/FormatError.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "presentation/ComicBook.h"
#include "presentation/ComicCover.h"
#include "presentation/ComicPage.h"
#include "presentation/ComicPanel.h"
#include "presentation/ComicTemplatePaths.h"
#include "presentation/ComicViewTemplates.h"
#include "presentation/PhotoPrefetch.h"
#include "presentation/SpeechElement.h"
#include "presentation/StickerElement.h"
#include "unlocks/Unlockable.h"

namespace {

std::string Lower(std::string s) {
    // The lambda takes its argument as unsigned char because std::tolower is undefined for the
    // negative values a signed char gives for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A comic id written in a file name; false for text that is no 32-bit number.
bool ParseId(const std::string& text, int& id) {
    // The whole text has to be used up: "12a" stops at the letter and fails, and so do an empty
    // text and a number too big for an int. `id` counts only when the result is true, as "12a" has
    // already set it to 12.
    const char* end = text.data() + text.size();
    auto [ptr, error] = std::from_chars(text.data(), end, id);
    return error == std::errc() && ptr == end;
}

// The comic list shows titles as the app makes them, of TEXT_LIMIT characters at most.
void CutListedTitle(ComicFileData& cover) {
    if (ComicLimits::CutText(cover.storyName))
        engine::Debug::LogWarning("Comic " + std::to_string(cover.id) + " has a title longer than " +
                                  std::to_string(ComicLimits::TEXT_LIMIT) + " characters: the list shows the first " +
                                  std::to_string(ComicLimits::TEXT_LIMIT));
}

template <class E>
bool Known(E value) {
    return engine::Enum<E>::IsDefined(value);
}

// Values a damaged or foreign file may hold outside the enumerations count as none, so nothing looks them up.
// Pages of unknown layouts are the comic manager's to set aside.
void Sanitize(ComicData& comic) {
    if (!Known(comic.backgroundMusic))
        comic.backgroundMusic = EComicMusic::None;
    // NoColor makes Open leave out the colour lookup, so an undefined value does not reach the
    // colour catalogue.
    if (!Known(comic.colorSet))
        comic.colorSet = EColors::NoColor;
    // Clearing the flag turns the comic into an ordinary one: StoryLayouts then returns nothing
    // and Open builds the pages from the comic's own layouts. The index gets a defined value as
    // well.
    if (!Known(comic.coverData->storyStarterIndex)) {
        comic.coverData->storyStarter = false;
        comic.coverData->storyStarterIndex = EPremadeStory::WelcomeToQuillmoor;
    }
    for (auto& panel : comic.panelList) {
        if (!panel)
            continue;
        if (!Known(panel->soundEffect))
            panel->soundEffect = EPanelSound::None;
        if (!Known(panel->filter))
            panel->filter = EFilter::None;
    }
}

}  // namespace

void ComicManager::RegisterTemplate() {
    // The view templates are registered first, because the builder below loads the blank comic,
    // picture and bubble templates by their paths.
    ComicViewTemplates::Register();
    engine::Resources::RegisterTemplate("ComicManager", [] {
        engine::GameObject* root = engine::GameObject::Create("ComicManager");
        auto* manager = root->AddComponent<ComicManager>();
        const ContentCatalogues& catalogues = ContentCatalogues::Shared();
        manager->m_LayoutMap = catalogues.layouts;
        manager->m_ColorMap = catalogues.colors;
        manager->filterMap = catalogues.filters;
        manager->m_StoryMap = catalogues.stories;
        manager->stickerLibrary = catalogues.stickers;
        using namespace ComicTemplatePaths;
        manager->m_BlankComicTemplate = engine::Resources::Load<engine::GameObject>(BLANK_COMIC);
        manager->m_PanelImageTemplate = engine::Resources::Load<engine::GameObject>(PANEL_PICTURE);
        manager->m_StickerTemplate = engine::Resources::Load<engine::GameObject>(STICKER);
        manager->m_SpeechTemplate = engine::Resources::Load<engine::GameObject>(SPEECH_BUBBLE);
        manager->m_ThoughtTemplate = engine::Resources::Load<engine::GameObject>(THOUGHT_BUBBLE);
        manager->m_NarrationTemplate = engine::Resources::Load<engine::GameObject>(NARRATION_BUBBLE);

        // The snapshot camera films a container far from everything else, on a layer only it draws.
        const int height = THUMBNAIL_HEIGHT + 2 * THUMBNAIL_Y;
        // The strip filmed is taller than a thumbnail by THUMBNAIL_Y at the top and again at the
        // bottom. FinishSnapshot passes the same margin on when it reads the picture.
        engine::GameObject* container =
            engine::GameObject::CreateWith<ui::RectTransform>("SnapshotContainer", root->transform());
        container->layer = SNAPSHOT_LAYER;
        container->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
        auto* rect = static_cast<ui::RectTransform*>(container->transform());
        rect->SetSizeDelta({static_cast<float>(THUMBNAIL_WIDTH), static_cast<float>(height)});
        rect->SetLocalPosition({SNAPSHOT_PLACE, 0, 0});
        engine::GameObject* cameraObject = engine::GameObject::Create("SnapshotCamera", root->transform());
        cameraObject->transform()->SetLocalPosition({SNAPSHOT_PLACE, 0, 100});
        auto* camera = cameraObject->AddComponent<graphics::Camera>();
        // An orthographic size is half of the height seen, so half the container's height makes
        // one container unit one pixel of the target texture.
        camera->orthographicSize = static_cast<float>(height) * 0.5f;
        // The mask has one bit per layer, and the shift sets just the bit of the snapshot layer.
        camera->cullingMask = 1 << SNAPSHOT_LAYER;
        camera->clearFlags = graphics::CameraClearFlags::SolidColor;
        camera->depth = -10;
        camera->targetTexture = engine::Object::New<graphics::RenderTexture>(THUMBNAIL_WIDTH, height);
        // It draws only when a thumbnail is taken, not every frame.
        camera->SetEnabled(false);
        manager->m_SnapshotCamera = camera;
        manager->m_SnapshotContainer = container->transform();
        return root;
    });
}

std::filesystem::path ComicManager::DataFolder() {
    return engine::Application::persistentDataPath();
}

std::filesystem::path ComicManager::ListPath() {
    return DataFolder() / LIST_FILE;
}

std::filesystem::path ComicManager::ComicPath(int id) {
    return DataFolder() / ("comic_" + std::to_string(id) + ".data");
}

void ComicManager::Awake() {
    MonoSingleton<ComicManager>::Awake();
    // The base class may have ended this object in its own Awake; it must then leave the list, the
    // recovery file and the bin alone.
    if (!IsAlive())
        return;
    LoadList();
    engine::Debug::Log("Comic list: " + ListPath().string());
    mRecovery = std::make_shared<ComicRecovery>(DataFolder() / ComicRecovery::FILE_NAME);
    if (const size_t gone = ComicTrash(DataFolder(), false).RemoveExpired(engine::DeviceClock::LocalNowSeconds()))
        engine::Debug::Log(std::to_string(gone) + " comic(s) left the restore bin after " +
                           std::to_string(ComicTrash::KEEP_DAYS) + " days");
}

void ComicManager::OnDestroy() {
    StopSnapshot();
    // The changes of the last moments are kept too when the app ends without the comic being saved.
    if (mRecovery && mRecovery->Changed())
        WriteRecovery();
    // Dropped after the last write, since WriteRecovery does nothing once the pointer is empty.
    mRecovery.reset();
    MonoSingleton<ComicManager>::OnDestroy();
}

// Hands the engine references this component holds to `map`, then lets the base class add its own.
// A new template, camera or container member needs a line here too, or the map will not learn of
// it.
void ComicManager::RemapReferences(engine::ReferenceMap& map) {
    map(comicObject);
    map(m_BlankComicTemplate);
    map(m_PanelImageTemplate);
    map(m_StickerTemplate);
    map(m_SpeechTemplate);
    map(m_ThoughtTemplate);
    map(m_NarrationTemplate);
    map(m_SnapshotCamera);
    map(m_SnapshotContainer);
    MonoSingleton<ComicManager>::RemapReferences(map);
}

// ---------------------------------------------------------------------------------------------------------------
// The comic list

bool ComicManager::SaveList() {
    // The flag is set when an unreadable list file could not be moved away. Writing now would
    // replace that file, so the list lives in memory, and SaveComic reports ListNotWritten even
    // though the comic's own file was written.
    if (mKeepListFile) {
        engine::Debug::LogWarning("The comic list is not written: the damaged one could not be set aside");
        return false;
    }
    return ComicListFile::Write(ListPath(), mList);
}

void ComicManager::LoadList() {
    const std::filesystem::path path = ListPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // No list (a first start, or a list lost): it is made from the comic files in the folder, if any.
        RebuildListFromComicFiles("");
        return;
    }
    try {
        mList = ComicListFile::Read(path);
    } catch (const std::exception& e) {
        RebuildListFromComicFiles(e.what());
        return;
    }
    // Titles are shortened in memory here; the list file takes them over the next time it is
    // written.
    for (auto& entry : mList.entries) {
        if (entry)
            CutListedTitle(*entry);
    }
    // A comic whose file is here but whose entry is not (a list written by another program meanwhile) is listed
    // again.
    if (AddUnlistedComicFiles())
        SaveList();
}

void ComicManager::RebuildListFromComicFiles(const std::string& damage) {
    const std::filesystem::path path = ListPath();
    std::error_code ec;
    // symlink_status looks at the name itself, so a link whose target is gone also counts as
    // present and is moved aside. LoadList's own check follows links and takes such a link for an
    // absent list.
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        const std::string why = "The comic list cannot be read (" + damage + ")";
        if (auto kept = engine::Files::SetAside(path)) {
            engine::Debug::LogError(why + "; it is kept as " + kept->filename().string() +
                                    " and rebuilt from the comics.");
        } else {
            mKeepListFile = true;
            engine::Debug::LogError(why +
                                    " nor set aside; it is left as it is and the comics found are listed in "
                                    "memory only.");
        }
    }
    // The list is emptied before the scan, because AddUnlistedComicFiles skips any id the list
    // already has.
    mList = ComicFileList{};
    AddUnlistedComicFiles();
    SaveList();
}

bool ComicManager::AddUnlistedComicFiles() {
    static const std::regex kComicName("comic_(-?[0-9]+)\\.data");
    // Only regular files under names the app makes; a link in their place is left alone.
    std::vector<std::pair<std::filesystem::path, int>> unlisted;
    // The folder is scanned to its end before a file is opened. Unreadable files are renamed
    // further down, and renaming during the scan would change the folder under the iterator.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder(), ec)) {
        std::smatch m;
        const std::string name = entry.path().filename().string();
        int id = 0;
        std::error_code typeError;
        // regex_match wants the whole name to fit, so "comic_7.data.tmp" is passed over. ParseId
        // then rejects digits that fit the pattern but not an int.
        if (std::regex_match(name, m, kComicName) && entry.is_regular_file(typeError) && !entry.is_symlink(typeError) &&
            ParseId(m[1].str(), id) && !GetIndex(id)) {
            unlisted.emplace_back(entry.path(), id);
        }
    }
    std::vector<std::shared_ptr<ComicFileData>> found;
    for (const auto& [path, id] : unlisted) {
        const std::string name = path.filename().string();
        try {
            std::shared_ptr<ComicData> comic = ComicFile::Read(path);
            // The number in the file name wins over the id stored inside, because ComicPath
            // derives the file from the id; with another id the entry would point to a different
            // file.
            comic->coverData->id = id;
            CutListedTitle(*comic->coverData);
            engine::Debug::Log("The comic file " + name + " is not in the comic list and is listed again");
            found.push_back(comic->coverData);
        } catch (const std::exception& e) {
            const auto kept = engine::Files::SetAside(path);
            engine::Debug::LogWarning("The comic file " + name + " cannot be read and is left out of the list" +
                                      (kept ? "; it is kept as " + kept->filename().string() : std::string()) + ": " +
                                      e.what());
        }
    }
    // A folder is read in no particular order. Ids are handed out upwards, so sorting by id puts
    // the found comics oldest first among themselves, after the entries already listed.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
    for (auto& cover : found) {
        mList.shape.OnAdd(mList.entries.size());
        mList.entries.push_back(std::move(cover));
    }
    return !found.empty();
}

// Returns the list's own record and not a position or a copy, so a change made through the result
// changes the list. Null means that no entry has the id.
std::shared_ptr<ComicFileData> ComicManager::GetIndex(int id) const {
    for (const auto& entry : mList.entries) {
        if (entry && entry->id == id)
            return entry;
    }
    return nullptr;
}

// Deletes a comic by moving its file to the restore bin and then dropping its entry. When the bin
// cannot take the file, the entry stays and the result is false. An id that is not listed counts
// as already gone and gives true. The list file is not written here, so the caller has to save the
// list.
bool ComicManager::RemoveComicIndex(int id) {
    // The test comes before the decrement, so `i` runs from the last entry down to 0 and the
    // unsigned index does not wrap inside the loop.
    for (size_t i = mList.entries.size(); i-- > 0;) {
        if (!mList.entries[i] || mList.entries[i]->id != id)
            continue;
        std::error_code ec;
        const std::filesystem::path file = ComicPath(id);
        if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
            ComicTrash trash(DataFolder(), true);
            if (!trash.Put(id, file, *mList.entries[i], engine::DeviceClock::LocalNowSeconds()))
                return false;
            engine::Debug::Log("Comic " + std::to_string(id) + " is in the restore bin for " +
                               std::to_string(ComicTrash::KEEP_DAYS) + " days");
        }
        mList.entries.erase(mList.entries.begin() + static_cast<std::ptrdiff_t>(i));
        mList.shape.OnChange();
        return true;
    }
    return true;
}

std::vector<ComicTrash::Entry> ComicManager::DeletedComics() const {
    return ComicTrash(DataFolder(), false).List();
}

int ComicManager::RestoreComic(int binId) {
    ComicTrash trash(DataFolder(), false);
    std::optional<ComicTrash::Entry> entry;
    for (ComicTrash::Entry& e : trash.List()) {
        if (e.id == binId)
            entry = std::move(e);
    }
    if (!entry)
        return -1;
    // The comic is read before an id is chosen, so an unreadable one uses up no id and stays in
    // the bin.
    std::shared_ptr<ComicData> comic;
    try {
        comic = trash.ReadComic(binId);
    } catch (const std::exception& e) {
        engine::Debug::LogWarning("The deleted comic " + std::to_string(binId) + " cannot be read: " + e.what());
        return -1;
    }
    // The list entry as the list had it (title, cover picture, draft state), under a fresh id.
    const int id = FreeId();
    // The counter moves on before the file is written; should writing fail, the id is merely
    // skipped. At INT_MAX it stays put, because adding one would overflow.
    engine::PlayerPrefs::SetInt(HIGHEST_ID, id == INT_MAX ? id : id + 1);
    std::shared_ptr<ComicFileData> cover = entry->cover;
    cover->id = id;
    cover->fileName = DataFolder().string() + "/comic_" + std::to_string(id) + ".data";
    // The comic and the list share this one record from here on, so the file is written with the
    // bin entry's title and picture, under the new id.
    comic->coverData = cover;
    if (!ComicFile::Write(ComicPath(id), *comic))
        return -1;
    // Out of the bin before the list names it: a run that ends here finds the comic file and lists it again.
    trash.Remove(binId);
    mList.shape.OnAdd(mList.entries.size());
    mList.entries.push_back(cover);
    SaveList();
    engine::Debug::Log("The deleted comic " + std::to_string(binId) + " is back as comic " + std::to_string(id));
    return id;
}

// ---------------------------------------------------------------------------------------------------------------
// New comics and pages

std::vector<std::filesystem::path> ComicManager::ComicFolders() {
    return {DataFolder(), DataFolder() / ComicTrash::FOLDER};
}

bool ComicManager::IdInUse(int id) const {
    // The bin is searched as well as the data folder. If a new comic took the id of a deleted one,
    // both would need the same file name in the bin once the new one is deleted too.
    if (GetIndex(id))
        return true;
    const std::string name = "comic_" + std::to_string(id) + ".data";
    for (const std::filesystem::path& folder : ComicFolders()) {
        // Anything under the name counts, a link or a file that cannot be looked at included.
        std::error_code ec;
        if (std::filesystem::symlink_status(folder / name, ec).type() != std::filesystem::file_type::not_found)
            return true;
    }
    return false;
}

int ComicManager::FreeId() const {
    // The counter and one past the largest listed id give the next id; past the largest id there is no next one,
    // and the lowest free id is taken instead.
    int64_t next = std::max(0, engine::PlayerPrefs::GetInt(HIGHEST_ID, 0));
    // With a counter of 5 and listed ids 3 and 8, `next` becomes 9. If a file comic_9.data exists
    // without an entry, the search below goes on to 10. The 64-bit type lets the sum pass INT_MAX
    // without overflowing.
    for (const auto& entry : mList.entries) {
        if (entry && entry->id >= next)
            next = int64_t(entry->id) + 1;
    }
    for (int64_t id = next; id <= INT_MAX; ++id) {
        if (!IdInUse(static_cast<int>(id)))
            return static_cast<int>(id);
    }
    // Reached when nothing is free from `next` up to INT_MAX; the search then fills the lowest
    // gap, counting from 0.
    int id = 0;
    while (IdInUse(id))
        ++id;
    return id;
}

// Starts an empty comic under a fresh id and lists it at once. Its own file appears with the first
// save, so until then LoadComic finds an entry but no file and opens nothing. No saved cover
// exists yet, which means ClearComic leaves the entry as it is.
std::shared_ptr<ComicData> ComicManager::NewComic() {
    if (mCurrentComic)
        ClearComic();
    auto comic = std::make_shared<ComicData>();
    comic->timeStarted = engine::Time::time();
    comic->coverData->storyName = localization::LocalizationManager::GetTranslation("UI/SCREEN/EditComic/Title");
    const int a = FreeId();
    engine::PlayerPrefs::SetInt(HIGHEST_ID, a == INT_MAX ? a : a + 1);
    comic->coverData->id = a;
    comic->coverData->fileName = DataFolder().string() + "/comic_" + std::to_string(a) + ".data";
    mList.shape.OnAdd(mList.entries.size());
    mList.entries.push_back(comic->coverData);
    mCurrentComic = comic;
    SaveList();
    return comic;
}

void ComicManager::ApplyColors(ComicData& comic) const {
    // Both colours are derived data, so this has to run again whenever the colour set changes.
    // Open skips it for NoColor.
    const ColorSet& colors = (*m_ColorMap)[comic.colorSet];
    comic.backgroundColor = colors.mainColor;
    comic.subtitleColor = colors.secondaryColor;
}

void ComicManager::InstantiateBlankView() {
    // This throws instead of returning, because without the root object AddPageView would give
    // null for each page and the comic would have no view at all.
    if (!m_BlankComicTemplate)
        throw std::runtime_error("ComicManager: the blank comic view template is missing");
    comicObject = engine::Object::Instantiate(m_BlankComicTemplate.get());
}

std::shared_ptr<ComicData> ComicManager::CreateBlankComic() {
    std::shared_ptr<ComicData> comic = NewComic();
    // The blank view comes before the page, since AddPage hangs the page view under it and takes
    // the cover's panel records from that view.
    InstantiateBlankView();
    AddPage(EComicLayouts::Cover);
    ApplyColors(*comic);
    // The cover shows the title the comic starts with ("My Comic" in the child's language), as every output does.
    if (auto* cover = comicObject->GetComponentInChildren<ComicCover>(true))
        DressCover(*cover, *comic);
    return comic;
}

void ComicManager::DressCover(ComicCover& cover, const ComicData& comic) {
    if (cover.coverFrame)
        cover.coverFrame->SetColor(comic.backgroundColor);
    if (cover.coverSubtitleFrame)
        cover.coverSubtitleFrame->SetColor(comic.subtitleColor);
    cover.ShowTitle(comic.coverData->storyName.value_or(""));
}

std::shared_ptr<ComicData> ComicManager::CreateStoryStarter(const Unlockable& unlockable) {
    std::shared_ptr<ComicData> comic = NewComic();
    comic->coverData->storyStarterIndex = unlockable.storyIndex;
    const PremadeStoryData& r = (*m_StoryMap)[unlockable.storyIndex];
    comic->colorSet = r.colorSet;
    ApplyColors(*comic);
    comic->analyticsStoryId = r.analyticsStoryId;
    comic->coverData->storyName = engine::Enum<EPremadeStory>::Name(unlockable.storyIndex);
    engine::GameObject* storyTemplate =
        engine::Resources::Load<engine::GameObject>(ComicTemplatePaths::STORY_STARTERS + r.templateLink);
    if (!storyTemplate)
        return comic;
    comicObject = engine::Object::Instantiate(storyTemplate);
    if (auto* premade = comicObject->GetComponent<PremadeStory>()) {
        // AddLayout fills the list with default records, which gives it the right length; the loop
        // below then swaps in the records of the template's own panels.
        for (EComicLayouts entry : premade->layouts)
            comic->AddLayout(entry, (*m_LayoutMap)[entry]);
        comic->backgroundMusic = premade->music;
    }
    // `s` is the page's first record and `i` the panel within the page. After a page of 1 panel,
    // the four panels of the next page get records 1 to 4. A panel beyond the end of the list is
    // skipped but still counted.
    size_t s = 0;
    for (ComicPage* page : comicObject->GetComponentsInChildren<ComicPage>()) {
        page->locked = true;
        size_t i = 0;
        for (ComicPanel* panel : page->GetComponentsInChildren<ComicPanel>()) {
            if (s + i < comic->panelList.size())
                comic->panelList[s + i] = panel->data;
            engine::Debug::Log(panel->gameObject()->name + " holds panel record " + std::to_string(s + i));
            ++i;
        }
        s += i;
    }
    return comic;
}

size_t ComicManager::FirstRecord(size_t pageIndex) const {
    // For pages of 1, 4 and 3 panels, page 2 starts at record 5, and an index past the end gives
    // the total of 8. The sum comes from the layouts alone and can exceed the records present. A
    // comic must be open, and its layouts must be in the catalogue, which Open sees to by setting
    // unknown ones aside.
    size_t s = 0;
    for (size_t k = 0; k < pageIndex && k < mCurrentComic->layouts.size(); ++k)
        s += static_cast<size_t>((*m_LayoutMap)[mCurrentComic->layouts[k]].panelCount);
    return s;
}

// Builds the empty view of a page under the comic's root. Null means that the page template or the
// root is absent, and callers then go on without a view. The panel records are not connected here:
// AddPage or FillPage does that.
engine::GameObject* ComicManager::AddPageView(EComicLayouts layout) {
    const ComicLayout& record = (*m_LayoutMap)[layout];
    engine::GameObject* pageTemplate = engine::Resources::Load<engine::GameObject>(record.pageTemplate);
    if (!pageTemplate || !comicObject)
        return nullptr;
    engine::GameObject* page = engine::Object::Instantiate(pageTemplate, comicObject->transform());
    page->transform()->SetLocalScale({1, 1, 1});
    if (auto* view = page->GetComponent<ComicPage>()) {
        view->currentLayout = layout;
        view->Init();
    }
    return page;
}

void ComicManager::AddPage(EComicLayouts layout) {
    if (!mCurrentComic)
        return;
    // The data is extended first, so the page exists with default records even when no view can be
    // built for it.
    mCurrentComic->AddLayout(layout, (*m_LayoutMap)[layout]);
    engine::GameObject* page = AddPageView(layout);
    if (!page)
        return;
    // AddLayout has already put the page last, so its records start after those of the pages
    // before it. The fresh records are then replaced by the ones the view's panels hold, which
    // makes an edit in the view an edit of the comic.
    size_t s = FirstRecord(mCurrentComic->layouts.size() - 1);
    auto* view = page->GetComponent<ComicPage>();
    for (size_t i = 0; view && i < view->panelList.size(); ++i) {
        if (view->panelList[i] && s + i < mCurrentComic->panelList.size())
            mCurrentComic->panelList[s + i] = view->panelList[i]->data;
    }
    // A new page takes the comic's colour like the pages of a loaded comic.
    if (mCurrentComic->colorSet != EColors::NoColor) {
        for (ui::Image* image : page->GetComponentsInChildren<ui::Image>(true)) {
            if (Lower(image->gameObject()->name) == "backgroundcolor")
                image->SetColor((*m_ColorMap)[mCurrentComic->colorSet].mainColor);
        }
    }
}

void ComicManager::ReplaceLayout(int index, EComicLayouts layout) {
    if (!mCurrentComic || index < 0 || static_cast<size_t>(index) >= mCurrentComic->layouts.size())
        return;
    auto& panels = mCurrentComic->panelList;
    const size_t s = FirstRecord(static_cast<size_t>(index));
    // The old count is read while the page still has its old layout; after the change at the end,
    // the number of records to remove would be unknown.
    const int oldCount = (*m_LayoutMap)[mCurrentComic->layouts[static_cast<size_t>(index)]].panelCount;
    // Each erase moves the next record down to `s`, so the position stays fixed. Going from 2 to 3
    // panels on the page after a one-panel cover removes records 1 and 2 and inserts three default
    // ones from 1 on. What the old panels held is dropped.
    for (int k = 0; k < oldCount && s < panels.size(); ++k)
        panels.erase(panels.begin() + static_cast<std::ptrdiff_t>(s));
    mCurrentComic->panelListShape.OnChange();
    for (int k = 0; k < (*m_LayoutMap)[layout].panelCount; ++k)
        mCurrentComic->AddPanelAt(std::min(s, panels.size()));
    mCurrentComic->ReplaceLayout(static_cast<size_t>(index), layout);
}

void ComicManager::RemoveLayout(int index) {
    if (!mCurrentComic || index < 0 || static_cast<size_t>(index) >= mCurrentComic->layouts.size())
        return;
    auto& panels = mCurrentComic->panelList;
    const size_t s = FirstRecord(static_cast<size_t>(index));
    const int count = (*m_LayoutMap)[mCurrentComic->layouts[static_cast<size_t>(index)]].panelCount;
    for (int k = 0; k < count && s < panels.size(); ++k)
        panels.erase(panels.begin() + static_cast<std::ptrdiff_t>(s));
    mCurrentComic->panelListShape.OnChange();
    // Pages kept aside stay behind the pages they followed.
    ComicKeptAside& kept = mCurrentComic->keptAside;
    if (!kept.layouts.empty() && static_cast<size_t>(index) < kept.page)
        --kept.page;
}

std::optional<ComicPageRecords> ComicManager::PageAt(size_t index) const {
    // Describes a page without changing the comic. The records in the result are the comic's own
    // and not copies, and `view` stays unset, since TakePage fills it in.
    if (!mCurrentComic || index >= mCurrentComic->layouts.size())
        return std::nullopt;
    const ComicData& comic = *mCurrentComic;
    ComicPageRecords page;
    page.layout = comic.layouts[index];
    if (index < comic.layoutThumbnails.size())
        page.thumbnail = comic.layoutThumbnails[index];
    // The start and the length are both limited to the records present, so a comic with too few
    // gives a shorter or empty list instead of iterators past the end.
    const size_t s = std::min(FirstRecord(index), comic.panelList.size());
    const size_t count = static_cast<size_t>(std::max(0, (*m_LayoutMap)[page.layout].panelCount));
    const auto first = comic.panelList.begin() + static_cast<std::ptrdiff_t>(s);
    page.records.assign(first, first + static_cast<std::ptrdiff_t>(std::min(count, comic.panelList.size() - s)));
    page.beforeKeptPages = !comic.keptAside.layouts.empty() && index < comic.keptAside.page;
    return page;
}

std::optional<ComicPageRecords> ComicManager::TakePage(size_t index) {
    // Takes a page out with its records, thumbnail and view, in a form InsertPage can put back.
    // With no open comic or no such page it changes nothing and returns nothing.
    std::optional<ComicPageRecords> page = PageAt(index);
    if (!page)
        return page;
    ComicData& comic = *mCurrentComic;
    const auto first = comic.panelList.begin() + static_cast<std::ptrdiff_t>(FirstRecord(index));
    comic.panelList.erase(first, first + static_cast<std::ptrdiff_t>(page->records.size()));
    comic.panelListShape.OnChange();
    comic.layouts.erase(comic.layouts.begin() + static_cast<std::ptrdiff_t>(index));
    comic.layoutsShape.OnChange();
    if (index < comic.layoutThumbnails.size()) {
        comic.layoutThumbnails.erase(comic.layoutThumbnails.begin() + static_cast<std::ptrdiff_t>(index));
        comic.layoutThumbnailsShape.OnChange();
    }
    // The kept pages stand after `page` shown ones. If that is 2, taking page 1 makes it 1, while
    // taking page 2 leaves it alone. The flag implies that the number is above 0, so the
    // subtraction cannot wrap.
    if (page->beforeKeptPages)
        --comic.keptAside.page;
    auto* book = comicObject ? comicObject->GetComponent<ComicBook>() : nullptr;
    // The book's page list is refreshed before it is indexed, and again once the view is detached,
    // so that it no longer names the view taken out.
    if (book)
        book->GetPages();
    if (book && index < book->comicBookPages.size() && book->comicBookPages[index]) {
        ComicPage* view = book->comicBookPages[index].get();
        // The view is detached and not destroyed, which lets InsertPage return it with everything
        // it shows.
        view->transform()->SetParent(nullptr, false);
        page->view = view->gameObject();
        book->GetPages();
    }
    return page;
}

// Puts a page into the comic, usually one from TakePage, and gives it a view. An index past the
// end appends. The page is passed by value because its thumbnail is moved out and its view is
// handed over.
void ComicManager::InsertPage(size_t index, ComicPageRecords page) {
    if (!mCurrentComic)
        return;
    ComicData& comic = *mCurrentComic;
    index = std::min(index, comic.layouts.size());
    const size_t s = std::min(FirstRecord(index), comic.panelList.size());
    const size_t count = static_cast<size_t>(std::max(0, (*m_LayoutMap)[page.layout].panelCount));
    // Missing records are filled with defaults. A page with fewer records than its layout counts
    // would make FirstRecord point too far for the pages behind it.
    while (page.records.size() < count)
        page.records.push_back(std::make_shared<ComicPanelData>());
    comic.panelListShape.OnAdd(comic.panelList.size());
    comic.panelList.insert(comic.panelList.begin() + static_cast<std::ptrdiff_t>(s), page.records.begin(),
                           page.records.end());
    comic.layoutsShape.OnAdd(comic.layouts.size());
    comic.layouts.insert(comic.layouts.begin() + static_cast<std::ptrdiff_t>(index), page.layout);
    // A shorter thumbnail list is padded with nulls up to the page, so that the inserted thumbnail
    // lands at the page's own position.
    if (comic.layoutThumbnails.size() < index)
        comic.layoutThumbnails.resize(index);
    comic.layoutThumbnailsShape.OnAdd(comic.layoutThumbnails.size());
    comic.layoutThumbnails.insert(comic.layoutThumbnails.begin() + static_cast<std::ptrdiff_t>(index),
                                  std::move(page.thumbnail));
    // The index alone cannot decide this: a page inserted exactly at `keptAside.page` could belong
    // on either side of the kept pages, so the flag from PageAt settles it.
    if (page.beforeKeptPages)
        ++comic.keptAside.page;

    auto* book = comicObject ? comicObject->GetComponent<ComicBook>() : nullptr;
    if (book)
        book->GetPages();
    // The view goes where the page at `index` stands, or after the last page.
    engine::Transform* before = nullptr;
    // The neighbour is looked up before the new view joins the comic, while the book's list still
    // matches the old order.
    if (book && index < book->comicBookPages.size() && book->comicBookPages[index])
        before = book->comicBookPages[index]->transform();
    // The page's own view goes back as it was; a page without one gets a view built and filled.
    engine::GameObject* view = page.view.get();
    page.view = nullptr;
    if (view && comicObject) {
        view->transform()->SetParent(comicObject->transform(), false);
        // A view that was detached still has the narration colour of that time, and the comic's
        // subtitle colour may have changed since.
        if (auto* pageView = view->GetComponent<ComicPage>())
            ColourNarrations(pageView);
    } else {
        if (view)
            engine::Object::Destroy(view);
        PhotoPrefetch::Decode(page.records);
        view = AddPageView(page.layout);
        // FillPage moves its record position on, so it gets a variable of its own that starts at
        // the page's first record.
        size_t record = s;
        if (auto* pageView = view ? view->GetComponent<ComicPage>() : nullptr)
            FillPage(pageView, page.layout, record);
        PhotoPrefetch::Clear();
    }
    // Sharing the neighbour's parent and taking over its sibling index puts the view directly in
    // front of it. Without a neighbour the view stays where it was added, under the comic's root.
    if (view && before && before->parent()) {
        view->transform()->SetParent(before->parent(), false);
        view->transform()->SetSiblingIndex(before->GetSiblingIndex());
    }
    if (view && comic.colorSet != EColors::NoColor) {
        for (ui::Image* image : view->GetComponentsInChildren<ui::Image>(true)) {
            if (Lower(image->gameObject()->name) == "backgroundcolor")
                image->SetColor(comic.backgroundColor);
        }
    }
    if (book)
        book->GetPages();
}

void ComicManager::ClearComic() {
    // A comic let go unsaved leaves the list as its file holds it, without the cover of edits it never got.
    if (mCurrentComic && mSavedCover) {
        // Entries are compared by pointer, since the open comic's cover record is itself in the
        // list. The swap has to come before the two resets below, which drop both sides of it.
        for (auto& entry : mList.entries) {
            if (entry == mCurrentComic->coverData)
                entry = mSavedCover;
        }
    }
    mSavedCover.reset();
    mCurrentComic.reset();
    editorState.reset();
    mCutFingerprint.reset();
    mPhotoPixels = 0;
    // The queue is emptied here because StopSnapshot, called at the end, stops the coroutine but
    // leaves queued requests in place.
    mSnapshotQueue.clear();
    if (comicObject)
        engine::Object::Destroy(comicObject.get());
    comicObject = nullptr;
    StopSnapshot();
}

void ComicManager::DisconnectComic() {
    // Removes the view alone; the comic stays open with its data. picturesTaken and
    // GetAllPanelSounds report nothing from then on, as they ask for a view too.
    if (comicObject)
        engine::Object::Destroy(comicObject.get());
    comicObject = nullptr;
}

int ComicManager::picturesTaken() const {
    if (!mCurrentComic || !comicObject)
        return 0;
    int n = 0;
    // Counts the records with a photo, whether or not their page is on screen. The check above
    // gives 0 while the comic has no view, even if its records hold photos.
    for (const auto& p : mCurrentComic->panelList) {
        if (p && p->HasPhoto())
            ++n;
    }
    return n;
}

// ---------------------------------------------------------------------------------------------------------------
// Loading, building and saving

void ComicManager::LoadComic(int id) {
    // The previous comic is let go before anything is checked, so each early return below leaves
    // no comic open. That is how a caller can tell that loading failed.
    ClearComic();
    if (!GetIndex(id))
        return;
    const std::filesystem::path path = ComicPath(id);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    std::shared_ptr<ComicData> comic;
    try {
        comic = ComicFile::Read(path);
    } catch (const std::exception& e) {
        // The file stays as it is; the comic counts as missing.
        engine::Debug::LogError("The comic file " + path.filename().string() + " cannot be read: " + e.what());
        return;
    }
    if (comic->coverData->id != id) {
        engine::Debug::LogWarning(path.filename().string() + " names itself comic " +
                                  std::to_string(comic->coverData->id) + "; it is comic " + std::to_string(id));
        // SaveComic builds its path from this id, so keeping the wrong one would write the comic
        // over another comic's file.
        comic->coverData->id = id;
    }
    // The cover is copied before Open runs, because Open may shorten the title in the original.
    // The copy is what ClearComic puts back into the list.
    Open(comic, std::make_shared<ComicFileData>(*comic->coverData));
}

void ComicManager::ShowComic(std::shared_ptr<ComicData> comic) {
    ClearComic();
    if (!comic || !comic->coverData)
        return;
    Open(comic, std::make_shared<ComicFileData>(*comic->coverData));
}

void ComicManager::Open(const std::shared_ptr<ComicData>& comic, std::shared_ptr<ComicFileData> savedCover) {
    // The order of these steps matters. Undefined values go first, because the story index is
    // looked up while panel counts are gathered. Unknown pages leave next, so that limits and
    // record positions are worked out on known layouts. Photos are budgeted after the cuts, for
    // the records still shown, and the views are built from what remains.
    Sanitize(*comic);
    SetUnknownPagesAside(*comic);
    // The records shown are counted before anything is cut, for the first MAX_PAGES pages. For
    // pages of 1, 6, 6, 6 and 6 panels that is 19, so the fifth page's records go with it.
    const bool cut = ComicLimits::CutToLimits(*comic, RecordsShown(*comic, ComicLimits::MAX_PAGES));
    mPhotoPixels = PhotoBudget::Apply(*comic, RecordsShown(*comic));
    mCurrentComic = comic;
    if (comic->colorSet != EColors::NoColor)
        ApplyColors(*comic);
    // GetPanelImageObject passes this angle to the picture materials, so it is reset before the
    // views are built.
    comic->cameraRotation = 0;
    if (comic->coverData->storyStarter) {
        BuildStoryComic();
    } else {
        BuildUserComic();
    }
    if (comic->colorSet != EColors::NoColor && comicObject) {
        auto* cover = comicObject->GetComponentInChildren<ComicCover>(true);
        // A story starter's cover keeps the look of its template; the title and frame colours are
        // set for the child's own comics.
        if (cover && !comic->coverData->storyStarter) {
            ApplyColors(*comic);
            DressCover(*cover, *comic);
        }
        for (ui::Image* image : comicObject->GetComponentsInChildren<ui::Image>(true)) {
            if (Lower(image->gameObject()->name) == "backgroundcolor")
                image->SetColor(comic->backgroundColor);
        }
    }
    // From here on the list holds the comic's own cover record, which is what lets ClearComic find
    // the entry by pointer later.
    for (auto& entry : mList.entries) {
        if (entry && entry->id == comic->coverData->id)
            entry = comic->coverData;
    }
    mSavedCover = std::move(savedCover);
    // The stored thumbnails are dropped and replaced by one null per page, which also evens out a
    // list that was too long or too short. Those of the kept pages lie in `keptAside` and are not
    // touched.
    comic->layoutThumbnails.assign(comic->layouts.size(), std::nullopt);
    comic->layoutThumbnailsShape.OnChange();
    // Taken last, when Open has finished its own changes. An earlier fingerprint would differ at
    // the first save and make an untouched comic look edited.
    if (cut)
        mCutFingerprint = ContentFingerprint();
}

std::vector<EComicLayouts> ComicManager::StoryLayouts(const ComicData& comic) const {
    // The layouts are read from the template without creating an instance. An empty result means
    // an ordinary comic or a story whose template gives none, and callers then rely on the comic's
    // own layouts.
    if (!comic.coverData->storyStarter)
        return {};
    const PremadeStoryData& r = (*m_StoryMap)[comic.coverData->storyStarterIndex];
    engine::GameObject* story =
        engine::Resources::Load<engine::GameObject>(ComicTemplatePaths::STORY_STARTERS + r.templateLink);
    const auto* premade = story ? story->GetComponent<PremadeStory>() : nullptr;
    return premade ? premade->layouts : std::vector<EComicLayouts>{};
}

std::vector<std::optional<int>> ComicManager::PanelCounts(const ComicData& comic) const {
    // The pages a story's template holds have the template's layouts, whatever the file says (as they are built).
    const std::vector<EComicLayouts> story = StoryLayouts(comic);
    std::vector<std::optional<int>> counts;
    // With a template of 3 pages and a comic of 4, pages 0 to 2 are counted by the template's
    // layouts and page 3 by its own. An unknown layout gives an empty count and not 0, and
    // TakeUnknownPages looks for exactly that.
    for (size_t k = 0; k < comic.layouts.size(); ++k) {
        const EComicLayouts layout = k < story.size() ? story[k] : comic.layouts[k];
        if (Known(layout))
            counts.emplace_back((*m_LayoutMap)[layout].panelCount);
        else
            counts.emplace_back(std::nullopt);
    }
    return counts;
}

size_t ComicManager::RecordsShown(const ComicData& comic, size_t pages) const {
    // Unknown layouts add nothing here, and the sum is capped at the records present, so the
    // result can serve as an end position in the record list.
    size_t records = 0;
    const std::vector<std::optional<int>> counts = PanelCounts(comic);
    for (size_t k = 0; k < counts.size() && k < pages; ++k)
        records += static_cast<size_t>(std::max(0, counts[k].value_or(0)));
    return std::min(records, comic.panelList.size());
}

void ComicManager::SetUnknownPagesAside(ComicData& comic) const {
    const std::vector<std::optional<int>> counts = PanelCounts(comic);
    // A story page the template holds is the template's page, of a layout this version knows.
    const std::vector<EComicLayouts> story = StoryLayouts(comic);
    // The counts above already follow the template, so these pages are not set aside and stay in
    // the comic. Their layouts must become known ones too, because FirstRecord looks them up in
    // the catalogue.
    for (size_t k = 0; k < story.size() && k < comic.layouts.size(); ++k) {
        if (!Known(comic.layouts[k]))
            comic.layouts[k] = story[k];
    }
    comic.keptAside.TakeUnknownPages(comic, counts);
}

std::vector<std::shared_ptr<ComicPanelData>> ComicManager::ShownRecords() const {
    const auto& records = mCurrentComic->panelList;
    return {records.begin(), records.begin() + static_cast<std::ptrdiff_t>(RecordsShown(*mCurrentComic))};
}

void ComicManager::FillPage(ComicPage* page, EComicLayouts layout, size_t& record) {
    page->currentLayout = layout;
    page->Init();
    const int count = (*m_LayoutMap)[layout].panelCount;
    // `record` runs on from page to page: a cover with 1 panel moves it from 0 to 1, and a page
    // with 4 moves it to 5. When the records run out, the remaining panels are left unfilled.
    for (int j = 0; j < count; ++j) {
        if (record >= mCurrentComic->panelList.size())
            break;
        page->LoadPanel(j, mCurrentComic->panelList[record]);
        ++record;
    }
    // Done after the panels are loaded, so that the bubbles belonging to the records are coloured
    // as well.
    ColourNarrations(page);
}

void ComicManager::ColourNarrations(ComicPage* page) {
    for (SpeechElement* bubble : page->GetComponentsInChildren<SpeechElement>(true)) {
        if (bubble->type == SpeechElement::Type::Narration && bubble->bubble)
            bubble->bubble->SetColor(mCurrentComic->subtitleColor);
    }
}

void ComicManager::BuildUserComic() {
    if (!mCurrentComic)
        return;
    // The photos of all shown records are handed over in one go before the first page is filled,
    // and the prefetch is cleared after the last.
    PhotoPrefetch::Decode(ShownRecords());
    InstantiateBlankView();
    size_t record = 0;
    for (EComicLayouts layout : mCurrentComic->layouts) {
        engine::GameObject* page = AddPageView(layout);
        if (auto* view = page ? page->GetComponent<ComicPage>() : nullptr)
            FillPage(view, layout, record);
    }
    PhotoPrefetch::Clear();
}

void ComicManager::BuildStoryComic() {
    if (!mCurrentComic)
        return;
    PhotoPrefetch::Decode(ShownRecords());
    const PremadeStoryData& r = (*m_StoryMap)[mCurrentComic->coverData->storyStarterIndex];
    engine::GameObject* storyTemplate =
        engine::Resources::Load<engine::GameObject>(ComicTemplatePaths::STORY_STARTERS + r.templateLink);
    if (!storyTemplate) {
        // Without its template the story is shown like an ordinary comic, built from the layouts
        // and records in the data.
        BuildUserComic();
        return;
    }
    comicObject = engine::Object::Instantiate(storyTemplate);
    auto* book = comicObject->GetComponent<ComicBook>();
    if (book)
        book->GetPages();
    // The story's own colour set replaces the one from the file, and the derived colours are
    // renewed before FillPage uses them for narration bubbles.
    mCurrentComic->colorSet = r.colorSet;
    ApplyColors(*mCurrentComic);
    std::vector<ComicPage*> pages = comicObject->GetComponentsInChildren<ComicPage>(true);
    // This runs before extra pages are added below, so it locks the template's pages and not those
    // the comic has beyond them.
    for (ComicPage* page : pages)
        page->locked = true;
    const auto* premade = comicObject->GetComponent<PremadeStory>();
    const std::vector<EComicLayouts> L = premade ? premade->layouts : std::vector<EComicLayouts>{};
    size_t record = 0;
    for (size_t k = 0; k < mCurrentComic->layouts.size(); ++k) {
        ComicPage* page = nullptr;
        EComicLayouts layout = mCurrentComic->layouts[k];
        // A page the template holds is filled in place with the template's layout. Further pages
        // of the comic get views of their own behind it. Both take their records from the same
        // running position.
        if (k < L.size() && k < pages.size()) {
            page = pages[k];
            layout = L[k];
        } else if (engine::GameObject* extra = AddPageView(layout)) {
            page = extra->GetComponent<ComicPage>();
        }
        if (page)
            FillPage(page, layout, record);
    }
    PhotoPrefetch::Clear();
}

ComicData ComicManager::FileForm() const {
    if (!mCurrentComic)
        return {};
    // The pages kept aside own the records after those of the pages before them, counted as they were shared out.
    const ComicKeptAside& kept = mCurrentComic->keptAside;
    // If the kept pages follow two shown pages of 1 and 4 panels, their records go back in front
    // of record 5. Pages changed since loading are counted with their present layouts.
    return kept.FileForm(*mCurrentComic, RecordsShown(*mCurrentComic, kept.page));
}

size_t ComicManager::ContentFingerprint() const {
    // Thumbnails are taken again whenever the comic is shown in the editor: they are no change of the child's.
    ComicData form = FileForm();
    form.layoutThumbnails.clear();
    form.layoutThumbnailsShape = {};
    // The form shares its cover record with the open comic and the list. Resetting the image on
    // that record would delete the cover picture there, so a copy is changed.
    auto cover = std::make_shared<ComicFileData>(*form.coverData);
    cover->image.reset();
    form.coverData = cover;
    const std::vector<uint8_t> bytes = ComicSerializer::Encode(form);
    // The hash is compared with another one from the same run and is not stored; std::hash
    // promises no equal values between runs.
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ESaveResult ComicManager::SaveComic() {
    if (!mCurrentComic)
        return ESaveResult::NoComic;
    const int id = mCurrentComic->coverData->id;
    // This comic was shortened when it was opened, so its file holds more than memory does. While
    // nothing has been edited, writing would lose the rest for no gain, and the file is left
    // alone.
    if (mCutFingerprint && *mCutFingerprint == ContentFingerprint()) {
        engine::Debug::Log("Comic " + std::to_string(id) +
                           " was cut to the app's limits when it was read and is unchanged: its file is kept as it is");
        ForgetRecovery();
        return ESaveResult::Unchanged;
    }
    // The comic file first: the list (with its cover picture) never shows what the comic file does not hold.
    if (!ComicFile::Write(ComicPath(id), FileForm())) {
        engine::Debug::LogWarning("Comic " + std::to_string(id) + " is not saved: its file cannot be written");
        // The recovery copy is not discarded on this path, so a comic whose file could not be
        // written can still be brought back from it.
        return ESaveResult::ComicFileNotWritten;
    }
    // The file now holds the shortened comic, so there is nothing left to protect. The new cover
    // copy makes ClearComic go back to this save and not to an older one.
    mCutFingerprint.reset();
    mSavedCover = std::make_shared<ComicFileData>(*mCurrentComic->coverData);
    // The comic's file holds it now: it needs no keeping for recovery.
    ForgetRecovery();
    // A failed list does not undo the save: the comic file is already complete, and the result
    // tells the two cases apart.
    return SaveList() ? ESaveResult::Saved : ESaveResult::ListNotWritten;
}

void ComicManager::MarkEdited(const ComicPanelData* photo) {
    // Notes the change and returns without writing; Update writes once the recovery says it is
    // due.
    if (mCurrentComic && mRecovery)
        mRecovery->MarkChanged(engine::Time::time(), photo);
}

void ComicManager::Update() {
    if (!mRecovery)
        return;
    if (mCurrentComic && mRecovery->Due(engine::Time::time()))
        WriteRecovery();
    // Write can return before the file is finished, which is why KeepForRecovery waits for it. A
    // failure is therefore picked up here on a later update and not where the write was started.
    if (auto failure = mRecovery->TakeFailure())
        engine::Debug::LogWarning("The comic could not be kept for recovery: " + *failure);
}

void ComicManager::WriteRecovery() {
    // The second argument is the same record position FileForm uses, so the kept pages take the
    // same place in the recovery copy as in the comic's file.
    if (mCurrentComic && mRecovery)
        mRecovery->Write(mRecovery->Take(*mCurrentComic, RecordsShown(*mCurrentComic, mCurrentComic->keptAside.page)));
}

void ComicManager::KeepForRecovery() {
    if (!mCurrentComic || !mRecovery)
        return;
    // Writes at once and blocks until the file is done, without asking whether a write is due. The
    // failure is read after the wait; before it, the outcome would not be known.
    WriteRecovery();
    mRecovery->WaitUntilWritten();
    if (auto failure = mRecovery->TakeFailure())
        engine::Debug::LogWarning("The comic could not be kept for recovery: " + *failure);
}

void ComicManager::PrepareRecovery() {
    if (mCurrentComic && mRecovery)
        mRecovery->Prepare(*mCurrentComic);
}

void ComicManager::WaitForRecovery() {
    if (mRecovery)
        mRecovery->WaitUntilWritten();
}

void ComicManager::ForgetRecovery() {
    if (mRecovery)
        mRecovery->Discard();
}

std::shared_ptr<ComicData> ComicManager::RecoveredComic() const {
    if (!mRecovery)
        return nullptr;
    try {
        return mRecovery->Read();
    } catch (const std::exception& e) {
        // An unreadable recovery file is moved aside and the result is null, just as when there is
        // nothing to recover.
        const auto kept = engine::Files::SetAside(mRecovery->file());
        engine::Debug::LogWarning("The recovery file cannot be read" +
                                  (kept ? " and is kept as " + kept->filename().string() : std::string()) + ": " +
                                  e.what());
        return nullptr;
    }
}

bool ComicManager::OpenRecovered() {
    // The recovery is read before ClearComic, so with nothing to bring back the comic open now
    // stays open.
    std::shared_ptr<ComicData> comic = RecoveredComic();
    if (!comic)
        return false;
    ClearComic();
    // The comic keeps its id; the list names it again if it had lost it.
    const int id = comic->coverData->id;
    // The entry is fetched before Open, which puts the recovered cover in its place. A copy of it
    // becomes the saved cover, so letting the comic go unsaved returns the list to its earlier
    // state. An unlisted comic has no such state, and null is passed.
    std::shared_ptr<ComicFileData> listed = GetIndex(id);
    if (!listed) {
        mList.shape.OnAdd(mList.entries.size());
        mList.entries.push_back(comic->coverData);
        SaveList();
    }
    comic->coverData->fileName = DataFolder().string() + "/comic_" + std::to_string(id) + ".data";
    Open(comic, listed ? std::make_shared<ComicFileData>(*listed) : nullptr);
    autoSave = false;
    engine::Debug::Log("Comic " + std::to_string(id) + " is open again as it was kept for recovery");
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Thumbnails

void ComicManager::SnapShotPage(int index) {
    // The newest request replaces any that waits, and the raised number tells a running coroutine
    // that its queue has changed. The flag is set before the start because the coroutine clears it
    // when it ends; should it end inside StartCoroutine, setting the flag afterwards would block
    // later requests.
    mSnapshotQueue.clear();
    mSnapshotQueue.push_back(index);
    ++mSnapshotRequest;
    if (!mSnapshotRunning && mCurrentComic) {
        mSnapshotRunning = true;
        mSnapshotTask = StartCoroutine(TakeSnapshots());
        if (!mSnapshotTask)
            mSnapshotRunning = false;
    }
}

void ComicManager::StopSnapshot() {
    if (mSnapshotTask)
        StopCoroutine(mSnapshotTask);
    // A stopped coroutine does not reach its own clean-up, so the handle, the flag and the copied
    // page are reset here. With the flag left on, SnapShotPage would start no new one.
    mSnapshotTask = {};
    mSnapshotRunning = false;
    ClearSnapshotContainer();
}

void ComicManager::ClearSnapshotContainer() {
    if (m_SnapshotContainer)
        PageThumbnail::ClearCopies(m_SnapshotContainer.get());
}

// Puts a copy of the page before the snapshot camera and sets the comic's colour behind it. The
// copy stays in the container until ClearSnapshotContainer, and FinishSnapshot must be called in
// between.
void ComicManager::BeginSnapshot(ComicPage& page) {
    const float scale = mCurrentComic->storyStarter() ? STORY_SNAPSHOT_SCALE : USER_SNAPSHOT_SCALE;
    PageThumbnail::PlaceCopy(page, m_SnapshotContainer.get(), scale);
    m_SnapshotCamera->backgroundColor = mCurrentComic ? mCurrentComic->backgroundColor : engine::Color::white();
    PageThumbnail::SeenOnlyBy(*m_SnapshotCamera, SNAPSHOT_LAYER);
}

std::vector<uint8_t> ComicManager::FinishSnapshot() {
    return PageThumbnail::Read(*m_SnapshotCamera, THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, THUMBNAIL_Y);
}

engine::Task<> ComicManager::TakeSnapshots() {
    while (true) {
        if (mSnapshotQueue.empty()) {
            // The new cover reaches the list file when the comic is saved, after the comic file.
            mSnapshotRunning = false;
            mSnapshotTask = {};
            co_return;
        }
        const int i = mSnapshotQueue.front();
        // If page 2 is requested while page 0 is being taken, the queue becomes just 2 and the
        // number moves on. The check at the end of the loop then leaves 2 in the queue, and it is
        // taken next.
        const uint64_t request = mSnapshotRequest;
        auto* book = comicObject ? comicObject->GetComponent<ComicBook>() : nullptr;
        if (book)
            book->GetPages();
        if (!book || i < 0 || static_cast<size_t>(i) >= book->comicBookPages.size() ||
            !book->comicBookPages[static_cast<size_t>(i)] || !m_SnapshotCamera || !m_SnapshotContainer) {
            mSnapshotQueue.clear();
            mSnapshotRunning = false;
            mSnapshotTask = {};
            co_return;
        }
        BeginSnapshot(*book->comicBookPages[static_cast<size_t>(i)]);

        co_await engine::Seconds(SNAPSHOT_WAIT);
        // The comic may have been closed during the wait, so it is checked again before the
        // picture is stored.
        if (!mCurrentComic) {
            mSnapshotQueue.clear();
            ClearSnapshotContainer();
            mSnapshotRunning = false;
            mSnapshotTask = {};
            co_return;
        }
        std::vector<uint8_t> png = FinishSnapshot();
        if (i == 0) {
            // Page 0 is the cover, and its picture also goes into the cover record, which the list
            // shares. It is copied here because the thumbnail list below takes the original by
            // move.
            mCurrentComic->coverData->image = png;
            // A comic kept for recovery is offered back with the cover it has now.
            if (mRecovery && mRecovery->Kept())
                mRecovery->MarkChanged(engine::Time::time());
        }
        // Pages can be removed during the wait, so the index is compared with the list as it is
        // now.
        if (static_cast<size_t>(i) < mCurrentComic->layoutThumbnails.size())
            mCurrentComic->layoutThumbnails[static_cast<size_t>(i)] = std::move(png);

        co_await engine::Seconds(SNAPSHOT_AFTER_WAIT);
        ClearSnapshotContainer();
        // A request made meanwhile replaced the queue: it is still to be done.
        if (request == mSnapshotRequest && !mSnapshotQueue.empty())
            mSnapshotQueue.erase(mSnapshotQueue.begin());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Pictures and questions about the comic

engine::GameObject* ComicManager::GetPanelImageObject(engine::Transform* newParent) {
    engine::GameObject* source = m_PanelImageTemplate
                                     ? m_PanelImageTemplate.get()
                                     : engine::Resources::Load<engine::GameObject>(ComicTemplatePaths::PANEL_PICTURE);
    if (!source)
        return nullptr;
    engine::GameObject* picture = engine::Object::Instantiate(source, newParent);
    if (auto* raw = picture->GetComponent<ui::RawImage>()) {
        // The picture gets a material of its own; with a shared one, a value set for one panel's
        // picture would show in the others.
        auto* material = engine::Object::New<graphics::Material>(m_FilterShader);
        material->SetFloat("_Rotation", mCurrentComic ? mCurrentComic->cameraRotation : 0);
        material->SetFloat("_Scale", mCurrentComic ? mCurrentComic->cameraScale : 0);
        raw->SetMaterial(material);
    }
    return picture;
}

std::vector<EPanelSound> ComicManager::GetAllPanelSounds() const {
    std::vector<EPanelSound> out;
    if (!mCurrentComic || !comicObject)
        return out;
    // A missing record counts as no sound and is not skipped, so position n in the result belongs
    // to panel record n.
    for (const auto& p : mCurrentComic->panelList)
        out.push_back(p ? p->soundEffect : EPanelSound::None);
    return out;
}

std::string ComicManager::GetActiveSounds() const {
    std::string out;
    for (EPanelSound s : GetAllPanelSounds())
        out += engine::Enum<EPanelSound>::Name(s) + ",";
    return ComicRecap::TrimCommas(out);
}

std::vector<StickerElement*> ComicManager::GetAllStickers() const {
    if (!comicObject)
        return {};
    return comicObject->GetComponentsInChildren<StickerElement>(true);
}

void ComicManager::TrackComicRecap(bool save) {
    // The photo count comes from picturesTaken, which is 0 without a view, so the recap has to be
    // sent before DisconnectComic or ClearComic.
    if (mCurrentComic)
        KorvelTracking::OnEventSend(ComicRecap::Event(*mCurrentComic, comicObject.get(), picturesTaken(), save));
}
