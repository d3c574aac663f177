#pragma once
// The single owner of the comic being worked on: the list of saved comics ("comics.dat") and the comic ids, new
// comics from scratch or from a story starter, the comic view built from a document, saving, loading and deleting
// comics, page thumbnails taken with an off-screen camera, and the comic recap for analytics.
//
// Files live in the data folder only, under names the manager makes itself ("comic_<id>.data"): the `fileName`
// stored in a comic is kept for the file format but never used as a path. A damaged list is set aside as
// "comics.dat.bad" (numbered when that name is taken) and rebuilt from the readable comic files, setting the
// unreadable ones aside the same way; a comic file that no list entry names is listed again at start. A damaged
// comic file met on loading is left alone and counts as missing.
//
// A comic read from a file is held to what the app makes (ComicLimits) and to a photo decoding budget
// (PhotoBudget); pages of layouts this version does not know, and photos over the budget, are kept aside and
// written back with the comic. A comic cut to the limits is written back only once it has been changed.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comic/ColorMap.h"
#include "comic/ComicData.h"
#include "comic/ComicFileList.h"
#include "comic/ComicLayoutMap.h"
#include "comic/ComicPageRecords.h"
#include "comic/ComicRecovery.h"
#include "comic/ComicTrash.h"
#include "comic/EComicLayouts.h"
#include "comic/EPanelSound.h"
#include "comic/ESaveResult.h"
#include "comic/FilterMap.h"
#include "comic/PremadeStoryMap.h"
#include "comic/StickerLibrary.h"
#include "core/MonoSingleton.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/graphics/Camera.h"

class StickerElement;
struct Unlockable;

class ComicManager : public MonoSingleton<ComicManager> {
public:
    static inline const std::string HIGHEST_ID = "HighestId";
    static constexpr const char* LIST_FILE = "comics.dat";
    static constexpr int THUMBNAIL_WIDTH = 516;
    static constexpr int THUMBNAIL_HEIGHT = 738;
    static constexpr int THUMBNAIL_Y = 20;  // the read-back rectangle's lower edge in the snapshot image
    static constexpr float USER_SNAPSHOT_SCALE = 0.36f;
    static constexpr float STORY_SNAPSHOT_SCALE = 0.39f;
    static constexpr float SNAPSHOT_WAIT = 0.26f;
    static constexpr float SNAPSHOT_AFTER_WAIT = 0.12f;
    static constexpr int SNAPSHOT_LAYER = 30;  // seen by the snapshot camera only
    static constexpr float SNAPSHOT_PLACE = -100000;

    // Registers the "ComicManager" template (with the comic view templates it uses).
    static void RegisterTemplate();

    engine::Ref<engine::GameObject> comicObject;  // the built comic view, with a ComicBook on its root
    std::shared_ptr<ComicLayoutMap> m_LayoutMap = std::make_shared<ComicLayoutMap>();
    std::shared_ptr<ColorMap> m_ColorMap = std::make_shared<ColorMap>();
    std::shared_ptr<FilterMap> filterMap = std::make_shared<FilterMap>();
    std::shared_ptr<PremadeStoryMap> m_StoryMap = std::make_shared<PremadeStoryMap>();
    std::shared_ptr<const StickerLibrary> stickerLibrary = std::make_shared<StickerLibrary>();
    engine::Ref<engine::GameObject> m_BlankComicTemplate;
    engine::Ref<engine::GameObject> m_PanelImageTemplate;
    engine::Ref<engine::GameObject> m_StickerTemplate;
    engine::Ref<engine::GameObject> m_SpeechTemplate;
    engine::Ref<engine::GameObject> m_ThoughtTemplate;
    engine::Ref<engine::GameObject> m_NarrationTemplate;
    engine::Ref<graphics::Camera> m_SnapshotCamera;
    engine::Ref<engine::Transform> m_SnapshotContainer;
    std::string m_FilterShader = "Quillmoor/PanelFilter";
    bool autoSave = false;  // save the current comic the next time the main menu opens
    // What the editors keep for the current comic (its undo history); let go with the comic.
    std::shared_ptr<void> editorState;

