#include "editing/PhotoEdit.h"

#include <string.h>

#include <deque>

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

// The steps that keep a picture, the latest last.
std::deque<PhotoEdit*>& Keepers() {
    static std::deque<PhotoEdit*> keepers;
    return keepers;
}

// Where kept pictures wait, out of sight and out of every comic view.
engine::Transform* KeptPictures() {
    static engine::Ref<engine::GameObject> holder;
    if (!holder) {
        holder = engine::GameObject::Create("PNL_KeptPictures");
        holder->SetActive(false);
    }
    return holder->transform();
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
    auto step = std::make_unique<PhotoEdit>(panel.data, std::move(old), before);
    step->Keep(panel.TakePicture());
    ComicHistory::Current().Add(std::move(step));
}

PhotoEdit::PhotoEdit(std::shared_ptr<ComicPanelData> panel, std::shared_ptr<std::vector<uint8_t>> other, Camera camera)
    : ComicEdit(std::move(panel)), mOther(std::move(other)), mCamera(camera) {}

PhotoEdit::~PhotoEdit() {
    LetPictureGo();
    if (mOther)
        explicit_bzero(mOther->data(), mOther->size());
}

void PhotoEdit::Keep(engine::GameObject* picture) {
    LetPictureGo();
    if (!picture)
        return;
    picture->transform()->SetParent(KeptPictures(), false);
    mPicture = picture;
    std::deque<PhotoEdit*>& keepers = Keepers();
    keepers.push_back(this);
    while (keepers.size() > KEPT_PICTURES) {
        PhotoEdit* oldest = keepers.front();
        oldest->LetPictureGo();
    }
}

void PhotoEdit::LetPictureGo() {
    std::erase(Keepers(), this);
    engine::GameObject* picture = mPicture.get();
    mPicture = nullptr;
    if (!picture)
        return;
    if (auto* raw = picture->GetComponent<ui::RawImage>()) {
        if (graphics::Texture* texture = raw->texture())
            engine::Object::Destroy(texture);
        if (graphics::Material* material = raw->material())
            engine::Object::Destroy(material);
    }
    engine::Object::Destroy(picture);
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
    ComicPanel* view = EditViews::ViewOf(&record);
    engine::GameObject* kept = mPicture.get();
    if (view && (kept || !record.HasPhoto())) {
        // The picture shown and the one kept change places: nothing is decoded or drawn through the filter again.
        mPicture = nullptr;
        std::erase(Keepers(), this);
        engine::GameObject* shown = view->TakePicture();
        if (kept) {
            view->hasPhoto = true;
            view->SetImage(kept);
        }
        Keep(shown);
        if (ScreenEditPanel* editor = EditViews::EditorOn(&record))
            editor->ShowPhoto();
        return;
    }
    LetPictureGo();
    EditViews::ShowPhoto(&record);
}
