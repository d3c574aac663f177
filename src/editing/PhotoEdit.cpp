#include "editing/PhotoEdit.h"

#include <string.h>

#include "comic/ComicManager.h"
#include "editing/ComicHistory.h"
#include "editing/EditViews.h"
#include "presentation/ComicPanel.h"

namespace {

ComicData* CurrentComic() {
    return ComicManager::IsInstantiated() ? ComicManager::Instance()->currentComic() : nullptr;
}

PhotoEdit::Camera CameraOf(const ComicData& comic) {
    return {comic.cameraX, comic.cameraY, comic.rotationData};
}

void SetCamera(ComicData& comic, const PhotoEdit::Camera& camera) {
    comic.cameraX = camera.width;
    comic.cameraY = camera.height;
    comic.rotationData = camera.rotation;
}

}  // namespace

void PhotoEdit::Replace(ComicPanel& panel, std::vector<uint8_t> png, Camera camera) {
    if (!panel.data)
        return;
    ComicPanelData& record = *panel.data;
    std::shared_ptr<std::vector<uint8_t>> old;
    if (record.pixels)
        old = std::make_shared<std::vector<uint8_t>>(std::move(*record.pixels));
    record.pixels = std::move(png);
    ComicData* comic = CurrentComic();
    if (!comic) {
        if (old)
            explicit_bzero(old->data(), old->size());
        return;
    }
    const Camera before = CameraOf(*comic);
    // The rotation is kept only when the camera reports one.
    if (camera.rotation == 0)
        camera.rotation = before.rotation;
    SetCamera(*comic, camera);
    ComicManager::Instance()->MarkEdited(&record);
    ComicHistory::Current().Add(std::make_unique<PhotoEdit>(panel.data, std::move(old), before));
}

PhotoEdit::PhotoEdit(std::shared_ptr<ComicPanelData> panel, std::shared_ptr<std::vector<uint8_t>> other, Camera camera)
    : ComicEdit(std::move(panel)), mOther(std::move(other)), mCamera(camera) {}

PhotoEdit::~PhotoEdit() {
    if (mOther)
        explicit_bzero(mOther->data(), mOther->size());
}

void PhotoEdit::Swap() {
    ComicPanelData& record = *panel();
    std::shared_ptr<std::vector<uint8_t>> shown;
    if (record.pixels)
        shown = std::make_shared<std::vector<uint8_t>>(std::move(*record.pixels));
    record.pixels.reset();
    if (mOther)
        record.pixels = std::move(*mOther);
    mOther = std::move(shown);
    if (ComicData* comic = CurrentComic()) {
        const Camera now = CameraOf(*comic);
        SetCamera(*comic, mCamera);
        mCamera = now;
    }
    if (ComicManager::IsInstantiated())
        ComicManager::Instance()->MarkEdited(&record);
    EditViews::ShowPhoto(&record);
}