    ComicData* currentComic() const { return mCurrentComic.get(); }
    const std::shared_ptr<ComicData>& currentComicPtr() const { return mCurrentComic; }
    // Panel records of the current comic with a photo; 0 without a comic or a comic view.
    int picturesTaken() const;

    std::shared_ptr<ComicData> NewComic();
    std::shared_ptr<ComicData> CreateBlankComic();
    std::shared_ptr<ComicData> CreateStoryStarter(const Unlockable& unlockable);
    void AddPage(EComicLayouts layout);
    void ReplaceLayout(int index, EComicLayouts layout);
    void RemoveLayout(int index);
    // The page at `index` as the document holds it (sharing its records); nothing past the last page.
    std::optional<ComicPageRecords> PageAt(size_t index) const;
    // Takes page `index` out of the comic and out of the comic view. Its records stay whole (the view lets them
    // go without wiping them), so that InsertPage can put the page back as it was.
    std::optional<ComicPageRecords> TakePage(size_t index);
    // Puts a page in at `index` (at most the page count): into the document, and a view of its records into the
    // comic view, where the page at `index` stood.
    void InsertPage(size_t index, ComicPageRecords page);
    void ClearComic();
    void DisconnectComic();

    bool SaveList();
    ComicFileList& GetList() { return mList; }
    std::shared_ptr<ComicFileData> GetIndex(int id) const;
    // Moves a comic's file and its list entry into the restore bin; the caller then calls SaveList. A comic whose
    // file was never written only loses its entry. False when the file cannot be moved: the comic then stays.
    bool RemoveComicIndex(int id);
    // The comics in the restore bin, the latest deleted first.
    std::vector<ComicTrash::Entry> DeletedComics() const;
    // Puts a comic from the restore bin back into My Comics under a fresh id (its title, pages and music as they
    // were) and saves the list; returns the new id, or -1 when it cannot be.
    int RestoreComic(int binId);
    void LoadList();
    void LoadComic(int id);
    // Makes a comic read from elsewhere the current one and builds its views, as LoadComic(id) does with a file of
    // the data folder (`comic-tool export` shows the comic it was given without copying it there).
    void ShowComic(std::shared_ptr<ComicData> comic);
    void BuildUserComic();
    void BuildStoryComic();
    // Writes the current comic's file, then the list; the result says what was written (see ESaveResult).
    ESaveResult SaveComic();
    // The current comic as its file holds it: with what was kept aside on loading put back.
    ComicData FileForm() const;
    // Pixels the photos of the loaded comic may decode to (within ComicLimits::MAX_PIXELS).
    int64_t photoPixels() const { return mPhotoPixels; }

    // Told by the editors after every change the child makes to the current comic (with the panel record whose
    // photo changed, if one did): the recovery file follows.
    void MarkEdited(const ComicPanelData* photo = nullptr);
    // Writes the recovery file now and waits for it (a save failed: the file must hold the comic).
    void KeepForRecovery();
    // Gets the recovery file's copies of the current comic's photos ready (the editor is opening).
    void PrepareRecovery();
    // Removes the recovery file: the comic was let go at the save question.
    void ForgetRecovery();
    // The comic the recovery file holds (left by a run that ended while a comic was being edited); none when there
    // is none or it cannot be read (it is then set aside).
    std::shared_ptr<ComicData> RecoveredComic() const;
    // Makes the recovered comic the current one, as it was kept, with its view built; its save is still asked for.
    bool OpenRecovered();
    // Waits until the recovery file holds what was last handed to its worker (tools and tests).
    void WaitForRecovery();
    bool recoveryOffered = false;  // the recovered comic has been offered back in this run

    void SnapShotPage(int index);
    bool snapshotRunning() const { return mSnapshotRunning; }
    const std::vector<int>& snapshotQueue() const { return mSnapshotQueue; }

