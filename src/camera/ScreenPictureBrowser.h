#pragma once
// "My Pictures": the child's own pictures on the computer, opened from the take-picture popup. A grid of big
// thumbnails of the pictures folder, newest first, with its folders as big folder tiles and, inside a folder, a
// back tile. Thumbnails are made on worker threads and drawn as they arrive; only the tiles the screen shows
// exist, so a folder of thousands of photos opens at once. A tap on a picture puts it in the popup's preview; a
// file that cannot be used says so here. The folder is only read.
#include <any>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "camera/MessageBanner.h"
#include "camera/PictureTile.h"
#include "platform/devices/PictureFolder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/graphics/PictureDecoder.h"
#include "platform/graphics/PictureThumbnailer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextBase.h"
#include "screens/BaseScreen.h"
#include "widgets/SmartButton.h"

class ScreenPictureBrowser : public BaseScreen {
public:
    // Thumbnails in pixels, and the grid in reference units.
    static constexpr int kThumbnailWidth = 320;
    static constexpr int kThumbnailHeight = 240;
    static constexpr float kTileWidth = 420;
    static constexpr float kTileHeight = 315;
    static constexpr float kTileSpacing = 28;
    static constexpr float kGridPadding = 28;
    // Rows of tiles kept ready above and below the ones on screen, and thumbnails kept once made.
    static constexpr int kSpareRows = 1;
    static constexpr size_t kKeptThumbnails = 72;
    // How far a notch of the mouse wheel scrolls, in reference units: a little over half a row.
    static constexpr float kWheelStep = 200;
    static constexpr const char* kTitleTerm = "UI/SCREEN/PictureBrowser/Title";
    static constexpr const char* kBackTerm = "UI/SCREEN/PictureBrowser/Back";

    ScreenPictureBrowser() = default;
    ScreenPictureBrowser(const ScreenPictureBrowser& other) : BaseScreen(other) { engine::CopyFields(*this, other); }
    static constexpr auto Fields() {
        return engine::Fields<ScreenPictureBrowser, BaseScreen>(
            &ScreenPictureBrowser::m_Close, &ScreenPictureBrowser::m_Title, &ScreenPictureBrowser::m_ScrollRect,
            &ScreenPictureBrowser::m_Grid, &ScreenPictureBrowser::m_TileTemplate, &ScreenPictureBrowser::m_Empty,
            &ScreenPictureBrowser::m_Message);
    }

    engine::Ref<SmartButton> m_Close;
    engine::Ref<ui::TextBase> m_Title;
    engine::Ref<ui::ScrollRect> m_ScrollRect;
    engine::Ref<ui::RectTransform> m_Grid;
    engine::Ref<PictureTile> m_TileTemplate;
    engine::Ref<engine::GameObject> m_Empty;
    engine::Ref<MessageBanner> m_Message;

    // Shows a folder: the pictures folder or one inside it (anything else is refused, false).
    bool Open(const std::filesystem::path& folder);
    // One folder up; false at the pictures folder itself.
    bool GoUp();
    // What a tap on a tile does: the back tile goes up, a folder opens, a picture goes into the preview.
    void OnTile(int entry);
    void Close();

    const std::filesystem::path& root() const { return mRoot; }
    const std::filesystem::path& folder() const { return mFolder; }
    // The tiles' entries: inside a folder the back tile first, then the folders, then the pictures.
    size_t entryCount() const { return mEntries.size(); }
    // The tiles that exist now (the ones on screen and a few more), and the thumbnails waiting to be made.
    size_t tileCount() const { return mTiles.size(); }
    size_t thumbnailsWaiting() const { return mThumbnailer ? mThumbnailer->pendingCount() : 0; }
    // Blocks until every thumbnail asked for is made and shown (tests and benchmarks).
    void FinishThumbnails();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

protected:
    void OnInit(const std::any& aParameter) override;
    bool OnApplicationBack() override;

private:
    struct SEntry {
        devices::PictureFolder::SEntry file;  // empty path: the back tile
        uint64_t ticket = 0;                  // a thumbnail asked for and not arrived yet
        graphics::EPictureProblem problem = graphics::EPictureProblem::None;
    };

    void Layout(bool force);
    void Bind(PictureTile* tile, int entry);
    void Release(PictureTile* tile);
    PictureTile* NewTile();
    void TakeThumbnails();
    void ScrollByWheel();
    graphics::Texture2D* CachedThumbnail(const std::string& key);
    void KeepThumbnail(const std::string& key, graphics::Texture2D* texture);
    void ShowProblem(graphics::EPictureProblem problem);

    std::filesystem::path mRoot;
    std::filesystem::path mFolder;
    std::vector<SEntry> mEntries;
    std::vector<engine::Ref<PictureTile>> mTiles;
    std::shared_ptr<graphics::PictureThumbnailer> mThumbnailer;
    std::unordered_map<uint64_t, int> mWaiting;  // ticket -> entry
    // Thumbnails made, by file, the one used last at the front.
    std::list<std::string> mRecent;
    std::unordered_map<std::string, std::pair<engine::Ref<graphics::Texture2D>, std::list<std::string>::iterator>>
        mThumbnails;
    int mColumns = 0, mFirstRow = -1, mLastRow = -1;
    float mViewWidth = -1;
};
