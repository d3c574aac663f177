/*
 * Moves a panel's photo between its record and an undo step, so that the bytes sit in one of the
 * two at a time. Replace puts the new photo in the record and hands the old bytes, the old camera
 * values and the old picture to a step in the history. Swap then exchanges all three with what the
 * comic holds, so the same code serves undo and redo. When no kept picture fits, the view is asked
 * to show the photo from the record.
 */
#include "editing/PhotoEdit.h"

#include <string.h>

#include "comic/ComicManager.h"
#include "editing/ComicHistory.h"
#include "editing/EditViews.h"
#include "editing/ScreenEditPanel.h"
#include "platform/graphics/Material.h"
#include "platform/ui/RawImage.h"
#include "presentation/ComicPanel.h"

namespace {

ComicData* CurrentComic() {
    return ComicManager::IsInstantiated() ? ComicManager::Instance()->currentComic() : nullptr;
}

PhotoEdit::Camera CameraOf(const ComicData& comic) {
    return {comic.cameraX, comic.cameraY, comic.rotationData};
}

// Destroys a kept picture with its texture and material, which only it uses.
void LetPictureGo(engine::GameObject* picture) {
    if (auto* raw = picture->GetComponent<ui::RawImage>()) {
        if (graphics::Texture* texture = raw->texture())
            engine::Object::Destroy(texture);
        if (graphics::Material* material = raw->material())
            engine::Object::Destroy(material);
    }
    engine::Object::Destroy(picture);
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
    // Without a current comic no step is recorded, so nothing would own the old bytes: they are
    // wiped here.
    if (!comic) {
        if (old)
            explicit_bzero(old->data(), old->size());
        return;
    }
    // Read before SetCamera overwrites them, since the step must carry the values that belonged to
    // the old photo.
    const Camera before = CameraOf(*comic);
    // The rotation is kept only when the camera reports one.
    if (camera.rotation == 0)
        camera.rotation = before.rotation;
    SetCamera(*comic, camera);
    ComicManager::Instance()->MarkEdited(&record);
    auto step = std::make_unique<PhotoEdit>(panel.data, std::move(old), before);
    step->mPicture.Keep(panel.TakePicture(), LetPictureGo);
    ComicHistory::Current().Add(std::move(step));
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
    // A moved-from optional still counts as filled. Without the reset, undoing a first photo
    // (mOther is null) would leave an empty vector in place of no photo.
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
    ComicPanel* view = EditViews::ViewOf(&record);
    // The picture is taken only for a view that can show it; otherwise it stays in mPicture and is
    // released below.
    engine::GameObject* kept = view ? mPicture.Take() : nullptr;
    // Also entered without a kept picture when the record has no photo now: the picture shown is
    // then taken away and nothing replaces it.
    if (view && (kept || !record.HasPhoto())) {
        // The picture shown and the one kept change places: nothing is decoded or drawn through the filter again.
        engine::GameObject* shown = view->TakePicture();
        if (kept) {
            view->hasPhoto = true;
            view->SetImage(kept);
        }
        mPicture.Keep(shown, LetPictureGo);
        if (ScreenEditPanel* editor = EditViews::EditorOn(&record))
            editor->ShowPhoto();
        return;
    }
    mPicture.Release();
    EditViews::ShowPhoto(&record);
}