    // The two halves of a thumbnail, around the snapshot task's waits: a copy of the page placed before the
    // snapshot camera, then drawn, read back and encoded (PNG). ClearSnapshotContainer removes the copy.
    void BeginSnapshot(class ComicPage& page);
    std::vector<uint8_t> FinishSnapshot();
    void ClearSnapshotContainer();

    // Colours a comic's cover frames with its colours and writes its title on the cover.
    static void DressCover(class ComicCover& cover, const ComicData& comic);

    engine::GameObject* GetPanelImageObject(engine::Transform* newParent);
    std::vector<EPanelSound> GetAllPanelSounds() const;
    std::string GetActiveSounds() const;
    std::vector<StickerElement*> GetAllStickers() const;
    void TrackComicRecap(bool save = true);

    // The data folder and the two kinds of file in it.
    static std::filesystem::path DataFolder();
    static std::filesystem::path ListPath();
    static std::filesystem::path ComicPath(int id);
    // Every folder the app keeps comic files in. A new comic's id is never one that a list entry or a file in any
    // of them has (IdInUse).
    static std::vector<std::filesystem::path> ComicFolders();
    bool IdInUse(int id) const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(engine::ReferenceMap& map) override;

private:
    // Builds the comic's view from a document just read and makes it the current comic; `savedCover` is the list
    // entry as the list file holds it.
    void Open(const std::shared_ptr<ComicData>& comic, std::shared_ptr<ComicFileData> savedCover);
    void WriteRecovery();
    void ApplyColors(ComicData& comic) const;
    // The pages of a layout entry `index`: first record s(index).
    size_t FirstRecord(size_t pageIndex) const;
    void InstantiateBlankView();
    engine::GameObject* AddPageView(EComicLayouts layout);
    void FillPage(class ComicPage* page, EComicLayouts layout, size_t& record);
    // Gives the page's narration boxes the comic's subtitle colour.
    void ColourNarrations(class ComicPage* page);
    // The id of a new comic: the next one after the counter and the list, else the lowest free one.
    int FreeId() const;
    // Sets the damaged list (`damage` says why; empty when there is none) aside and lists the comic files.
    void RebuildListFromComicFiles(const std::string& damage);
    // Lists the readable comic files that no entry names and sets the unreadable ones aside; true when any was
    // listed.
    bool AddUnlistedComicFiles();
    // The layouts of a story comic's template pages; none for a comic of the child's own.
    std::vector<EComicLayouts> StoryLayouts(const ComicData& comic) const;
    // How many panel records each page of `comic` owns, as the view is built; nothing for an unknown layout.
    std::vector<std::optional<int>> PanelCounts(const ComicData& comic) const;
    // How many panel records the first `pages` pages show.
    size_t RecordsShown(const ComicData& comic, size_t pages = SIZE_MAX) const;
    void SetUnknownPagesAside(ComicData& comic) const;
    std::vector<std::shared_ptr<ComicPanelData>> ShownRecords() const;
    // A hash of what the current comic's file would hold, thumbnails left out.
    size_t ContentFingerprint() const;
    void StopSnapshot();
    engine::Task<> TakeSnapshots();

    std::shared_ptr<ComicData> mCurrentComic;
    std::optional<size_t> mCutFingerprint;       // of a comic cut to the limits on loading, until it is saved
    std::shared_ptr<ComicFileData> mSavedCover;  // the current comic's cover record as its file holds it
    int64_t mPhotoPixels = 0;
    ComicFileList mList;
    bool mKeepListFile = false;  // a damaged list that could not be set aside is never overwritten
    std::vector<int> mSnapshotQueue;
    uint64_t mSnapshotRequest = 0;  // counts SnapShotPage calls, so a replaced queue is not popped
    engine::Coroutine mSnapshotTask;
    bool mSnapshotRunning = false;
    std::shared_ptr<ComicRecovery> mRecovery;  // made on waking: a copy of the template has none
};
